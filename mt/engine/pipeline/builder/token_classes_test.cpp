/*
 * Checks the byte classes against an independent list of ranges, then the token kinds and the
 * amount test against tables of examples. The range test also classifies each byte as a
 * one-character token, which ties the class table to ClassifyTokenText. Changing a byte's class
 * means changing both the table and the ranges here.
 */
#include "mt/engine/pipeline/builder/token_classes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MTBase::CStrDyn;

// The character classes as ranges, first to last byte.
struct ClassRange {
    // Both ends are inclusive. They are int so that the loop over a range ending at 0xFF can step
    // to 256 and stop, where a byte would wrap to 0.
    int first, last;
    uint8_t cls;
};
constexpr ClassRange kRanges[] = {
    {0x00, 0x00, 5}, {0x01, 0x08, 4}, {0x09, 0x09, 8}, {0x0A, 0x1F, 4},  {0x20, 0x20, 7},
    {0x21, 0x23, 3}, {0x24, 0x24, 1}, {0x25, 0x2C, 3}, {0x2D, 0x2D, 10}, {0x2E, 0x2F, 3},
    {0x30, 0x39, 2}, {0x3A, 0x40, 3}, {0x41, 0x5A, 1}, {0x5B, 0x5E, 3},  {0x5F, 0x5F, 1},
    {0x60, 0x60, 3}, {0x61, 0x7A, 1}, {0x7B, 0x7F, 3}, {0x80, 0x81, 1},  {0x82, 0x82, 3},
    {0x83, 0x83, 1}, {0x84, 0x85, 3}, {0x86, 0x8A, 1}, {0x8B, 0x8B, 3},  {0x8C, 0x90, 1},
    {0x91, 0x94, 3}, {0x95, 0x95, 1}, {0x96, 0x97, 3}, {0x98, 0x9A, 1},  {0x9B, 0x9B, 3},
    {0x9C, 0xA0, 1}, {0xA1, 0xA1, 3}, {0xA2, 0xAA, 1}, {0xAB, 0xAB, 3},  {0xAC, 0xB3, 1},
    {0xB4, 0xB4, 3}, {0xB5, 0xBA, 1}, {0xBB, 0xBB, 3}, {0xBC, 0xBE, 1},  {0xBF, 0xBF, 3},
    {0xC0, 0xFF, 1},
};

TEST(TokenClassesTest, EveryByteHasItsClass) {
    int next = 0;
    for (const ClassRange& range : kRanges) {
        // Each range must start right after the one before it, so a gap or an overlap in the list
        // stops the test.
        ASSERT_EQ(range.first, next);
        for (int b = range.first; b <= range.last; ++b) {
            EXPECT_EQ(GetTokenCharClass(static_cast<uint8_t>(b)), range.cls) << std::hex << b;
            // A lone character is a word unless it is a digit or a mark.
            const int32_t kind = range.cls == 2                      ? kTokenNumber
                                 : range.cls == 3 || range.cls == 10 ? kTokenPunct
                                                                     : kTokenWord;
            EXPECT_EQ(ClassifyTokenText(CStrDyn(static_cast<char>(b))), kind) << std::hex << b;
        }
        next = range.last + 1;
    }
    // Together with the check on each start, ending at 256 proves that no byte was left out.
    EXPECT_EQ(next, 256);
}

TEST(TokenClassesTest, TokenKinds) {
    const struct {
        // Most rows convert from a literal, but the one with a NUL inside passes its length: the
        // letter after the NUL must still be seen, and stopping at the NUL would give a number.
        CStrDyn text;
        int32_t kind;
    } cases[] = {
        {"$25", kTokenWord},
        {"US$25", kTokenWord},
        {"3/4", kTokenNumber},
        {"-12", kTokenNumber},
        {"--", kTokenPunct},
        {"", kTokenWord},
        {" \t", kTokenWord},
        {"\x85", kTokenPunct},
        {"12\xE9", kTokenWord},
        {"\"-", kTokenPunct},
        {CStrDyn("1\0a", 3), kTokenWord},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyTokenText(c.text), c.kind) << c.text.GetText();
    }
}

TEST(TokenClassesTest, Amounts) {
    // Forty nines exceed any 64-bit integer, and 4294967296 is 2 to the 32nd, which would wrap to
    // 0 in a 32-bit sum; both must still count as amounts. The string is named because the table
    // keeps only a pointer into it.
    const std::string forty(40, '9');
    const struct {
        // Two rows split their literal after a hex escape, since the escape would otherwise take
        // the following digit as part of itself.
        const char* text;
        bool amount;
    } cases[] = {
        {"US$1 000", true},
        {"$1.50", true},
        {"$0.50", false},
        {"5th", true},
        {"CAN$-3", true},
        {"AUS$+7", true},
        {"us$5", false},
        {"$", false},
        {"", false},
        {nullptr, false},
        {forty.c_str(), true},
        {"4294967296", true},
        {"-0", false},
        {"0\xA0"
         "1",
         true},
        {"$\x01"
         "2",
         true},
        {"1a", true},
        {"a1", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseAmount(c.text), c.amount) << (c.text != nullptr ? c.text : "(null)");
    }
}

}  // namespace
