/*
 * Checks the text conversions, the ASCII-only comparisons and the decimal readers against fixed
 * tables, and several conversions also against iconv as an independent reference. IconvFromWide
 * turns UTF-16 units into the bytes of a named encoding; a test then compares them with the result
 * of WideToNarrow or feeds them to NarrowToWide. Other tests pin edge cases such as embedded NULs,
 * byte order marks, size bounds and integers out of range. The tests share no state, so their
 * order does not matter.
 */
#include "comserver/common/text/text_conversion.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace comserver {
namespace {

// The C library's conversion of `text` from UTF-16LE to `to`.
std::string IconvFromWide(std::u16string_view text, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-16LE");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << to;
    std::string in(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    // Four output bytes for each input byte, plus 16, leave room for the escape sequences of
    // ISO-2022-JP, so iconv does not stop for lack of space.
    std::string out(in.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << to;
    // A call without input writes the sequence that returns a stateful encoding to its initial
    // state. ISO-2022-JP needs it when the text ends in Japanese characters; the stateless
    // encodings add nothing here.
    EXPECT_NE(iconv(cd, nullptr, nullptr, &outPtr, &outLeft), static_cast<size_t>(-1)) << to;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

TEST(TextConversionTest, RoundTripsAndAgreesWithTheCLibrary) {
    struct Case {
        int32_t codePage;
        const char* iconvName;
        std::u16string_view text;
    };
    // U+1F600 is a surrogate pair in UTF-16, so the UTF-8 row passes only if both units are joined
    // into one four-byte sequence. In the CP932 row U+FF71 takes one byte and the kanji two, which
    // mixes both widths in one text.
    const Case cases[] = {
        {1252, "CP1252", u"Caf\u00E9 \u20AC 5 \u2014 \u00FC\u00DF\u00C0 \u0152"},
        {65001, "UTF-8", u"Caf\u00E9 \u20AC \u65E5\u672C \U0001F600 end"},
        {1200, "UTF-16LE", u"Caf\u00E9 \u20AC \U0001F600"},
        {1201, "UTF-16BE", u"Caf\u00E9 \u20AC \U0001F600"},
        {932, "CP932", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 abc \uFF71"},
    };
    for (const Case& c : cases) {
        const std::string narrow = WideToNarrow(c.text, c.codePage);
        EXPECT_EQ(narrow, IconvFromWide(c.text, c.iconvName)) << c.codePage;
        EXPECT_LE(static_cast<int64_t>(narrow.size()),
                  MaxEncodedLength(c.text.size(), c.codePage, false));
        EXPECT_EQ(NarrowToWide(narrow, c.codePage), c.text) << c.codePage;
    }
}

// One code page value must read two unlike encodings: EUC-JP marks Japanese characters by bytes
// with the high bit set, ISO-2022-JP switches character sets by escape sequences and stays within
// seven bits.
TEST(TextConversionTest, JapaneseLabelReadsEucJpAndJis) {
    const std::u16string text = u"\u3042\u3044 \u4E9C\u65E5\u672C\u8A9E abc \u30AB\u30CA";
    for (const char* encoding : {"EUC-JP", "ISO-2022-JP"}) {
        const std::string bytes = IconvFromWide(text, encoding);
        EXPECT_EQ(NarrowToWide(bytes, kJapaneseEucOrJisCodePage), text) << encoding;
    }
}

TEST(TextConversionTest, ShortAndLongTextsAcrossTheStackBuffers) {
    // Lengths around the stack buffers' sizes, each way.
    for (const size_t length : {2043u, 2044u, 2045u, 2048u, 2049u, 4096u, 4097u, 4098u, 9000u}) {
        // U+00E9 is a single byte in 1252, so the narrow size must equal the length. The different
        // first and last characters reveal a unit lost or doubled at either end.
        std::u16string text(length, u'\u00E9');
        text.front() = u'a';
        text.back() = u'z';
        const std::string narrow = WideToNarrow(text, 1252);
        ASSERT_EQ(narrow.size(), length);
        EXPECT_EQ(NarrowToWide(narrow, 1252), text) << length;
        EXPECT_EQ(NarrowToWideAcp(WideToNarrowAcp(text)), text) << length;
    }
}

TEST(TextConversionTest, NulUnitsAndBytes) {
    EXPECT_EQ(NarrowToWide("", 1252), u"");
    EXPECT_EQ(WideToNarrow(u"", 1252), "");
    // The explicit length 5 carries the NUL and "cd" into the string. Narrow to wide stops at the
    // first NUL, while the wide to narrow call below converts all five units.
    EXPECT_EQ(NarrowToWideAcp(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(WideToNarrowAcp(std::u16string(u"ab\0cd", 5)), std::string("ab\0cd", 5));
    EXPECT_EQ(CodePageToWide("ab\0cd", 5, 1252, false), u"ab");
}

TEST(TextConversionTest, ByteOrderMarks) {
    // 1200 with the flag skips only its own mark; a UTF-8 mark is text.
    EXPECT_EQ(CodePageToWide("\xFF\xFE"
                             "a\0b\0",
                             6, 1200, true),
              u"ab");
    EXPECT_EQ(CodePageToWide("\xFF\xFE"
                             "a\0b\0",
                             6, 1200, false),
              u"\uFEFFab");
    // Read as little-endian pairs, EF BB gives U+BBEF and BF 61 gives U+61BF: the UTF-8 mark is
    // not recognised under 1200.
    EXPECT_EQ(CodePageToWide("\xEF\xBB\xBF"
                             "a",
                             4, 1200, true),
              u"\uBBEF\u61BF");
    EXPECT_EQ(CodePageToWide("\xEF\xBB\xBF"
                             "a",
                             4, 65001, true),
              u"a");
    EXPECT_EQ(WideToCodePage(u"a", 1, 65001, true),
              "\xEF\xBB\xBF"
              "a");
    // The length 4 is given because the big-endian "a" is the bytes 00 61, and a plain literal
    // would end at that zero.
    EXPECT_EQ(WideToCodePage(u"a", 1, 1201, true), std::string("\xFE\xFF\0a", 4));
}

TEST(TextConversionTest, MaxEncodedLength) {
    struct Case {
        int32_t codePage;
        bool mark;
        int64_t bytes;
    };
    // For 10 units the bound is 10 bytes in 1252, 20 in 932 and 80 in UTF-8 or UTF-16. The flag
    // adds the size of the mark, 3 for 65001 and 2 for 1200, and nothing for 437.
    const Case cases[] = {{1252, false, 10},  {437, true, 10},   {932, false, 20},
                          {65001, false, 80}, {65001, true, 83}, {1200, true, 82},
                          {1201, false, 80},  {65000, true, 65}, {936, false, 80}};
    for (const Case& c : cases) {
        EXPECT_EQ(MaxEncodedLength(10, c.codePage, c.mark), c.bytes) << c.codePage;
    }
    // 2^32 units at 8 bytes each are 2^35, plus 3 for the mark. Arithmetic in 32 bits would lose
    // the whole product.
    EXPECT_EQ(MaxEncodedLength(size_t{1} << 32, 65001, true), (int64_t{1} << 35) + 3);
}

TEST(TextComparisonTest, AsciiCaseOnly) {
    EXPECT_TRUE(StringEqualsNoCase("Bad Inputs", "bAD iNPUTS"));
    EXPECT_FALSE(StringEqualsNoCase("abc", "abcd"));
    EXPECT_FALSE(StringEqualsNoCase("\xC3\xA9", "\xC3\x89"));  // é, É
    EXPECT_TRUE(WideEqualsNoCase(u"EnFr", u"enfr"));
    EXPECT_FALSE(WideEqualsNoCase(u"\u00E9", u"\u00C9"));
    EXPECT_FALSE(WideEqualsNoCase(u"en", u"en "));
    // The comparison runs past an embedded NUL: these texts differ only in the unit after it.
    EXPECT_FALSE(WideEqualsNoCase(std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3)));

    struct Case {
        std::u16string_view a, b;
        size_t n;
        bool equal;
    };
    // At most n units count. "ab" equals "AB" for n = 5 because both end together, but differs
    // from "abc" for n = 3, where only one of them has a third unit. With n = 0 any two texts are
    // equal.
    const Case cases[] = {
        {u"ABCx", u"abcy", 3, true}, {u"ABCx", u"abcy", 4, false}, {u"ab", u"AB", 5, true},
        {u"ab", u"abc", 3, false},   {u"ab", u"abc", 2, true},     {u"x", u"y", 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideEqualsNoCaseN(c.a, c.b, c.n), c.equal) << c.n;
        EXPECT_EQ(StringEqualsNoCaseN(WideToNarrowAcp(c.a), WideToNarrowAcp(c.b), c.n), c.equal);
    }
    EXPECT_TRUE(StartsWith("UDs_1", "UDs_"));
    EXPECT_FALSE(StartsWith("uds_1", "UDs_"));
    EXPECT_TRUE(StartsWithNoCase("uds_1", "UDs_"));
    // A text shorter than the prefix does not match, even when it agrees as far as it goes.
    EXPECT_FALSE(StartsWithNoCase("UD", "UDs_"));
    EXPECT_TRUE(IsUtf16CodePage(1201));
    EXPECT_FALSE(IsUtf16CodePage(65001));
}

TEST(WideToIntTest, DecimalPrefixSaturated) {
    struct Case {
        std::u16string_view text;
        int32_t value;
    };
    // Leading white space and one sign are accepted, and reading stops at the first other
    // character. The sign must touch the digits, so "- 5" gives 0. The smallest value is written
    // as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {u"", 0},
        {u"42", 42},
        {u" \t\n-17x", -17},
        {u"+8", 8},
        {u"abc", 0},
        {u"- 5", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"99999999999999999999", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-99999999999999999999", -2147483647 - 1},
        {u"\u0663", 0},  // only ASCII digits count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideToInt(c.text), c.value) << WideToNarrowAcp(c.text);
    }
}

TEST(WideToIntTest, ReadDecimalIntMovesPastTheNumber) {
    // Index 1 is the space before "12". The call skips it, reads indexes 2 and 3, and leaves the
    // position at 4, just past the last digit.
    size_t position = 1;
    int32_t value = 7;
    EXPECT_TRUE(ReadDecimalInt(u"x 12 y", position, value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(position, 4u);
    // From index 4 only a space and "y" remain. A failed read must leave both the position and the
    // value alone, so the skipped space is not reported as progress.
    EXPECT_FALSE(ReadDecimalInt(u"x 12 y", position, value));
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(value, 12);
}

}  // namespace
}  // namespace comserver
