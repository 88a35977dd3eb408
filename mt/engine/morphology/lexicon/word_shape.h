// The letter case and accents of a word, as the line selection compares a
// word with the forms of its dictionary lines.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr uint8_t kCaseLower = 1;        // no capital letter
inline constexpr uint8_t kCaseOther = 2;        // capitals elsewhere, or several
inline constexpr uint8_t kCaseCapitalised = 3;  // exactly one capital, the first

struct CWordShape {
    // One character per letter: blank when plain, else its accent mark
    // ('`', '/', '^', '~', '"', 'o', 'e', ',', '-', '|', 's'). Italian
    // writes '*' for every mark; German writes a two-letter spelling's
    // mark (umlaut, ligature, sharp s) twice.
    CStrDyn pattern;
    uint8_t caseClass = kCaseLower;
    bool hasAccent = false;
};

CWordShape CopyWordShape(const CStrDyn& word, int32_t language);

}  // namespace MTBase
