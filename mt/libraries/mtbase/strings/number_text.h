// Numbers to text and back, for the strings' FromShort/FromInt and the
// counted strings.
#pragma once

#include <cstdint>

namespace MTBase {

// Longest digit text MTNumberToText writes, terminator included.
constexpr int kMTNumberTextSize = 12;

// Writes `value` as zero-terminated text into `out` (kMTNumberTextSize
// bytes) and returns its length. Base flag 0: decimal with a leading '-'
// when negative; 1: lower-case hexadecimal of the 32-bit two's complement.
// Any other flag writes nothing and returns -1. `value` must fit in 32 bits
// (signed or unsigned).
int MTNumberToText(int64_t value, int32_t baseFlag, char* out);

// Parses decimal text: one leading '+' or '-', then digits; bytes 0x01-0x20
// and 0x80-0xFF are skipped wherever they stand, a zero byte or any other
// byte ends the number. Null gives 0. The value wraps modulo 2^32 instead of
// overflowing ("-1 2" gives -12, "12a3" gives 12).
int32_t MTTextToInt(const char* text);

}  // namespace MTBase
