/*
 * Splits, searches, formats and normalises short texts. The free functions keep no state between
 * calls; both case-blind searches go through one template that folds ASCII letters.
 * CharPlaceholders does keep state: Protect records which character each placeholder stands for,
 * and a later Restore on the same object replays those pairs. FormatPlaceholders first decides
 * which argument belongs to which position and only then edits the text.
 */
#include "comserver/common/text/text_utilities.h"

#include <algorithm>
#include <iterator>

namespace comserver {
namespace {

// Only A to Z move, by 32, so 'A' (65) becomes 'a' (97). Accented letters and the bytes of
// multi-byte characters stay as they are.
template <typename Char>
Char FoldAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + ('a' - 'A')) : c;
}

template <typename Char>
std::ptrdiff_t FindIgnoringAsciiCase(std::basic_string_view<Char> text,
                                     std::basic_string_view<Char> sought) {
    // std::search finds an empty pattern at index 0, so this check is what makes an empty sought
    // text count as absent.
    if (text.empty() || sought.empty()) return -1;
    const auto found = std::search(text.begin(), text.end(), sought.begin(), sought.end(),
                                   [](Char a, Char b) { return FoldAscii(a) == FoldAscii(b); });
    return found == text.end() ? -1 : found - text.begin();
}

}  // namespace

std::vector<std::u16string> SplitWide(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string> pieces;
    const auto keep = [&pieces](std::u16string_view piece) {
        const size_t first = piece.find_first_not_of(u' ');
        if (first == std::u16string_view::npos) return;
        const size_t last = piece.find_last_not_of(u' ');
        pieces.emplace_back(piece.substr(first, last - first + 1));
    };
    size_t start = 0;
    for (size_t end = text.find(separator); end != std::u16string_view::npos;
         end = text.find(separator, start)) {
        keep(text.substr(start, end - start));
        start = end + 1;
    }
    // With ",abc" the piece before the comma is empty and not kept, so the tail is skipped here
    // and the next line returns the whole text. After a trailing separator, start equals the size,
    // which substr accepts and answers with an empty piece.
    if (!pieces.empty()) keep(text.substr(start));
    if (pieces.empty()) pieces.emplace_back(text);
    return pieces;
}

char16_t CharPlaceholders::Protect(char16_t c, std::u16string_view text) {
    static constexpr char16_t kCandidates[] = {u'^', u'$', u'#', u'@', u'&'};
    constexpr int kCount = static_cast<int>(std::size(kCandidates));
    // A recorded pair is reused without looking at the new text, so one character keeps one
    // placeholder for the life of the object.
    for (const auto& [protectedChar, placeholder] : m_pairs) {
        if (protectedChar == c) return placeholder;
    }
    // The index only moves forward, past rejected candidates too, so two characters can't share a
    // placeholder and Restore stays unambiguous about its pairs.
    while (m_candidate + 1 < kCount) {
        const char16_t candidate = kCandidates[++m_candidate];
        if (text.find(candidate) == std::u16string_view::npos) {
            m_pairs.emplace_back(c, candidate);
            return candidate;
        }
    }
    // The character is not recorded here, so Restore has no pair for it.
    return c;
}

// Each replacement is one unit for one, so the length stays the same. The pairs remain recorded,
// and several texts can be restored in turn.
void CharPlaceholders::Restore(std::u16string& text) const {
    for (const auto& [protectedChar, placeholder] : m_pairs) {
        std::replace(text.begin(), text.end(), placeholder, protectedChar);
    }
}

std::string FormatPlaceholders(std::string_view format, const std::vector<std::string>& arguments) {
    // places[i] is the position of the "<" that argument i fills. For "<2> to <1>" the first goes
    // in at 0, then the second, numbered 1, is inserted before it, giving {7, 0}.
    std::vector<size_t> places;
    for (size_t p = format.find('<'); p != std::string_view::npos; p = format.find('<', p + 2)) {
        const char next = p + 1 < format.size() ? format[p + 1] : '\0';
        // The subtraction is unsigned, so a character below '1' wraps to a huge value, fails the
        // test below and is appended like any number not yet reached.
        const size_t d = static_cast<size_t>(static_cast<unsigned char>(next)) - size_t{'1'};
        if (d < places.size())
            places.insert(places.begin() + static_cast<std::ptrdiff_t>(d), p);
        else
            places.push_back(p);
    }

    // (position, argument), replaced from the last position back so that
    // earlier positions stay valid.
    std::vector<std::pair<size_t, const std::string*>> fills;
    // A place without an argument is still listed, because its position limits how far the
    // placeholder before it reaches.
    for (size_t i = 0; i < places.size(); ++i) {
        fills.emplace_back(places[i], i < arguments.size() ? &arguments[i] : nullptr);
    }
    // Positions are distinct, so the order never depends on the argument pointers.
    std::sort(fills.begin(), fills.end());

    std::string result(format);
    size_t limit = format.size();
    for (auto it = fills.rbegin(); it != fills.rend(); ++it) {
        const auto [position, argument] = *it;
        if (argument != nullptr) {
            // In "<a<b>" the placeholders start at 0 and 2; the first has a limit of 2 and so
            // covers two units instead of three.
            result.replace(position, std::min<size_t>(3, limit - position), *argument);
        }
        limit = position;
    }
    return result;
}

std::u16string NormalizeLineEnds(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out.push_back(u'\n');
            // Skipping the LF makes a CR LF pair yield one LF. In "\r\r\n" the first CR stands
            // alone and the second takes the LF with it, giving two.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::ptrdiff_t FindNoCase(std::string_view text, std::string_view sought) {
    return FindIgnoringAsciiCase(text, sought);
}

std::ptrdiff_t FindNoCaseW(std::u16string_view text, std::u16string_view sought) {
    return FindIgnoringAsciiCase(text, sought);
}

}  // namespace comserver
