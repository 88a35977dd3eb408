// Conversion between Windows-1252 bytes and UTF-16 units.
//
// Every byte has a unit: 0x00-0x7F and 0xA0-0xFF keep their value, 0x80-0x9F
// take the code page's characters (0x80 the euro sign, 0x8A Š, ...), and the
// five codes the page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep
// their value, so every byte survives a round trip.
#pragma once

#include <cstdint>

namespace MTBase {

// The unit of a byte.
char16_t MTAnsiToUnicode(uint8_t byte);

// The byte of a unit; false when the code page lacks the unit.
bool MTUnicodeToAnsi(char16_t unit, uint8_t* byte);

}  // namespace MTBase
