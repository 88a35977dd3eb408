// The system's conversion between code pages and UTF-16, over the C
// library's iconv. Code pages with an iconv name:
//
//   932 CP932, 936 CP936, 949 CP949, 950 CP950, 866 IBM866,
//   1250-1258 CP1250-CP1258, 10000 MACINTOSH, 50220 ISO-2022-JP,
//   65000 UTF-7
//
// Any other page, and a page whose conversion the C library lacks,
// converts nothing (0). Towards UTF-16, 1258 joins a letter and the tone
// mark after it into one character where Unicode has one.
#pragma once

#include <cstdint>
#include <span>

namespace comserver {

class SystemCodePageConverter {
  public:
    explicit SystemCodePageConverter(int32_t codePage) : m_codePage(codePage) {}

    // Converts `byteCount` bytes into at most `room` units and returns the
    // units written, 0 when the page has no conversion. A byte that cannot
    // be decoded (an invalid or cut-off sequence) gives one U+FFFD and the
    // conversion goes on; where the room ends, it stops before the character
    // that does not fit.
    int32_t ToWide(const char* bytes, int32_t byteCount, char16_t* out, int32_t room) const;

    // Converts `unitCount` units into at most `room` bytes and returns the
    // bytes written, 0 when the page has no conversion. A character the page
    // lacks, and a lone surrogate, becomes '?'. Where the room ends, the
    // output stops at a whole character and, for the pages that shift
    // between character sets, with the sequence that returns to the initial
    // state.
    int32_t FromWide(const char16_t* units, int32_t unitCount, char* out, int32_t room) const;

    // The iconv name of `codePage`, or null.
    static const char* IconvName(int32_t codePage);

    // Every page that has an iconv name, ascending.
    static std::span<const int32_t> NamedCodePages();

    // Whether the C library converts `codePage` both ways.
    static bool IsAvailable(int32_t codePage);

  private:
    int32_t m_codePage;
};

}  // namespace comserver
