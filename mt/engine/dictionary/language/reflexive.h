// The reflexive marks of verb translations: the pronoun that opens a French,
// Portuguese or German reflexive verb ("se laver", "sich waschen") and the
// endings of the Spanish, Italian and Portuguese ones ("lavarse",
// "lavarsi", "lavar-se"). Language codes are the engine's (1000 English to
// 1005 Portuguese); other codes have no reflexive mark. Texts are compared
// byte for byte.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// For French a text beginning with "s'" is first rewritten to "se " and the
// rest. Returns the length of the reflexive pronoun that then opens the
// text: 3 for "se " in French or Portuguese, 5 for "sich " in German, else 0.
int32_t SkipReflexivePrefix(int32_t language, CStrDyn& text);

// Removes the reflexive mark and answers true: Spanish "...rse" loses "se";
// German "sich ..." and French "se ..." lose the pronoun; Italian "...rsi"
// becomes "...re"; Portuguese "...-se" loses "-se", else "se ..." loses the
// pronoun. Otherwise false, the text unchanged.
bool StripReflexiveMarker(int32_t language, CStrDyn& text);

}  // namespace MTBase
