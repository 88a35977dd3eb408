/*
 * Helpers that compare texts byte by byte, match accent shapes of equal length and narrow UTF-16
 * text to bytes. They keep no state.
 */
#include "mt/engine/morphology/lexicon/lexicon_utils.h"

#include <algorithm>
#include <cstring>

#include "mt/libraries/objectstate/wstr_dyn.h"

namespace MTBase {

int CompareBytes(const CStrDyn& a, const CStrDyn& b) {
    const uint32_t n = std::min(a.GetLength(), b.GetLength());
    // memcmp orders bytes as unsigned values; if the common part is equal, the shorter text comes
    // first, so "AB" sorts before "ABC".
    const int c = n != 0 ? std::memcmp(a.GetText(), b.GetText(), n) : 0;
    if (c != 0) return c;
    return a.GetLength() < b.GetLength() ? -1 : a.GetLength() > b.GetLength() ? 1 : 0;
}

bool AccentShapeCovers(const CStrDyn& a, const CStrDyn& b) {
    const uint32_t n = a.GetLength();
    if (n == 0 || n != b.GetLength()) return false;
    for (uint32_t i = 0; i < n; ++i) {
        // One-sided: a blank in b accepts whatever a has there, but a blank in a matches only a
        // blank.
        if (b.GetCharAt(i) != ' ' && a.GetCharAt(i) != b.GetCharAt(i)) return false;
    }
    return true;
}

bool AccentShapeDiffersInFirstOnly(const CStrDyn& a, const CStrDyn& b) {
    const uint32_t n = a.GetLength();
    if (n == 0 || n != b.GetLength()) return false;
    // The first place must be filled in a and blank in b; the remaining places must be equal,
    // blanks included.
    if (b.GetCharAt(0) != ' ' || a.GetCharAt(0) == ' ') return false;
    for (uint32_t i = 1; i < n; ++i) {
        if (a.GetCharAt(i) != b.GetCharAt(i)) return false;
    }
    return true;
}

CStrDyn WideToStrDyn(std::u16string_view text) {
    CStrDyn out;
    for (char16_t unit : text) {
        const char c = WStrDynNarrowUnit(unit);
        // AppendChar drops NUL; a NUL unit is kept as a byte of its own.
        if (c == '\0') {
            out.Append(CStrDyn(&c, 1));
        } else {
            out.AppendChar(c);
        }
    }
    return out;
}

}  // namespace MTBase
