// The program's own tables for the single-byte code pages it meets most:
// Mac OS Roman (code page 2), the OEM pages 437 and 850 and Windows-1252 to
// 1256. Each table gives the UTF-16 value of every byte, as the system's
// code-page services convert it: the published mapping, with the bytes that
// the mapping leaves unassigned given the values the system gives them.
#pragma once

#include <cstdint>

namespace comserver {

// The 256-entry table of `codePage`, or null when the page has none.
const char16_t* SingleByteTable(int32_t codePage);

// Converts min(byteCount, room) bytes through the table of `codePage` and
// returns that count; every byte has a value. Returns 0 for a page without
// a table or a negative count.
int32_t SingleByteToWide(int32_t codePage, const char* bytes, int32_t byteCount, char16_t* out,
                         int32_t room);

// Converts min(unitCount, room) units to the lowest byte whose table entry
// equals each, or '?' where no entry does, and returns that count.
// Characters beyond the room are dropped. Returns 0 for a page without a
// table or a negative count. Thread-safe; the first call builds a reverse
// index of every table, kept until exit.
int32_t WideToSingleByte(int32_t codePage, const char16_t* units, int32_t unitCount, char* out,
                         int32_t room);

}  // namespace comserver
