// The German separable verb prefixes, one ordered list per initial letter.
#pragma once

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The next prefix, in the list of the word's lower-cased first letter, with
// which the word begins (exact comparison); words that begin with "\xFC"
// use the list of "u". With `previous` empty the search starts at the
// list's head; otherwise after the first prefix equal to `previous` (at the
// list's end when none is). Empty when nothing matches or the letter has no
// list. Passing each result back as `previous` yields every prefix of the
// word in list order.
CStrDyn FindGermanSeparablePrefix(const CStrDyn& word, const CStrDyn& previous);

}  // namespace MTBase
