// The character sets of the Spanish and German morphology tables, built
// once on first use and read-only afterwards (Windows-1252 texts).
#pragma once

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// "aeiou": the plain vowels the Spanish stress accent counts.
const CStrDyn& SpanishVowelSet();
// "RNMS": the letters after "E" of German adjective endings (analysis).
const CStrDyn& GermanAdjectiveEndingSet();
// The umlauts searched for the last umlaut of a German word.
const CStrDyn& GermanUmlautSearchSet();
// Umlaut removal: the letter at position k of the first set loses its
// umlaut to the letter at position k of the second.
const CStrDyn& GermanUmlautRemovalFrom();
const CStrDyn& GermanUmlautRemovalTo();
// "AauUoO": the vowels that take the plural umlaut.
const CStrDyn& GermanUmlautTargetSet();

}  // namespace MTBase
