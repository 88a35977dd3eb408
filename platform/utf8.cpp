/*
 * Converts text between UTF-16 and UTF-8, each direction in one forward pass with no state kept
 * between calls. Towards UTF-8, a surrogate pair is first joined into one code point, whose size
 * then picks the byte count. Towards UTF-16, FormOf classifies the lead byte, the inner loop
 * gathers continuation bytes within the ranges it gave, and AppendCodePoint splits values too
 * large for one unit.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The range the first continuation byte after `lead` must lie in; the
// later ones lie in 0x80-0xBF. Narrower first ranges rule out over-long
// forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
struct LeadForm {
    int continuations;  // -1: the byte cannot start a character
    uint8_t firstLow;
    uint8_t firstHigh;
};

LeadForm FormOf(uint8_t lead) {
    if (lead < 0x80) return {0, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
    if (lead == 0xE0) return {2, 0xA0, 0xBF};
    // Must be tested before the E1-EF range below, which also contains ED and would let encoded
    // surrogates through.
    if (lead == 0xED) return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
    if (lead == 0xF0) return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
    if (lead == 0xF4) return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

void AppendCodePoint(char32_t c, std::u16string* out) {
    if (c < 0x10000) {
        out->push_back(static_cast<char16_t>(c));
    } else {
        // For U+1F600 the subtraction leaves 0xF600: its upper ten bits, 0x3D, give D83D and its
        // lower ten, 0x200, give DE00.
        out->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bound is checked before text[i + 1] is read, so a high surrogate at the very end
        // falls to the replacement branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes; four bytes give
    // two units.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i++]);
        const LeadForm form = FormOf(lead);
        if (form.continuations == 0) {
            out.push_back(lead);
            continue;
        }
        if (form.continuations < 0) {
            out.push_back(kReplacement);
            continue;
        }
        // Keeps only the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
        // continuations.
        char32_t c = lead & (0x3F >> form.continuations);
        int taken = 0;
        while (taken < form.continuations && i < text.size()) {
            const auto next = static_cast<uint8_t>(text[i]);
            const uint8_t low = taken == 0 ? form.firstLow : 0x80;
            const uint8_t high = taken == 0 ? form.firstHigh : 0xBF;
            // Leaves i on the offending byte, so the outer loop reads it as a lead: E2 82 20 gives
            // one U+FFFD, then a space.
            if (next < low || next > high) break;
            c = (c << 6) | (next & 0x3F);
            ++i;
            ++taken;
        }
        if (taken == form.continuations) {
            AppendCodePoint(c, &out);
        } else {
            out.push_back(kReplacement);
        }
    }
    return out;
}

}  // namespace platform
