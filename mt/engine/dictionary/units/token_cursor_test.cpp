#include "mt/engine/dictionary/units/token_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

CTokenCursor Make(const char* headword, const char* pattern, uint8_t pos = 1) {
    CTokenCursor cursor;
    cursor.Init(1000, headword, pos, 0, pattern, CTranslationSlot());
    return cursor;
}

// The head tokens, each with its repeat mark as a trailing '+'.
std::vector<std::string> Head(CTokenCursor& cursor) {
    std::vector<std::string> out;
    for (uint32_t k = 0; k < cursor.GetTokenCount(); ++k) {
        if (!cursor.NextTokenInRange()) break;
        out.push_back(Text(cursor.GetToken()) + (cursor.GetRepeatMark() != 0 ? "+" : ""));
    }
    return out;
}

using Tokens = std::vector<std::string>;

TEST(TokenCursorTest, PatternsAreNormalisedAndCounted) {
    CTokenCursor kick = Make("kick", "the bucket");
    EXPECT_EQ(Text(kick.GetPattern()), "kick:the bucket;");
    EXPECT_EQ(kick.IsInvalid(), 0);
    EXPECT_EQ(kick.GetTokenCount(), 1u);
    EXPECT_EQ(kick.GetTailCount(), 2u);
    EXPECT_EQ(Text(kick.GetTail()), "the bucket");
    EXPECT_EQ(Head(kick), (Tokens{"kick"}));

    CTokenCursor look = Make("look", "look (at) up:nachschlagen;");
    EXPECT_EQ(Head(look), (Tokens{"look", "up"}));
    EXPECT_EQ(look.GetTailCount(), 1u);

    CTokenCursor stand = Make("stand", "~ *:stehen");
    EXPECT_EQ(Head(stand), (Tokens{"stand", "+"}));

    CTokenCursor hyphens = Make("x", "well-to-do , \"quoted\":y");
    EXPECT_EQ(hyphens.GetHyphenCount(), 2u);
    EXPECT_EQ(Head(hyphens), (Tokens{"well-to-do", ",", "quoted"}));
}

// Counts hold any number of tokens: a long head is not counted modulo 256.
TEST(TokenCursorTest, LongPatternsAreCountedWhole) {
    std::string head;
    std::string tail;
    for (int i = 0; i < 300; ++i) {
        head += "w" + std::to_string(i) + (i % 2 == 0 ? "-x " : " ");
        tail += "t ";
    }
    CTokenCursor cursor = Make("w0", (head + ":" + tail).c_str());
    EXPECT_EQ(cursor.IsInvalid(), 0);
    EXPECT_EQ(cursor.GetTokenCount(), 300u);
    EXPECT_EQ(cursor.GetHyphenCount(), 150u);
    EXPECT_EQ(cursor.GetTailCount(), 300u);
    const Tokens tokens = Head(cursor);
    ASSERT_EQ(tokens.size(), 300u);
    EXPECT_EQ(tokens.back(), "w299");
}

TEST(TokenCursorTest, WordClassSets) {
    // A set after a word keeps the word with the repeat mark; a set alone
    // gives an empty token; numbers up to 8 are accepted.
    CTokenCursor ok = Make("x", "take{Noun} {Noun+Human} {2 Noun}:z");
    EXPECT_EQ(ok.IsInvalid(), 0);
    EXPECT_EQ(Head(ok), (Tokens{"take+", "+", "+"}));
    // The '<' set is for phrases only.
    EXPECT_EQ(Make("x", "a <Noun>:z", 11).IsInvalid(), 0);
    struct Case {
        const char* pattern;
        uint8_t pos;
    };
    for (const Case& c : {Case{"a <Noun>:z", 1}, Case{"a {9}:z", 1}, Case{"a {Blorp}:z", 1},
                          Case{"a {\"Quoted:z", 1}, Case{"a {Noun-x}:z", 1}}) {
        EXPECT_EQ(Make("x", c.pattern, c.pos).IsInvalid(), 1) << c.pattern;
    }
}

TEST(TokenCursorTest, VerbPartsStartWithTheRepeatMark) {
    // A verb's first head token may cover several words; other parts of
    // speech mark only wildcards and sets.
    for (const uint8_t pos : {uint8_t{3}, uint8_t{1}}) {
        const char* const verb = pos == 3 ? "+" : "";
        CTokenCursor give = Make("give", "give up:aufgeben", pos);
        EXPECT_EQ(Head(give), (Tokens{std::string("give") + verb, "up"}));

        // A set that ends on the separator steps over it: the head reads
        // past its end (the pattern is invalid) and the next token is the
        // tail's first, marked like the head's first.
        CTokenCursor take = Make("take", "take{2:over", pos);
        EXPECT_EQ(take.Reset(), 1);
        EXPECT_FALSE(take.NextTokenInRange());
        EXPECT_EQ(Text(take.GetToken()), "take");
        ASSERT_TRUE(take.NextToken());
        EXPECT_EQ(Text(take.GetToken()) + (take.GetRepeatMark() ? "+" : ""),
                  std::string("over") + verb);
        // Past the head end NextTokenInRange starts over at the head.
        take.Reset();
        take.NextToken();
        EXPECT_FALSE(take.NextTokenInRange());
        EXPECT_EQ(Text(take.GetToken()), "take");
    }
}

TEST(TokenCursorTest, ListsAreCopiedOnWrite) {
    CTokenCursorList list;
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetAt(3).GetTokenCount(), 0u);
    ASSERT_TRUE(list.Add(Make("kick", "the bucket")));
    CTokenCursorList copy = list;
    EXPECT_EQ(copy.GetRefCount(), 2);
    ASSERT_TRUE(copy.SetAt(2, Make("look", "look up:z")));
    EXPECT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Text(list.GetAt(0).GetHeadword()), "kick");
    // Past the end: the empty cursor, the list unchanged.
    EXPECT_EQ(Text(list.GetAt(5).GetHeadword()), "");
    EXPECT_EQ(list.GetCount(), 1u);
}

}  // namespace
}  // namespace MTBase
