/*
 * Compares formatted text with literal expected text, one test for each group of conversions: a
 * whole log line, strings and characters, integers, then pointers with "%%" and unknown letters.
 * The last test calls the va_list form directly.
 */
#include "mt/libraries/mtbase/utf16_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/utf8.h"

namespace MTBase {
namespace {

// Shown as UTF-8 in failure messages.
#define EXPECT_FORMAT(expected, ...) \
    EXPECT_EQ(platform::Utf16ToUtf8(MTFormatW(__VA_ARGS__)), platform::Utf16ToUtf8(expected))

TEST(Utf16Format, ExceptionLogLine) {
    const char16_t* line = u"Exception Thrown in %s(%d):  code=%d: %s\n";
    EXPECT_FORMAT(u"Exception Thrown in mtstr(120):  code=10600: Invalid conversion\n", line,
                  u"mtstr", 120, 10600, u"Invalid conversion");
    // Empty strings must add nothing, not even a space.
    EXPECT_FORMAT(u"Exception Thrown in (0):  code=1002: \n", line, u"", 0, 1002, u"");
}

TEST(Utf16Format, Strings) {
    EXPECT_FORMAT(u"[\u00e9t\u00e9]", u"[%s]", u"\u00e9t\u00e9");
    EXPECT_FORMAT(u"[caf\u00e9]", u"[%hs]", "caf\xE9");  // widened byte by byte
    EXPECT_FORMAT(u"[(null)|(null)]", u"[%s|%hs]", static_cast<const char16_t*>(nullptr),
                  static_cast<const char*>(nullptr));
    // "%.1s" cuts "ab" to "a", while "%.9s" takes just the three characters there are.
    EXPECT_FORMAT(u"[   ab|ab   |a|abc]", u"[%5s|%-5s|%.1s|%.9s]", u"ab", u"ab", u"ab", u"abc");
    // The stars take 4 as the width, then 2 as the precision: "xyz" is cut to "xy" and padded by
    // two spaces.
    EXPECT_FORMAT(u"[  xy]", u"[%*.*s]", 4, 2, u"xyz");
    EXPECT_FORMAT(u"[Z|  \u0416|Z  ]", u"[%c|%3c|%-3c]", 'Z', 0x416, u'Z');
}

TEST(Utf16Format, Integers) {
    EXPECT_FORMAT(u"0 -7 42 4294967295", u"%d %i %d %u", 0, -7, 42, 4294967295u);
    EXPECT_FORMAT(u"ff FF 7fffffff", u"%x %X %x", 255u, 255u, 0x7fffffffu);
    EXPECT_FORMAT(u"-2147483648 2147483647", u"%d %d", INT32_MIN, INT32_MAX);
    // Covers both ends of the 64-bit range; the "%lx" case needs a 64-bit long.
    EXPECT_FORMAT(u"-9223372036854775808 18446744073709551615 ffffffffffffffff", u"%lld %llu %lx",
                  INT64_MIN, UINT64_MAX, 0xffffffffffffffffUL);
    // Width, '-', '0', precision: printf's rules.
    EXPECT_FORMAT(u"[   42|42   |00042|-0042|  -42]", u"[%5d|%-5d|%05d|%05d|%5d]", 42, 42, 42, -42,
                  -42);
    // Precision pads 7 to "007" before the width adds two spaces; 0 with precision 0 has no
    // digits, so only four spaces remain.
    EXPECT_FORMAT(u"[  007|-007|    |00ff]", u"[%5.3d|%.3d|%4.0d|%04x]", 7, -7, 0, 255u);
    EXPECT_FORMAT(u"[42   |42   ]", u"[%-05d|%0*d]", 42, -5,
                  42);                          // "-" or a negative width beats "0"
    EXPECT_FORMAT(u"[42]", u"[%.*d]", -1, 42);  // a negative precision is none
}

// The 5 and 7 still reach their "%d" although unknown conversions stand between them, and the lone
// "%" at the end is copied too.
TEST(Utf16Format, PointersPercentAndUnknownConversions) {
    EXPECT_FORMAT(u"0x1f (nil)", u"%p %p", reinterpret_cast<void*>(0x1f), nullptr);
    EXPECT_FORMAT(u"100% sure", u"%d%% sure", 100);
    // An unknown conversion is copied and consumes no argument.
    EXPECT_FORMAT(u"%q 5 %-4y %hd 7 %", u"%q %d %-4y %hd %d %", 5, 7);
}

TEST(Utf16Format, VaListFormIsRepeatable) {
    // Passes one va_list to two calls without restarting it, which works only if MTFormatWV leaves
    // it unadvanced.
    auto twice = [](const char16_t* format, ...) {
        va_list args;
        va_start(args, format);
        std::u16string first = MTFormatWV(format, args);
        std::u16string second = MTFormatWV(format, args);
        va_end(args);
        return first + u"|" + second;
    };
    EXPECT_EQ(twice(u"%s=%d", u"n", 3), u"n=3|n=3");
}

}  // namespace
}  // namespace MTBase
