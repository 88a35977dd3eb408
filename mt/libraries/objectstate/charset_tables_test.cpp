#include "mt/libraries/objectstate/charset_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

std::string Converted(const char* text, int from, int to) {
    CStrDyn s(text);
    s.ConvertCharset(from, to);
    return std::string(s.GetText(), s.GetLength());
}

TEST(ConvertCharset, Pairs) {
    const struct {
        const char* text;
        int from;
        int to;
        const char* expected;
    } cases[] = {
        {"\x80\x81\x84\xE1", 0, 1, "\xC7\xFC\xE4\xDF"},  // Ç ü ä ß
        {"\xC5\xCD\xB3\xBA\xDB", 0, 1, "+-\xA6\xA6#"},   // box drawing and a block
        {"\xE0\xE3", 0, 1, "ap"},                        // Greek look-alikes
        {"\xC7\xFC\xE4", 1, 0, "\x80\x81\x84"},
        {"\xC3\x80\xA9", 1, 0, "AE?"},   // Ã lacks in 437: its base letter
        {"\x80\x8E", 0, 2, "\x82\x80"},  // Ç Ä in Mac OS Roman
        {"\xB3", 0, 2, "|"},
        {"\x82\x80", 2, 0, "\x80\x8E"},
        {"\xBD", 2, 0, "\xEA"},  // omega, not the ohm sign
        {"\xEA", 0, 2, "\xBD"},
        {"plain ASCII", 0, 1, "plain ASCII"},
        {"\xE4\xC4", 1, 2, "\xE4\xC4"},  // left as the identity
        {"\xE4\xC4", 2, 1, "\xE4\xC4"},
        {"\xE4\xC4", 1, 1, "\xE4\xC4"},
        {"\xE4\xC4", 3, 0, "\xE4\xC4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Converted(c.text, c.from, c.to), c.expected) << c.from << "->" << c.to;
    }
}

// The accented letters, currency signs and punctuation of 0x80-0xAF in set
// 0 all exist in set 1 (except the peseta sign and the reversed not sign).
TEST(ConvertCharset, DosLettersRoundTripThroughWindows) {
    const uint8_t* there = DynCharTables::CharsetTable(0, 1);
    const uint8_t* back = DynCharTables::CharsetTable(1, 0);
    for (int c = 0; c < 0xB0; ++c) {
        if (c == 0x9E || c == 0xA9) continue;
        EXPECT_EQ(back[there[c]], c) << c;
    }
    EXPECT_EQ(DynCharTables::CharsetTable(2, 1), nullptr);
}

}  // namespace
}  // namespace MTBase
