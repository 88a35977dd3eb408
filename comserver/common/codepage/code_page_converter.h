// Conversion between bytes in a Windows code page and UTF-16, with
// byte-order marks.
//
// The converter has its own conversions for the pages the program meets
// most and hands every other page to the system conversion:
//
//   page                      towards UTF-16        from UTF-16
//   2, 437, 850, 1252         own table             own table
//   1253, 1254, 1255, 1256    own table             system conversion
//   1200 (UTF-16LE)           copy                  copy, mark FF FE
//   1201 (UTF-16BE)           bytes swapped         bytes swapped, mark FE FF
//   65000 (UTF-7)             system conversion     system conversion, mark
//   65001 (UTF-8)             own lenient decoder   own encoder, mark EF BB BF
//   any other                 system conversion     system conversion
//
// No conversion writes beyond the room it is given; each reports what it
// wrote. Results are counts only: a page the system cannot convert gives 0.
#pragma once

#include <cstdint>

namespace comserver {

// The process's "ANSI" code page: the program's narrow strings are UTF-8.
inline constexpr int32_t kAnsiCodePage = 65001;

struct ByteOrderMark {
    int32_t codePage;    // the page the mark names, else kAnsiCodePage
    int32_t length;      // bytes of the mark, 0 when there is none
    int32_t confidence;  // 100 with a mark, else 0
};

// Looks for a byte-order mark at the start of `bytes`: FF FE is 1200, FE FF
// 1201, EF BB BF 65001, 2B 2F 76 38 2D (the UTF-7 signature) 65000, tested
// in this order.
ByteOrderMark DetectByteOrderMark(const char* bytes, int32_t byteCount);

// A converter for one code page. Holds no state beyond its two fields; any
// thread may use its own.
class CodePageConverter {
  public:
    // `byteOrderMark`: towards UTF-16, skip a leading mark when it names
    // `codePage`; from UTF-16, write the page's mark first (1200, 1201,
    // 65000 and 65001 have one).
    explicit CodePageConverter(int32_t codePage, bool byteOrderMark = false)
        : m_codePage(codePage), m_byteOrderMark(byteOrderMark) {}

    int32_t CodePage() const { return m_codePage; }
    bool UsesByteOrderMark() const { return m_byteOrderMark; }

    // Converts `byteCount` bytes into at most `room` units at `out` and
    // returns the units written. Where the room ends, the conversion stops
    // before the character that does not fit. Every byte of a table page
    // has a value; UTF-16 input drops an odd last byte; the UTF-8 decoder
    // is lenient (the lead byte alone gives the length, trailing bytes are
    // not checked, over-long forms and encoded surrogates pass, a value above
    // U+10FFFF gives U+FFFD) and stops at a sequence cut off by the end of
    // the input; the system conversion gives U+FFFD for each byte it cannot
    // decode. Callers give byteCount + 5 units to have room for everything.
    int32_t ToWide(const char* bytes, int32_t byteCount, char16_t* out, int32_t room) const;

    // Converts `unitCount` units into at most `room` bytes at `out`, the
    // page's mark first when asked, and returns the bytes written. A
    // character the page lacks becomes '?'. With a mark and less room than
    // the mark, nothing is written. An output of OutputSize bytes has room
    // for everything.
    int32_t FromWide(const char16_t* units, int32_t unitCount, char* out, int32_t room) const;

    // The bytes that FromWide may need for `unitCount` units: the count for
    // 2, 437, 850 and 1252, twice it for 932, six times for 65000, eight
    // times for any other page; with a mark, 2 more for 1200 and 1201, 5 for
    // 65000, 3 for 65001. A size above INT32_MAX does not fit one call.
    int64_t OutputSize(const char16_t* units, int32_t unitCount) const;

  private:
    int32_t m_codePage;
    bool m_byteOrderMark;
};

}  // namespace comserver
