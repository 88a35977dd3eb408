// The UTF-16 units every text scanner counts as blanks: TAB, LF, VT, FF, CR,
// space and the other space separators of Unicode (no-break, ogham, the
// en and em family, narrow no-break, medium mathematical and ideographic
// spaces). A form feed is a page break: it ends a sentence as a line break
// does.
#pragma once

namespace platform {

constexpr bool IsBlankUnit(char16_t c) {
    if (c <= u' ') return c == u' ' || (c >= u'\t' && c <= u'\r');
    return c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A') ||
           c == u'\u202F' || c == u'\u205F' || c == u'\u3000';
}

}  // namespace platform
