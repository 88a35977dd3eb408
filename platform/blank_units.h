// The UTF-16 units every text scanner counts as blanks: TAB, LF, VT, FF, CR,
// space, the other space separators of Unicode (no-break, ogham, the en and
// em family, narrow no-break, medium mathematical and ideographic spaces)
// and the line and paragraph separators. A form feed is a page break: it
// ends a sentence as a line break does.
#pragma once

namespace platform {

// The blanks that end a line: LF, FF, CR and the line and paragraph
// separators.
constexpr bool IsLineBreakUnit(char16_t c) {
    return c == u'\n' || c == u'\f' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

constexpr bool IsBlankUnit(char16_t c) {
    if (c <= u' ') return c == u' ' || (c >= u'\t' && c <= u'\r');
    return c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A') ||
           c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' || c == u'\u3000';
}

}  // namespace platform
