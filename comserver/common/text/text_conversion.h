// Conversion between the program's narrow text and UTF-16, and the small
// comparisons of names.
//
// Narrow text holds bytes in one code page; the program's own narrow
// strings (paths, settings, messages) are in the ANSI code page, UTF-8
// (kAnsiCodePage). Wide text is UTF-16. Code page 51932 stands for Japanese
// text in EUC-JP or 7-bit JIS (japanese_charset.h) and converts towards
// UTF-16 only.
//
// Everything here is stateless and may run on any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "comserver/common/codepage/code_page_converter.h"

namespace comserver {

// The label of Japanese text in EUC-JP or 7-bit JIS.
inline constexpr int32_t kJapaneseEucOrJisCodePage = 51932;

// `text` in `codePage`, every unit converted, NUL units included; a
// character the page lacks becomes '?'. No byte-order mark.
std::string WideToNarrow(std::u16string_view text, int32_t codePage);

// `text` and its terminating NUL converted from `codePage`: the result ends
// at the first NUL it holds. No byte-order mark is skipped.
std::u16string NarrowToWide(const std::string& text, int32_t codePage);

std::string WideToNarrowAcp(std::u16string_view text);
std::u16string NarrowToWideAcp(const std::string& text);

// `length` bytes converted from `codePage`, up to the first NUL unit of the
// result. `byteOrderMark` skips a leading mark that names the page. 51932
// goes to JapaneseToWide and ignores the flag. Throws StringException for a
// text longer than one conversion can take (about 2 GiB).
std::u16string CodePageToWide(const char* bytes, size_t length, int32_t codePage,
                              bool byteOrderMark);

// Exactly the bytes that `count` units give in `codePage`, the page's mark
// first when `byteOrderMark` is set. Throws StringException as
// CodePageToWide does.
std::string WideToCodePage(const char16_t* units, size_t count, int32_t codePage,
                           bool byteOrderMark);

// An upper bound of the bytes WideToCodePage gives for `count` units.
int64_t MaxEncodedLength(size_t count, int32_t codePage, bool byteOrderMark);

// True for 1200 and 1201.
bool IsUtf16CodePage(int32_t codePage);

// Comparisons that ignore the case of ASCII letters only. The N forms
// compare at most `n` characters and end at the first NUL (or the end of a
// string, read as NUL) that both hold in the same place: "ab" and "ab" are
// equal up to 5, "ab" and "abc" are not up to 3.
bool StringEqualsNoCase(std::string_view a, std::string_view b);
bool StringEqualsNoCaseN(std::string_view a, std::string_view b, size_t n);
inline bool WideEqualsNoCase(std::u16string_view a, std::u16string_view b);
bool WideEqualsNoCaseN(std::u16string_view a, std::u16string_view b, size_t n);
bool StartsWith(std::string_view text, std::string_view prefix);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Reads a decimal integer at `position`: white space (space, TAB, LF, VT,
// FF, CR), an optional sign and at least one digit. On success `value` is
// the number, saturated at the 32-bit limits, `position` is after its last
// digit and the result is true; otherwise both stay unchanged.
bool ReadDecimalInt(std::u16string_view text, size_t& position, int32_t& value);

// The decimal number at the start of `text` (as ReadDecimalInt reads it); 0
// when there is none.
int32_t WideToInt(std::u16string_view text);

// A to Z become a to z; every other unit stays.
constexpr char16_t FoldAsciiUnit(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Inline: browsing compares every entry of a dictionary with it.
inline bool WideEqualsNoCase(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return FoldAsciiUnit(x) == FoldAsciiUnit(y); });
}

}  // namespace comserver
