/*
 * Checks the text helpers of entry_words.h with fixed inputs and exact expected outputs, without a
 * fixture or an engine. The cases concentrate on the edges: empty text, wrapping numbers, repeated
 * blanks, single-word phrases and zero ids.
 */
#include "comserver/program/dictionary_access/entry_words.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

TEST(EntryWordsTest, HexDigits) {
    struct Case {
        std::u16string text;
        int32_t value;
    };
    const Case cases[] = {
        {u"00010000", 65536},
        {u"ff", 255},
        {u"FF", 255},
        {u"1a", 26},
        {u"", 0},
        {u"7fffffff", 0x7FFFFFFF},
        {u"ffffffff", -1},
        {u"123456789", 0x23456789},  // nine digits wrap
    };
    // An empty text gives 0 because the loop adds nothing. Nine digits lose the top one:
    // 0x123456789 keeps only its low 32 bits, 0x23456789.
    for (const Case& c : cases) EXPECT_EQ(HexDigitsToInt(c.text), c.value);
    // Letters past "f" are still computed rather than refused: 122 - 87 and 90 - 55 both give 35.
    // IsHexDigits is the check that rejects them.
    EXPECT_EQ(HexDigitValue(u'z'), 35);
    EXPECT_EQ(HexDigitValue(u'Z'), 35);
    EXPECT_EQ(HexDigitValue(u'!'), -15);
    EXPECT_EQ(HexDigitValue(u'\u00E9'), -71);  // the low byte as a signed byte
    EXPECT_TRUE(IsHexDigits(u"1a"));
    EXPECT_TRUE(IsHexDigits(u"BED"));
    EXPECT_FALSE(IsHexDigits(u""));
    EXPECT_FALSE(IsHexDigits(u"1g"));
    EXPECT_FALSE(IsHexDigits(u"0x1a"));
}

TEST(EntryWordsTest, HeadWordMarks) {
    EXPECT_EQ(MarkHeadwordInPhrase(u"take off", u"take"), u"take* off");
    EXPECT_EQ(MarkHeadwordInPhrase(u"  take   it  take ", u"take"), u"take* it take*");
    EXPECT_EQ(MarkHeadwordInPhrase(u"take", u"take"), u"take");
    // No word of this phrase is empty, so an empty head word marks nothing.
    EXPECT_EQ(MarkHeadwordInPhrase(u"pomme de terre", u""), u"pomme de terre");
    EXPECT_EQ(StripAsterisks(u"*take* o*ff"), u"take off");

    struct Case {
        std::u16string text;
        std::u16string stripped;
        std::u16string head;
    };
    const Case cases[] = {
        {u"take* off", u"take off", u"take"},
        {u"a* b* c", u"a b c", u"b"},  // the last marked word
        {u"* off", u"* off", u""},     // a lone "*" marks nothing
        {u"word*", u"word*", u""},     // one word: unchanged
        {u" take*  off ", u"take off", u"take"},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that the cases expecting an empty head prove that the function
        // clears it.
        std::u16string head = u"stale";
        EXPECT_EQ(StripHeadMarker(c.text, &head), c.stripped);
        EXPECT_EQ(head, c.head);
    }
    EXPECT_EQ(GenderAttributeWord(u"Both"), u"BothGenders");
    EXPECT_EQ(GenderAttributeWord(u"Feminine"), u"Feminine");
}

TEST(EntryWordsTest, CodeTexts) {
    EXPECT_EQ(FormatDomainId(5), u"0x000005");
    EXPECT_EQ(FormatDomainId(26), u"0x00001a");
    EXPECT_EQ(FormatDomainId(0), u"00000000");
    // Six digits is a minimum: an eight-digit value is written whole.
    EXPECT_EQ(FormatDomainId(0x12345678), u"0x12345678");
    EXPECT_EQ(FormatPatternCode(26), u"0x0000001a");
    EXPECT_EQ(FormatPatternCode(0), u"0x00000000");
}

}  // namespace
}  // namespace comserver
