/*
 * Turns rule source into 7-bit text for the scanner and string literals back into bytes. Both
 * directions make one pass over the text and build the result in a std::string, and both rely on
 * "~" being escaped itself, so that a "~" in escaped text can only begin a code.
 */
#include "mt/engine/rules/compiler/front/rule_source_escape.h"

#include <cstdint>
#include <string>

namespace MTBase {
namespace {

constexpr char kEscape = '~';
// '0' * 111: what the three digit codes contribute beyond their values.
constexpr int32_t kDigitBias = 5328;

}  // namespace

CStrDyn EscapeRuleSource(const CStrDyn& text) {
    const char* bytes = text.GetText();
    const uint32_t n = text.GetLength();
    std::string out;
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const auto c = static_cast<uint8_t>(bytes[i]);
        // The cast to unsigned above makes this comparison work where char is signed. Values here
        // are 126 to 255, so the first digit is 1 or 2.
        if (c > 127 || c == static_cast<uint8_t>(kEscape)) {
            out += kEscape;
            out += static_cast<char>('0' + c / 100);
            out += static_cast<char>('0' + c / 10 % 10);
            out += static_cast<char>('0' + c % 10);
        } else {
            out += static_cast<char>(c);
        }
    }
    return CStrDyn(out.data(), static_cast<uint32_t>(out.size()));
}

CStrDyn UnescapeRuleText(const CStrDyn& text) {
    const char* bytes = text.GetText();
    const uint32_t n = text.GetLength();
    const auto code = [&](uint32_t i) -> int32_t {
        return i < n ? static_cast<uint8_t>(bytes[i]) : 0;
    };
    std::string out;
    out.reserve(n);
    uint32_t i = 0;
    while (i < n) {
        if (bytes[i] != kEscape) {
            out += bytes[i++];
            continue;
        }
        const int32_t value = 100 * code(i + 1) + 10 * code(i + 2) + code(i + 3) - kDigitBias;
        // The mask also wraps negative values: "~1" gives 4900 - 5328 = -428, which becomes 84.
        const auto byte = static_cast<uint8_t>(value & 0xFF);
        if (byte != 0) out += static_cast<char>(byte);
        // May step past n on a cut-off code; the loop condition then ends the pass.
        i += 4;
    }
    return CStrDyn(out.data(), static_cast<uint32_t>(out.size()));
}

}  // namespace MTBase
