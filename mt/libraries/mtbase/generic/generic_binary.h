// The binary form of generic values, and the field readers and writers that
// every body class's ReadBinary and WriteBinary use.
//
// All integers are little-endian; int32 is signed two's complement in 4
// bytes; every field is written and read byte by byte, never as a struct.
// A value is its int32 kind code (generic_body_base.h) followed by its
// payload; a "complete value" below is such a unit standing for a member.
//
//   code  kind         payload
//   0     null value   none (the marker for a null member of a composite)
//   1     symbol       int32 n = 2 x name length in UTF-16 units; n bytes:
//                      the units, no terminator
//   2     string       as a symbol's name: int32 n, then n bytes of units
//   3     number       8 bytes: the IEEE double
//   4     association  the name as a complete value (a symbol), then the
//                      value as a complete value
//   5     bundle       int32 member count; per member in name order the name
//                      as a complete value (a symbol), then the value
//   6     set          int32 member count; every member as a complete value,
//                      in set order
//   7     list         int32 n = number of elements before the first null
//                      element; these n elements as complete values, head
//                      first (the tail of a dotted list is not stored)
//   8     variable     none: writing throws 10002 "illegal operation"
//   9     tree node    none: writing throws 10002 "illegal operation"
//   10    file         name and content (generic_file.h)
//   11    DAG          none: the code alone; 12 is read as a DAG too
//   13    blob         none: the code alone (the bytes are not stored)
//
// Reading: an odd n takes n / 2 units (the last byte is read and dropped);
// a symbol's name is interned (so 10001 applies); a composite's name that
// is not a symbol reads as a null name (association) or is skipped with its
// value (bundle); a bundle member repeating a name replaces the earlier one;
// a set member equal to one present is dropped; a list ends at its first
// null element (the elements after it are read and dropped). A kind code without a
// reader (8, 9, unknown codes) and the null marker give the null value and
// consume only the code.
//
// Damaged input: every length and count is checked, before anything is
// allocated for it, against the bytes the stream still holds (GetSize()
// minus GetPosition()); a negative one, one larger than those bytes allow,
// a transfer that moves fewer bytes than asked for, or composites nested
// deeper than kGenericMaxNesting throw CMTXFileException 11001 "Read
// operation failed". A transfer that writes fewer bytes than given throws
// 11001 "Write operation failed".
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CXFile;

constexpr int32_t kGenericMaxNesting = 256;

[[noreturn]] void MTThrowGenericReadError(int32_t line);

// The bytes the stream holds after its position (0 without a stream).
int64_t MTGenericBytesLeft(CXFile& stream);

int32_t MTGenericReadInt32(CXFile& stream);
// An int32 count of items that each take at least `minItemBytes` bytes;
// throws 11001 unless 0 <= count and count x minItemBytes bytes are left.
int32_t MTGenericReadCount(CXFile& stream, int32_t minItemBytes);
double MTGenericReadDouble(CXFile& stream);
// int32 n, then n bytes of UTF-16LE units.
CUniStr MTGenericReadUnits(CXFile& stream);

void MTGenericWriteInt32(CXFile& stream, int32_t value);
void MTGenericWriteDouble(CXFile& stream, double value);
void MTGenericWriteUnits(CXFile& stream, const CUniStr& text);

}  // namespace MTBase
