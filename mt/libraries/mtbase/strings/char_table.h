// The Windows-1252 character table of the support library's strings.
//
// One record per 8-bit code. Every code maps to itself in every column except
// the letters: A-Z/a-z, the Latin-1 letters 0xC0-0xFE (without the signs
// 0xD7 and 0xF7) and Š/š, Œ/œ, Ÿ/ÿ pair up in case; ß, Ž and ž have no other
// case. The accent-free column keeps the case and drops the accent
// (Æ -> A, Œ -> O, Ð and Þ -> D, ß -> s; Š, Ž and their lower cases keep
// theirs); the upper accent-free column is the upper case of the accent-free
// form, except that š stays š.
//
// Character classes and case never come from the C library's locale.
#pragma once

#include <cstdint>

namespace MTBase {

struct CCharRecord {
    uint8_t lower;
    uint8_t upper;
    uint8_t accentFree;
    uint8_t upperAccentFree;
};

// The record of an 8-bit code. Constant data; safe on every thread.
const CCharRecord& MTCharRecord(uint8_t code);

// The code through the column a matching mode folds with: 0 the code itself,
// 1 upper case, 2 accent-free, 3 upper accent-free. `mode` must be 0 to 3.
uint8_t MTFoldChar(uint8_t code, int32_t mode);

// The same for a UTF-16 unit: a unit of the Windows-1252 code page is folded
// through its byte's record and converted back; any other unit is unchanged.
char16_t MTFoldUnit(char16_t unit, int32_t mode);

}  // namespace MTBase
