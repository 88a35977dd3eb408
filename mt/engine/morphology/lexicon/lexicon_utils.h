// Small text operations of the lexicon module shared by the line selection,
// the compound analysis and the dictionary back ends.
#pragma once

#include <string_view>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Byte-identical texts (CStrDyn::Compare mode 0 answers equal).
inline bool SameText(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

// Unsigned byte order of two texts, as the dictionaries order their keys
// (C's strcmp): negative, 0 or positive.
int CompareBytes(const CStrDyn& a, const CStrDyn& b);

// Accent shapes hold one character per letter of a word: its accent mark,
// or a blank for a plain letter. True when both have the same non-zero
// length and a equals b at every index where b has no blank.
bool AccentShapeCovers(const CStrDyn& a, const CStrDyn& b);
// True when both have the same non-zero length, b starts with a blank and a
// does not, and all later characters are equal.
bool AccentShapeDiffersInFirstOnly(const CStrDyn& a, const CStrDyn& b);

// An 8-bit copy of UTF-16 text: each unit becomes its Windows-1252 byte,
// one the code page lacks becomes '.'.
CStrDyn WideToStrDyn(std::u16string_view text);

}  // namespace MTBase
