// The part of speech and noun gender that an attribute set stands for.
//
// The German compound splitting gives a compound whose last part is a
// suffix the reading that the suffix's attribute set names.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/attributes/dict_attr_set.h"

namespace MTBase {

// Tests `attributes` for the bits 1, 2, 4, 8 and 16 in this order; the
// first present decides:
//   1, 2, 4: pos Noun (1), attributes {Masculine 0x800}, {Feminine 0x1000},
//            {Neuter 0x2000} respectively;
//   8:       pos Adjective (4), attributes empty;
//   16:      pos Adverb (5), attributes empty.
// With none of them: Noun with {Masculine} when nounDefault, else Adjective
// with an empty set. `pos` and `attributes` are always overwritten; the
// sets are 32-bit sets holding only the named bits.
void MapAttrSetToPartOfSpeech(bool nounDefault, uint8_t& pos, CDictAttrSet& attributes);

}  // namespace MTBase
