// The Spanish forms of "usted": the abbreviations a source text may use for
// the polite pronoun, rewritten to the dictionary word before lookup.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// For Spanish (1001) only, compared upper-cased: "USTED", "UD" and "VD"
// become "usted"; "USTEDES", "UDS" and "VDS" become "ustedes"; "DI"
// becomes "d\xED". Any other word, and every word of another language, is
// left as it is ("ud." keeps its full stop and stays).
void NormaliseSpanishUsted(int32_t language, CStrDyn& word);

}  // namespace MTBase
