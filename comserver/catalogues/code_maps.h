// The part-of-speech and gender code maps: the engine's code texts and the
// names clients see in their place.
//
// A code text is "0x" and eight lower-case hexadecimal digits; a
// part-of-speech code is k << 16 ("0x00010000"), a gender code a small
// number ("0x00000002"). Both maps are process-wide, filled once on first
// use and read-only afterwards, so any thread may call these functions at
// any time. The names are the constants of field_vocabulary.h. Comparisons
// are exact: "0x000A0000" is not a code and "noun" is not a name. None of
// the conversions fails; an input a map does not know is answered as said.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "comserver/catalogues/field_vocabulary.h"

namespace comserver {

// Code text to name, in code order.
using PosCodeMap = std::map<std::u16string, std::u16string_view, std::less<>>;
using GenderCodeMap = std::map<std::u16string, std::u16string_view, std::less<>>;

// The 19 part-of-speech codes "0x00010000" to "0x00130000"; several share a
// name (Pronoun and PPro are "Noun"). Filled on the first call.
const PosCodeMap& BuildPosCodeMap();
// The five gender codes "0x00000000" (the empty name) to "0x00000004".
const GenderCodeMap& BuildGenderCodeMap();

// The name of a part-of-speech code; the input itself when it is no code.
std::u16string PosCodeToName(std::u16string_view code);
// The lowest code with the name; the input itself when no code has it.
std::u16string PosNameToCode(std::u16string_view name);
// The code with the name ("" gives "0x00000000"); else the input itself.
std::u16string GenderNameToCode(std::u16string_view name);
// The name of a gender code. For any other text, the first of "Masculine",
// "Feminine", "Neuter" and "BothGenders" (giving "Both") that the text
// contains, so "+Feminine" gives "Feminine"; else the empty text.
std::u16string GenderCodeToName(std::u16string_view code);

}  // namespace comserver
