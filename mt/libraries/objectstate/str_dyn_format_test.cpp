/*
 * Checks the number formatting, the number parsing and the tagged chunks of counted strings. The
 * parsing and chunk tests run tables of inputs with their expected results, and the chunk test
 * then builds a chain with AppendTagged and reads it back from the front. Results are compared as
 * std::string built from pointer and length, so a wrong length shows up as well as wrong
 * characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

std::string S(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(StrDynFormat, NumberConstructors) {
    EXPECT_EQ(S(CStrDyn::ConstructFromShort(-5, 4, 0, '0')), "00-5");
    EXPECT_EQ(S(CStrDyn::ConstructFromShort(255, 4, 1, '0')), "00FF");
    EXPECT_EQ(S(CStrDyn::ConstructFromShort(255, 0, 2, ' ')), "ff");
    EXPECT_EQ(S(CStrDyn::ConstructFromShort(-1, 0, 1, ' ')), "FFFFFFFF");
    EXPECT_EQ(S(CStrDyn::ConstructFromUShort(65535)), "65535");
    EXPECT_EQ(S(CStrDyn::ConstructFromLong(INT32_MIN)), "-2147483648");
    EXPECT_EQ(S(CStrDyn::ConstructFromLong(42, 5)), "   42");
    EXPECT_EQ(S(CStrDyn::ConstructFromLong(123456, 3)), "123456");
    EXPECT_EQ(S(CStrDyn::ConstructFromULong(0xDEADBEEF, 0, 1)), "DEADBEEF");
    EXPECT_EQ(S(CStrDyn::ConstructFromULong(0)), "0");
}

TEST(StrDynFormat, ToIntAndGetInt) {
    // The literal with \xA0 is split because a hex escape takes in every hex digit after it, and
    // the "9" would become part of it.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"", 0},
                 {"42", 42},
                 {"-1 2", -12},
                 {"12a3", 12},
                 {"+7", 7},
                 {"\xA0"
                  "9\xE9"
                  "1",
                  91},
                 {"--3", 0},
                 {"4294967297", 1}};
    for (const auto& c : cases) EXPECT_EQ(CStrDyn(c.text).ToInt(), c.value) << c.text;

    // Starting from 9 makes it visible that a refused call still clears the output to 0.
    int32_t out = 9;
    EXPECT_TRUE(CStrDyn("12").GetInt(out, 0));
    EXPECT_EQ(out, 12);
    EXPECT_FALSE(CStrDyn("12").GetInt(out, 1));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(CStrDyn("0").GetInt(out, 0));
    EXPECT_FALSE(CStrDyn().GetInt(out, 0));
}

TEST(StrDynFormat, TaggedText) {
    const struct {
        const char* text;
        bool tagged;
        const char* taken;
        const char* rest;
    } cases[] = {
        {"~3#abcdef", true, "abc", "def"}, {"~10#ab", true, "ab", ""},
        {"~x#ab", false, "", "~x#ab"},     {"~3abc", false, "", "~3abc"},
        {"~#abc", false, "", "~#abc"},     {"~0#", true, "", ""},
        {"~99999999999#a", true, "a", ""},
    };
    for (const auto& c : cases) {
        CStrDyn s(c.text);
        // HasTagged is asked first because TakeTagged removes the chunk from the string.
        EXPECT_EQ(s.HasTagged(), c.tagged) << c.text;
        EXPECT_EQ(S(s.TakeTagged()), c.taken) << c.text;
        EXPECT_EQ(S(s), c.rest) << c.text;
    }

    CStrDyn chain;
    chain.AppendTagged("first");
    // An empty text still makes a chunk, "~0#". Taking it returns "", the same as when there is no
    // chunk, so HasTagged is what tells the two apart.
    chain.AppendTagged("");
    chain.AppendTagged(CStrDyn('z', 12));
    EXPECT_EQ(S(chain), "~5#first~0#~12#zzzzzzzzzzzz");
    EXPECT_EQ(S(chain.TakeTagged()), "first");
    EXPECT_EQ(S(chain.TakeTagged()), "");
    EXPECT_EQ(S(chain.TakeTagged()), std::string(12, 'z'));
    EXPECT_FALSE(chain.HasTagged());
}

}  // namespace
}  // namespace MTBase
