/*
 * Checks the two ways of splitting, Next by fields and GetToken by runs, and the position they do
 * or do not share. Fields collects what Next yields until it returns false. The later tests call
 * Next directly, because they depend on where the position stands between calls.
 */
#include "mt/libraries/objectstate/str_tokenizer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace MTBase {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

std::vector<std::string> Fields(const CStrDyn& text, const CStrDyn& delimiters) {
    CStrTokenizer tokenizer;
    tokenizer.Start(text, delimiters);
    std::vector<std::string> fields;
    CStrDyn field;
    while (tokenizer.Next(field)) fields.push_back(Str(field));
    // The call that ended the loop must also have emptied the field, which still held the last
    // one.
    EXPECT_EQ(field.GetLength(), 0u);
    return fields;
}

TEST(StrTokenizerTest, NextGivesEmptyFieldsBetweenDelimiters) {
    using F = std::vector<std::string>;
    EXPECT_EQ(Fields("a,,b", ","), (F{"a", "", "b"}));
    // A delimiter at the end adds no empty field, while one at the start does, as the next case
    // shows.
    EXPECT_EQ(Fields("a,", ","), (F{"a"}));
    EXPECT_EQ(Fields(",a", ","), (F{"", "a"}));
    EXPECT_EQ(Fields("a;b c", "; "), (F{"a", "b", "c"}));
    EXPECT_EQ(Fields("", ","), F{});
    EXPECT_EQ(Fields("abc", ""), (F{"abc"}));
}

TEST(StrTokenizerTest, GetTokenCountsRunsOfNonDelimiters) {
    CStrTokenizer tokenizer;
    tokenizer.Start("  x  y ", " ");
    EXPECT_EQ(Str(tokenizer.GetToken(1)), "x");
    EXPECT_EQ(Str(tokenizer.GetToken(2)), "y");
    EXPECT_EQ(Str(tokenizer.GetToken(3)), "");
    // Runs count from 1, so 0 gives the same empty result as a number past the last run.
    EXPECT_EQ(Str(tokenizer.GetToken(0)), "");
}

TEST(StrTokenizerTest, CurrentDelimiterAndAssignPartsKeepsPosition) {
    CStrTokenizer tokenizer;
    tokenizer.Start("ab;cd,ef", ";,");
    CStrDyn field;
    // Takes "ab" and its ";", leaving the position at 3.
    tokenizer.Next(field);
    EXPECT_EQ(tokenizer.CurrentDelimiter(), ' ');  // the position is on "c"
    // Position 3 is kept and now falls on the second ";", so the next field starts and ends there,
    // empty.
    tokenizer.AssignParts("ab;;d", ";");
    EXPECT_EQ(tokenizer.CurrentDelimiter(), ';');
    EXPECT_TRUE(tokenizer.Next(field));
    EXPECT_EQ(Str(field), "");
}

TEST(StrTokenizerTest, PositionsBeyondSixteenBits) {
    // Longer than 65535, so a 16-bit position would wrap: 70000 would become 4464.
    std::string text(70000, 'x');
    text += ",tail";
    CStrTokenizer tokenizer;
    tokenizer.Start(text.c_str(), ",");
    CStrDyn field;
    ASSERT_TRUE(tokenizer.Next(field));
    EXPECT_EQ(field.GetLength(), 70000u);
    ASSERT_TRUE(tokenizer.Next(field));
    EXPECT_EQ(Str(field), "tail");
    EXPECT_FALSE(tokenizer.Next(field));
}

}  // namespace
}  // namespace MTBase
