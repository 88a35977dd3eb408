// printf-style formatting of UTF-16 text (there is no vswprintf for char16_t).
//
// Conversions: %s (const char16_t*, null prints "(null)"), %hs (const char*,
// 8-bit text widened byte by byte), %c (a char16_t passed as int),
// %d %i %u %x %X (int / unsigned), with the l and ll length modifiers for
// long and long long, %p, and %%. Flags '-' and '0', a field width and a
// precision (digits or '*') are honoured as printf does. An unknown
// conversion is copied to the output as it stands.
#pragma once

#include <cstdarg>
#include <string>

namespace MTBase {

std::u16string MTFormatW(const char16_t* format, ...);
std::u16string MTFormatWV(const char16_t* format, va_list args);

}  // namespace MTBase
