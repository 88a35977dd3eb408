// Texts at the component's boundary: wide texts of the client against the
// engine's 8-bit (Windows-1252) texts, and the numbers of an entry text's
// fields.
#pragma once

#include <cstdint>
#include <string>

#include "mt/libraries/objectstate/str_dyn.h"

namespace Vantrel {

// Each unit becomes its Windows-1252 byte, a unit the code page lacks ".";
// the length is kept (a NUL unit stays a NUL byte).
MTBase::CStrDyn WStringToStrDyn(const std::u16string& text);

// Each Windows-1252 byte becomes its unit.
std::u16string StrDynToWString(const MTBase::CStrDyn& text);

// The number a field holds: blanks, an optional sign, then digits read in
// base 16 after "0x" or "0X", base 8 after a leading 0, else base 10, up to
// the first character that does not fit; 0 when there are no digits. The
// value wraps to 32 bits.
int32_t ReadEntryNumber(const MTBase::CStrDyn& text);

// "0x" and eight lower-case hexadecimal digits ("0x00010000").
MTBase::CStrDyn FormatEntryNumber(uint32_t value);

// Upper-case hexadecimal digits without prefix or leading zeros ("10000").
MTBase::CStrDyn FormatPlainHex(uint32_t value);

}  // namespace Vantrel
