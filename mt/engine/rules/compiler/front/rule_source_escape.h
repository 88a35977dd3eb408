// The escaping that lets any byte travel through the rule-language scanner:
// the scanner reads only 7-bit text, so the compile driver writes every
// byte above 127 and every "~" as "~" and three decimal digits, and the
// scanner decodes string literals back.
#pragma once

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// A copy of the text with every byte above 127 and every "~" written as
// "~" and the byte's value in exactly three digits (233 gives "~233", "~"
// gives "~126").
CStrDyn EscapeRuleSource(const CStrDyn& text);

// The inverse: every "~" and the three characters after it become one
// byte, 100 * c1 + 10 * c2 + c3 - 5328 modulo 256 over the character codes
// (for three digits, the number they spell); a position past the end of
// the text counts as code 0 and nothing past the end is read; a resulting
// byte 0 is dropped. Everything else is copied unchanged.
CStrDyn UnescapeRuleText(const CStrDyn& text);

}  // namespace MTBase
