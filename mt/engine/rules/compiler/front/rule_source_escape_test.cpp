/*
 * Checks both directions of the escaping on fixed texts, including malformed and cut-off codes,
 * and then sends every byte from 1 to 255 through the two in turn.
 */
#include "mt/engine/rules/compiler/front/rule_source_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    // Takes the length explicitly, so the comparison does not depend on a terminator.
    return std::string(s.GetText(), s.GetLength());
}

CStrDyn Str(const std::string& s) {
    return CStrDyn(s.data(), static_cast<uint32_t>(s.size()));
}

TEST(RuleSourceEscapeTest, Escape) {
    EXPECT_EQ(Text(EscapeRuleSource(Str("caf\xE9"))), "caf~233");
    EXPECT_EQ(Text(EscapeRuleSource(Str("a~b"))), "a~126b");
    EXPECT_EQ(Text(EscapeRuleSource(Str("\x80\xFF"))), "~128~255");
    EXPECT_EQ(Text(EscapeRuleSource(Str(""))), "");
}

TEST(RuleSourceEscapeTest, Unescape) {
    struct Case {
        std::string in;
        std::string out;
    };
    // "~~~~" shows that a "~" in a digit's place is read as a plain code: 126 * 111 - 5328 = 8658,
    // and modulo 256 that is 210, or 0xD2.
    const Case cases[] = {
        {"caf~233", "caf\xE9"},
        {"~126", "~"},
        {"x~065y", "xAy"},
        {"~000", ""},    // byte 0 is dropped
        {"ab~", "ab0"},  // past the end counts as code 0: -5328 mod 256 is '0'
        {"~1", "T"},     // 100 * '1' - 5328 = -428, mod 256 84
        {"~~~~", "\xD2"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(UnescapeRuleText(Str(c.in))), c.out) << c.in;
}

TEST(RuleSourceEscapeTest, EveryByteRoundTrips) {
    std::string all;
    // The counter is an int because an 8-bit one would wrap at 255 and never end the loop.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    const CStrDyn escaped = EscapeRuleSource(Str(all));
    for (uint32_t i = 0; i < escaped.GetLength(); ++i)
        EXPECT_LE(static_cast<uint8_t>(escaped.GetText()[i]), 127u);
    EXPECT_EQ(Text(UnescapeRuleText(escaped)), all);
}

}  // namespace
}  // namespace MTBase
