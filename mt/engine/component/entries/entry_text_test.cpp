/*
 * Checks the conversions between the client's wide texts and the engine's 8-bit texts, and the
 * reading and writing of field numbers.
 */
#include "mt/engine/component/entries/entry_text.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantrel {
namespace {

std::string Bytes(const MTBase::CStrDyn& text) {
    // The length is passed along with the pointer so that bytes after an embedded NUL are kept, as
    // the three-byte "a\0b" row needs.
    return std::string(text.GetText(), text.GetLength());
}

TEST(EntryTextTest, WideTextsCrossAsWindows1252) {
    const struct {
        std::u16string wide;
        std::string narrow;
        std::u16string back;
    } cases[] = {
        {u"caf\u00E9", "caf\xE9", u"caf\u00E9"},
        {u"\u0153uvre \u20AC", "\x9Cuvre \x80", u"\u0153uvre \u20AC"},
        // Units the code page lacks become "." and keep their place.
        {u"a\u0100b\u012E.", "a.b..", u"a.b.."},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {u"", "", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.narrow);
        const MTBase::CStrDyn narrow = WStringToStrDyn(c.wide);
        EXPECT_EQ(c.narrow, Bytes(narrow));
        EXPECT_EQ(c.back, StrDynToWString(narrow));
    }
}

TEST(EntryTextTest, FieldNumbersDetectTheirBase) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0x00010000", 65536},
        {"65536", 65536},
        {"0X1f", 31},
        {"010", 8},
        {" -12abc", -12},
        {"+7", 7},
        {"019", 1},
        {"0x", 0},
        {"", 0},
        {"Noun", 0},
        {"0xFFFFFFFF", -1},
        {"4294967297", 1},
    };
    // "019" gives 1: the leading 0 selects base 8, and reading stops at the 9, which is no octal
    // digit. "4294967297" is 2^32 + 1 and wraps to 1, just as 0xFFFFFFFF wraps to -1.
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, ReadEntryNumber(c.text)) << c.text;
    }
    EXPECT_EQ("0x00010000", Bytes(FormatEntryNumber(0x10000)));
    EXPECT_EQ("0x000000ff", Bytes(FormatEntryNumber(255)));
    EXPECT_EQ("0xffffffff", Bytes(FormatEntryNumber(0xFFFFFFFF)));
}

}  // namespace
}  // namespace Vantrel
