/*
 * Converts text between UTF-16 and code pages, and compares names and reads numbers without regard
 * to locale. The short forms all end in CodePageToWide or WideToCodePage, which size a buffer, run
 * a CodePageConverter made for that call and copy the result into a string. Short texts use the
 * stack and longer ones the heap. Nothing is kept between calls.
 */
#include "comserver/common/text/text_conversion.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "comserver/common/codepage/japanese_charset.h"
#include "comserver/common/exceptions/tessaro_exception.h"
#include "platform/ascii_case.h"

namespace comserver {
namespace {

// Short texts convert in stack buffers of these sizes.
constexpr size_t kStackUnits = 2049;
constexpr size_t kStackBytes = 4097;

[[noreturn]] void ThrowTooLong() {
    throw StringException("The text is too long to convert.");
}

// Reads past the end of either text as NUL, so texts of different length need no separate case.
// "ab" against "abc" up to 3 compares NUL with "c" at index 2 and fails; up to 2 they are equal.
template <typename Char, typename Fold>
bool EqualsNoCaseN(std::basic_string_view<Char> a, std::basic_string_view<Char> b, size_t n,
                   Fold fold) {
    for (size_t i = 0; i < n; ++i) {
        const Char ca = i < a.size() ? a[i] : Char(0);
        const Char cb = i < b.size() ? b[i] : Char(0);
        if (fold(ca) != fold(cb)) return false;
        // The folded characters have just been found equal, so a NUL here ends both texts.
        if (ca == Char(0)) return true;
    }
    return true;
}

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace

std::string WideToNarrow(std::u16string_view text, int32_t codePage) {
    if (text.empty()) return std::string();
    return WideToCodePage(text.data(), text.size(), codePage, false);
}

std::u16string NarrowToWide(const std::string& text, int32_t codePage) {
    if (text.empty()) return std::u16string();
    // The extra byte is the NUL that c_str() guarantees, so the converter sees the terminator too.
    return CodePageToWide(text.c_str(), text.size() + 1, codePage, false);
}

std::string WideToNarrowAcp(std::u16string_view text) {
    return WideToNarrow(text, kAnsiCodePage);
}

std::u16string NarrowToWideAcp(const std::string& text) {
    return NarrowToWide(text, kAnsiCodePage);
}

std::u16string CodePageToWide(const char* bytes, size_t length, int32_t codePage,
                              bool byteOrderMark) {
    if (codePage == kJapaneseEucOrJisCodePage) return JapaneseToWide(bytes, length);
    // Keeps length + 5 within int32_t, which the casts for the converter rely on.
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 5)) ThrowTooLong();
    const size_t room = length + 5;
    char16_t stack[kStackUnits];
    std::unique_ptr<char16_t[]> heap;
    char16_t* out = stack;
    if (room > kStackUnits) {
        heap = std::make_unique<char16_t[]>(room);
        out = heap.get();
    }
    const CodePageConverter converter(codePage, byteOrderMark);
    const int32_t count =
        converter.ToWide(bytes, static_cast<int32_t>(length), out, static_cast<int32_t>(room));
    const std::u16string_view text(out, static_cast<size_t>(count));
    // Cuts at the first NUL, whether it is the terminator or lies inside the text. Without one,
    // find gives npos and substr keeps everything.
    return std::u16string(text.substr(0, text.find(u'\0')));
}

std::string WideToCodePage(const char16_t* units, size_t count, int32_t codePage,
                           bool byteOrderMark) {
    const int64_t room = MaxEncodedLength(count, codePage, byteOrderMark);
    // Tested on the 64-bit bound before it is narrowed for the converter.
    if (room > std::numeric_limits<int32_t>::max()) ThrowTooLong();
    char stack[kStackBytes];
    std::unique_ptr<char[]> heap;
    char* out = stack;
    if (static_cast<size_t>(room) > kStackBytes) {
        heap = std::make_unique<char[]>(static_cast<size_t>(room));
        out = heap.get();
    }
    const CodePageConverter converter(codePage, byteOrderMark);
    const int32_t written =
        converter.FromWide(units, static_cast<int32_t>(count), out, static_cast<int32_t>(room));
    return std::string(out, static_cast<size_t>(written));
}

int64_t MaxEncodedLength(size_t count, int32_t codePage, bool byteOrderMark) {
    // The converter sizes its output by the count alone: a mark plus so
    // many bytes per unit, which also sizes counts beyond one call.
    const CodePageConverter converter(codePage, byteOrderMark);
    // Zero units cost just the mark; one unit less the mark is the cost per unit. With a mark of 3
    // and 3 bytes per unit, 10 units would need 33 bytes.
    const int64_t mark = converter.OutputSize(nullptr, 0);
    const int64_t perUnit = converter.OutputSize(nullptr, 1) - mark;
    return static_cast<int64_t>(count) * perUnit + mark;
}

bool IsUtf16CodePage(int32_t codePage) {
    return codePage == 1200 || codePage == 1201;
}

bool StringEqualsNoCase(std::string_view a, std::string_view b) {
    return platform::EqualIgnoringAsciiCase(a, b);
}

bool StringEqualsNoCaseN(std::string_view a, std::string_view b, size_t n) {
    return EqualsNoCaseN(a, b, n, platform::FoldAscii);
}

bool WideEqualsNoCaseN(std::u16string_view a, std::u16string_view b, size_t n) {
    return EqualsNoCaseN(a, b, n, FoldAsciiUnit);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a shorter text, which then differs from the prefix in length.
    return text.substr(0, prefix.size()) == prefix;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

bool ReadDecimalInt(std::u16string_view text, size_t& position, int32_t& value) {
    // Works on a copy, so a text without digits, such as "-", leaves the caller's position where
    // it was.
    size_t at = position;
    while (at < text.size() && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    const size_t digits = at;
    // Accumulates the magnitude up to one past the largest, then stops
    // growing: the sign decides which limit that is.
    constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // Once at the cap of 2147483648, further digits are still consumed but change nothing, so
        // position ends after the whole number. Ten times the cap fits easily in 64 bits, so the
        // product cannot overflow.
        magnitude = std::min(kCap, magnitude * 10 + (text[at] - u'0'));
    }
    if (at == digits) return false;
    if (negative) {
        // The cap itself is a valid magnitude here: it gives -2147483648, the smallest int32_t. A
        // positive number stops one lower, at 2147483647.
        value = static_cast<int32_t>(-magnitude);
    } else {
        value = static_cast<int32_t>(std::min(magnitude, kCap - 1));
    }
    position = at;
    return true;
}

int32_t WideToInt(std::u16string_view text) {
    size_t position = 0;
    int32_t value = 0;
    // The result may be ignored: on failure value keeps its 0. Text after the number is ignored as
    // well, so "12ab" gives 12.
    ReadDecimalInt(text, position, value);
    return value;
}

}  // namespace comserver
