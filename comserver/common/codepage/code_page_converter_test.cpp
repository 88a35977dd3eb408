#include "comserver/common/codepage/code_page_converter.h"
#include "comserver/common/codepage/system_code_page_converter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace comserver {
namespace {

using namespace std::string_literals;

std::u16string ToWide(const CodePageConverter& converter, const std::string& bytes) {
    std::u16string units(bytes.size() + 5, u'\0');
    const int32_t count = converter.ToWide(bytes.data(), static_cast<int32_t>(bytes.size()),
                                           units.data(), static_cast<int32_t>(units.size()));
    units.resize(count);
    return units;
}

std::string FromWide(const CodePageConverter& converter, const std::u16string& units) {
    const auto count = static_cast<int32_t>(units.size());
    std::string bytes(converter.OutputSize(units.data(), count), '\0');
    bytes.resize(
        converter.FromWide(units.data(), count, bytes.data(), static_cast<int32_t>(bytes.size())));
    return bytes;
}

struct ToWideCase {
    int32_t codePage;
    bool byteOrderMark;
    std::string bytes;
    std::u16string expected;
};

TEST(CodePageConverter, ToWide) {
    const ToWideCase cases[] = {
        // A mark is skipped only when it names the converter's page.
        {1200, true, "\xFF\xFE\x41\x00"s, u"A"},
        {1252, true, "\xFF\xFE\x41\x00"s, u"\u00FF\u00FE\x41\0"s},
        {1200, false, "\xFF\xFE\x41\x00"s, u"\uFEFFA"},
        {1201, true, "\xFE\xFF\x00\x41\xD8\x3D"s, u"A\xD83D"},
        {1200, false, "\x41\x00\x42"s, u"A"},  // an odd last byte is dropped
        {65001, true, "\xEF\xBB\xBF\x41", u"A"},
        {65000, true, "\x2B\x2F\x76\x38\x2D\x41", u"A"},
        // Tables: every byte has a value.
        {1252, false, "\x80\x81\xE9", u"\u20AC\u0081\u00E9"},
        {2, false, "\xBD\xDB\x80", u"\u2126\u20AC\u00C4"},
        {437, false, "\x01\x82\xFF", u"\u0001\u00E9\u00A0"},
        {1253, false, "\xAA\xD9", u"\uF8F9\u03A9"},
        {1255, false, "\xCA\xDF\xE0", u"\u05BA\uF893\u05D0"},
        // The lenient UTF-8 decoder.
        {65001, false, "\xC3\xA9", u"\u00E9"},
        {65001, false, "\xF0\x9F\x98\x80", u"\U0001F600"},
        {65001, false, "\xA9", u"\u00A9"},  // a lone trailing byte is its value
        {65001, false, "\x41\xC3", u"A"},   // a cut-off sequence ends the text
        {65001, false, "\x41\xF0\x9F\x98", u"A"},
        {65001, false, "\xED\xA0\xBD", u"\xD83D"},      // encoded surrogates pass through
        {65001, false, "\xC0\x80", u"\0"s},             // over-long
        {65001, false, "\xC0\x41z", u"\uFFFDz"},        // wraps above U+10FFFF
        {65001, false, "\xF4\x90\x80\x80", u"\uFFFD"},  // U+110000
        // The system conversion, which goes on after bytes it cannot decode.
        {932, false, "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
        {932, false, "A\x81 B", u"A\uFFFD B"},
        {932, false, "A\x93", u"A\uFFFD"},
        {936, false,
         "A\xFF"
         "B\xD6",
         u"A\uFFFDB\uFFFD"},
        {50220, false, "\x1B\x24\x42\x46\x7C\x1B\x28\x42!", u"\u65E5!"},
        {1258, false,
         "A\x8A"
         "B",
         u"A\uFFFDB"},               // the held-back letter comes first
        {12345, false, "abc", u""},  // no conversion
    };
    for (const ToWideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << " mark " << c.byteOrderMark
                                        << " bytes " << testing::PrintToString(c.bytes));
        EXPECT_EQ(ToWide(CodePageConverter(c.codePage, c.byteOrderMark), c.bytes), c.expected);
    }
}

struct FromWideCase {
    int32_t codePage;
    bool byteOrderMark;
    std::u16string units;
    std::string expected;
};

TEST(CodePageConverter, SystemConversionKeepsHeldBackLettersInPlace) {
    // The decoders of these pages hold a letter back for the marks that may
    // follow; an undecodable byte after it must not overtake it.
    for (const int32_t codePage : {1255, 1258}) {
        char16_t out[8] = {};
        const int32_t count = SystemCodePageConverter(codePage).ToWide(
            "A\x8A"
            "B",
            3, out, 8);
        EXPECT_EQ(std::u16string(out, static_cast<size_t>(count)), u"A\uFFFDB") << codePage;
        // With room for the letter only, the replacement is left out.
        EXPECT_EQ(SystemCodePageConverter(codePage).ToWide("A\x8A", 2, out, 1), 1) << codePage;
        EXPECT_EQ(out[0], u'A');
    }
}

TEST(CodePageConverter, FromWide) {
    const FromWideCase cases[] = {
        {1252, false, u"\u20AC\u4E00\u0081\u00E9", "\x80?\x81\xE9"},
        {2, false, u"\u2126\u03A9", "\xBD?"},
        // 1253 to 1256 go through the system conversion, which lacks the
        // values the tables give unassigned bytes.
        {1253, false, u"\u03A9\u0081\uF8F9", "\xD9??"},
        {1255, false, u"\u05D0\u05BA", "\xE0?"},
        {65001, false, u"\u00E9", "\xC3\xA9"},
        {65001, false, u"\U0001F600", "\xF0\x9F\x98\x80"},
        {65001, false, u"\xD83D", "\xED\xA0\xBD"},  // an unpaired surrogate as its own value
        {65001, false, u"\xDE00\xD83D!", "\xED\xB8\x80\xED\xA0\xBD!"},
        {65001, true, u"A", "\xEF\xBB\xBF\x41"},
        {1200, true, u"AB", "\xFF\xFE\x41\x00\x42\x00"s},
        {1200, false, u"A", "\x41\x00"s},
        {1201, true, u"A\xD83D", "\xFE\xFF\x00\x41\xD8\x3D"s},
        {65000, true, u"A", "\x2B\x2F\x76\x38\x2D\x41"},
        {65000, false, u"A\u00E9", "A+AOk-"},
        {932, false, u"\u65E5\u00E9", "\x93\xFA?"},
        {936, false, u"\U0001F600!", "?!"},
        {50220, false, u"A\u65E5", "A\x1B\x24\x42\x46\x7C\x1B\x28\x42"},
        {1251, false, u"\xD800", "?"},  // a lone surrogate
        {12345, false, u"abc", ""},
    };
    for (const FromWideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << " mark " << c.byteOrderMark
                                        << " units " << testing::PrintToString(c.units));
        EXPECT_EQ(FromWide(CodePageConverter(c.codePage, c.byteOrderMark), c.units), c.expected);
    }
}

TEST(CodePageConverter, RoundTripsSamples) {
    const struct {
        int32_t codePage;
        std::u16string text;
        std::string bytes;
    } samples[] = {
        {932, u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 (\uFF71)",
         "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67 (\xB1)"},
        {936, u"\u4E2D\u6587\u6587\u672C, 2024", "\xD6\xD0\xCE\xC4\xCE\xC4\xB1\xBE, 2024"},
        {1251, u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440!",
         "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!"},
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.codePage);
        const CodePageConverter converter(sample.codePage);
        EXPECT_EQ(ToWide(converter, sample.bytes), sample.text);
        EXPECT_EQ(FromWide(converter, sample.text), sample.bytes);
    }
}

TEST(CodePageConverter, OutputSize) {
    const struct {
        int32_t codePage;
        bool byteOrderMark;
        int64_t expected;  // for 10 units
    } cases[] = {
        {2, false, 10},    {437, false, 10},   {850, true, 10},    {1252, false, 10},
        {932, false, 20},  {65000, false, 60}, {65000, true, 65},  {1200, false, 80},
        {1200, true, 82},  {1201, true, 82},   {65001, false, 80}, {65001, true, 83},
        {1253, false, 80}, {936, true, 80},    {50220, false, 80},
    };
    const std::u16string units(10, u'x');
    for (const auto& c : cases) {
        EXPECT_EQ(CodePageConverter(c.codePage, c.byteOrderMark).OutputSize(units.data(), 10),
                  c.expected)
            << c.codePage << " mark " << c.byteOrderMark;
    }
}

TEST(CodePageConverter, DetectByteOrderMark) {
    const struct {
        std::string bytes;
        int32_t codePage;
        int32_t length;
    } cases[] = {
        {"\xFF\xFE", 1200, 2},
        {"\xFF\xFE\x00\x00"s, 1200, 2},  // tested before anything longer
        {"\xFE\xFF\x41", 1201, 2},
        {"\xEF\xBB\xBF", 65001, 3},
        {"\x2B\x2F\x76\x38\x2D\x41", 65000, 5},
        {"\xEF\xBB", kAnsiCodePage, 0},
        {"\x2B\x2F\x76\x38", kAnsiCodePage, 0},
        {"\xFF", kAnsiCodePage, 0},
        {"", kAnsiCodePage, 0},
    };
    for (const auto& c : cases) {
        const ByteOrderMark mark =
            DetectByteOrderMark(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(mark.codePage, c.codePage) << testing::PrintToString(c.bytes);
        EXPECT_EQ(mark.length, c.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(mark.confidence, c.length > 0 ? 100 : 0) << testing::PrintToString(c.bytes);
    }
}

// Every room from 0 to what the whole text needs, in buffers of exactly
// that size, so that AddressSanitizer sees any write past the room. Towards
// UTF-16 every conversion gives a prefix of the whole result; from UTF-16
// the output reads back as a prefix of the text, and is the prefix of the
// whole output for the stateless pages, and ends in the initial state for
// the pages that shift.
TEST(CodePageConverter, NeverWritesPastTheRoom) {
    const struct {
        int32_t codePage;
        bool byteOrderMark;
        std::u16string text;  // as the page holds it
        bool stateless;
    } pages[] = {
        {1252, false, u"caf\u00E9 \u20AC", true},
        {1253, false, u"\u0391\u03B8\u03AE\u03BD\u03B1", true},
        {1200, false, u"ab\U0001F600", true},
        {1200, true, u"ab\U0001F600", true},
        {1201, true, u"ab\U0001F600", true},
        {65001, false, u"a\u00E9\u20AC\U0001F600z", true},
        {65001, true, u"a\u00E9\u20AC\U0001F600z", true},
        {932, false, u"A\u65E5\u672C\uFF71z", true},
        {936, false, u"A\u4E2D\u6587z", true},
        {65000, false, u"a+\u00E9\u65E5 b", false},
        {65000, true, u"a+\u00E9\u65E5 b", false},
        {50220, false, u"A\u65E5\u672CB\u8A9E", false},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(testing::Message()
                     << "code page " << page.codePage << " mark " << page.byteOrderMark);
        const CodePageConverter converter(page.codePage, page.byteOrderMark);
        const std::string whole = FromWide(converter, page.text);
        ASSERT_EQ(ToWide(converter, whole), page.text);
        const auto count = static_cast<int32_t>(page.text.size());
        for (int32_t room = 0; room <= static_cast<int32_t>(whole.size()); ++room) {
            SCOPED_TRACE(room);
            auto bytes = std::make_unique<char[]>(room);
            const int32_t written = converter.FromWide(page.text.data(), count, bytes.get(), room);
            ASSERT_LE(written, room);
            const std::string part(bytes.get(), written);
            const std::u16string back = ToWide(converter, part);
            EXPECT_EQ(back, page.text.substr(0, back.size()));
            if (page.stateless) {
                EXPECT_EQ(part, whole.substr(0, written));
            } else {  // ends in the initial state: what follows reads as itself
                EXPECT_EQ(ToWide(converter, part + "z"), back + u"z");
            }
        }
        for (int32_t room = 0; room <= count; ++room) {
            SCOPED_TRACE(room);
            auto units = std::make_unique<char16_t[]>(room);
            const int32_t written = converter.ToWide(
                whole.data(), static_cast<int32_t>(whole.size()), units.get(), room);
            ASSERT_LE(written, room);
            EXPECT_EQ(std::u16string(units.get(), written), page.text.substr(0, written));
        }
    }
}

TEST(CodePageConverter, NegativeCountsConvertNothing) {
    char16_t units[4] = {};
    char bytes[4] = {};
    for (const int32_t page : {1252, 1200, 65001, 932}) {
        const CodePageConverter converter(page, true);
        EXPECT_EQ(converter.ToWide("ab", -1, units, 4), 0) << page;
        EXPECT_EQ(converter.ToWide("ab", 2, units, -1), 0) << page;
        EXPECT_EQ(converter.FromWide(u"ab", 2, bytes, -1), 0) << page;
        EXPECT_EQ(converter.OutputSize(u"", -3), page == 1200 ? 2 : page == 65001 ? 3 : 0) << page;
    }
}

}  // namespace
}  // namespace comserver
