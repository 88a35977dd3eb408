/*
 * Checks headword comparison and the search for neighbouring headwords on entries built in memory,
 * with no table behind them.
 */
#include "mt/engine/dictionary/entries/line_words.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/dictionary/wordinfo/word_info.h"

namespace MTBase {

namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Lines differ only in their headword, so a result can come from nothing else.
MTBase::CDictionaryDataFull Entry(int32_t language, std::initializer_list<const char*> words) {
    MTBase::CDictionaryDataFull data(1, language, 1000);
    for (const char* w : words) {
        data.AddLine(MTBase::CDictLineFull(w, 1, 0, MTBase::CInflectionMap(),
                                           MTBase::CDictAttrSet(), "t", "", ""));
    }
    return data;
}

TEST(LineWordsTest, DictWordCompareOrdersAsModeZeroWithSharpSDoubled) {
    EXPECT_EQ(DictWordCompare("Haus", "Haus"), 0);
    EXPECT_EQ(DictWordCompare("Haus", "Hausen"), -1);
    EXPECT_EQ(DictWordCompare("Zug", "Haus"), 1);
    // Swapping the arguments must flip the sign. With the next line ruling out 0, this pins a
    // strict order without saying which spelling ranks first.
    EXPECT_EQ(-DictWordCompare("Bank", "bank"), DictWordCompare("bank", "Bank"));
    EXPECT_NE(DictWordCompare("Bank", "bank"), 0);
    // A doubled sharp s makes the word longer than its neighbour.
    EXPECT_EQ(DictWordCompare("Ma\xDF", "Masx"), DictWordCompare("Ma\xDF\xDF", "Masx"));
}

TEST(LineWordsTest, NextAndPrevLineWordWithinAndAcrossKeys) {
    const auto data = Entry(1000, {"Bank", "bank", "banks", "apple"});
    // Both spellings have the key BANK, so DictWordCompare alone decides between them; asking it
    // here keeps the checks valid for either ranking. By key the order is APPLE, BANK, BANK,
    // BANKS.
    const bool upperFirst = DictWordCompare("Bank", "bank") < 0;
    const char* low = upperFirst ? "Bank" : "bank";
    const char* high = upperFirst ? "bank" : "Bank";
    EXPECT_EQ(Str(NextLineWord(low, data)), high);
    EXPECT_EQ(Str(NextLineWord(high, data)), "banks");
    EXPECT_EQ(Str(NextLineWord("banks", data)), "");
    EXPECT_EQ(Str(PrevLineWord(high, data)), low);
    EXPECT_EQ(Str(PrevLineWord(low, data)), "apple");
    EXPECT_EQ(Str(PrevLineWord("apple", data)), "");
    // Keys are folded: an accented headword sorts with its plain key.
    EXPECT_EQ(Str(NextLineWord("ap", Entry(1001, {"\xE1rbol", "apple"}))), "apple");
    // The literal is split because the e would otherwise be read as a further hex digit of the
    // escape.
    EXPECT_EQ(Str(DictionaryKey(1002,
                                "Stra\xDF"
                                "e")),
              "STRASSE");
}

}  // namespace

}  // namespace MTBase
