// Character classes of UTF-16 units, from the Windows-1252 character table.
//
// A unit belongs to a class through its Windows-1252 byte (code_page.h); a
// unit the code page lacks belongs to none. Letters are the codes that have
// another case in the table (A-Z, a-z, the Latin-1 letters, Š, Œ, Ÿ and
// their lower cases) and ß, Ž and ž; digits are 0-9; white space is the
// blank and the controls 0x09 to 0x0D. Never the C library's locale.
#pragma once

namespace MTBase {

bool MTIsLetterUnit(char16_t unit);
bool MTIsDigitUnit(char16_t unit);
bool MTIsLetterOrDigitUnit(char16_t unit);
bool MTIsSpaceUnit(char16_t unit);

}  // namespace MTBase
