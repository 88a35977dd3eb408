/*
 * Runs the matcher on a small table compiled from text and checks which record wins for a word.
 * The fixture writes the table for a language, loads it and lets the matcher borrow it, so a test
 * calls Load before it classifies. The cases cover endings, gender markers, whole words, shapes,
 * damaged records and the filling of dictionary lines; a last test works without a table.
 */
#include "mt/engine/morphology/lexicon/attr_pattern_matcher.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

using testing::MorphFixture;

// Each record has its own code, so the code returned tells which record matched. The zz and qq
// records are there for the damage test.
const char kPatterns[] = R"(
pos 0 base 0
code 1
pattern -@v@cs pos 1 code 5 length 3
pattern F:-a pos 1 code 6 length 1
pattern !mano pos 1 code 7 length 4
pattern -o pos 1 code 8 length 1
pattern >1 pos 3 code 9 length 1
pattern >2S pos 4 code 10 length 1
pattern -zz pos 1 code 11 length 2
pattern -qq pos 1 code 12 length 2
pattern !@c@vz pos 1 code 13 length 3
)";

class AttrPatternMatcherTest : public ::testing::Test {
  protected:
    // Replacing table_ frees the body loaded before, so the matcher must borrow again on each
    // call. Tests may then switch language within one loop.
    CMorphTableRep& Load(int32_t language, std::string bytes = MorphFixture::Compile(kPatterns)) {
        fixture_.WriteTable(language, bytes);
        table_ = fixture_.Load(language);
        EXPECT_EQ(table_->GetStatus(), 0);
        matcher_.BorrowTable(table_.get());
        return *table_;
    }
    uint8_t Classify(const char* word, uint8_t pos, uint32_t attrs = 0) {
        return matcher_.ClassifyWord(word, pos, CDictAttrSet::ConstructFromBits(attrs));
    }

    MorphFixture fixture_;
    std::unique_ptr<CMorphTableRep> table_;
    CAttrPatternMatcher matcher_;
};

// The word cases go through ClassifyWord and its choice of record, while the direct calls below
// give MatchEndingPattern endings that ClassifyWord would not cut that way.
TEST_F(AttrPatternMatcherTest, EndingsMarkersAndWholeWords) {
    Load(1001);
    struct Case {
        const char* word;
        uint32_t attrs;
        uint8_t code;
    } const cases[] = {
        {"plans", 0, 5},   // a vowel, a consonant, s
        {"gas", 0, 0xFF},  // g is no vowel
        {"casa", kAttrFeminine, 6},
        {"casa", kAttrMasculine, 0xFF},
        {"mano", 0, 7},       // the whole word, before the shorter -o
        {"hermano", 0, 8},    // not the whole word: only -o fits
        {"\xE1ns", 0xFF, 5},  // an accented vowel is a vowel
        {"paz", 0, 13},       // a whole word of letter classes
        {"capaz", 0, 0xFF},   // longer than the whole-word pattern
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Classify(c.word, 1, c.attrs), c.code) << c.word;
    }
    EXPECT_EQ(Classify("plans", 4), 0xFF);  // another part of speech
    EXPECT_TRUE(CAttrPatternMatcher::MatchEndingPattern("ans", "=@v@cs"));
    // The pattern covers three characters, pla, and already fails at p, which is no vowel. The
    // method does not look for the pattern's place in a longer text.
    EXPECT_FALSE(CAttrPatternMatcher::MatchEndingPattern("plans", "-@v@cs"));  // unexamined rest
    EXPECT_FALSE(CAttrPatternMatcher::MatchEndingPattern("ans", ""));
    EXPECT_FALSE(CAttrPatternMatcher::MatchEndingPattern("ans", "ans"));
    EXPECT_TRUE(CAttrPatternMatcher::MatchEndingPattern("gas", "!@c@vs"));
    EXPECT_FALSE(CAttrPatternMatcher::MatchEndingPattern("as", "!@c@vs"));  // the pattern goes on
    EXPECT_FALSE(CAttrPatternMatcher::MatchEndingPattern("mas", "!mes"));
}

TEST_F(AttrPatternMatcherTest, WordShapesPerLanguageAndVowelClosings) {
    // "CVK" is English only; the other languages have five-letter shapes.
    struct Case {
        int32_t language;
        const char* word;
        uint8_t code;
    } const cases[] = {
        {1000, "hot", 9},    {1000, "how", 0xFF}, {1000, "tamal", 0xFF},
        {1001, "hot", 0xFF}, {1001, "tamal", 9},  {1003, "ardor", 9},
    };
    for (const Case& c : cases) {
        Load(c.language);
        EXPECT_EQ(Classify(c.word, 3), c.code) << c.language << " " << c.word;
    }
    // The table of the last case is still loaded here; counting vowel closings does not depend on
    // the language.
    EXPECT_EQ(Classify("paper", 4), 10);  // two closings: ap, er
    EXPECT_EQ(Classify("pap", 4), 0xFF);
}

TEST_F(AttrPatternMatcherTest, DamagedRecordsMatchNothing) {
    std::string bytes = MorphFixture::Compile(kPatterns);
    // The text length byte stands directly before the text, so the position found is the start of
    // the record.
    const size_t zz = bytes.find(std::string("\x03-zz", 4));
    const size_t qq = bytes.find(std::string("\x03-qq", 4));
    ASSERT_NE(zz, std::string::npos);
    ASSERT_NE(qq, std::string::npos);
    bytes[zz] = 12;       // text length past 11
    // Byte 14 of a record is its ending length.
    bytes[qq + 14] = 14;  // ending length past 13
    Load(1001, bytes);
    // No other record fits azz or aqq, so 0xFF shows that the damaged ones were passed over. The
    // result for plans shows that the intact records still work.
    EXPECT_EQ(Classify("azz", 1), 0xFF);
    EXPECT_EQ(Classify("aqq", 1), 0xFF);
    EXPECT_EQ(Classify("plans", 1), 5);
}

TEST_F(AttrPatternMatcherTest, FillNounAttributesGuessesGendersAndCodes) {
    struct Line {
        const char* word;
        uint8_t pos;
        uint8_t code;
        uint32_t attrs;
        uint32_t wantAttrs;
        uint8_t wantCode;
    };
    struct Case {
        int32_t language;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        // Each noun on its own: a line takes a code the line before it has,
        // even the 0xFF of no fitting record.
        {1001,
         {{"ciudad", 1, 0, 0, kAttrFeminine, 0xFF}, {"libro", 1, 0, 0, kAttrMasculine, 0xFF}}},
        {1001, {{"libro", 1, 0, 0, kAttrMasculine, 8}}},
        {1001, {{"casa", 1, 0, 0, kAttrFeminine, 6}}},  // the guessed gender is used
        {1001,
         {{"leche", 1, 0, kAttrMasculineDefault, kAttrMasculineDefault | kAttrMasculine, 0xFF},
          {"cosa", 4, 7, 0, 0, 7},
          {"rosa", 4, 0, 0, 0, 7}}},  // code 7 of the line before, untested
        {1003, {{"ville", 1, 3, 0, kAttrMasculine, 3}}},
        {1000, {{"house", 1, 3, 0, 0, 3}}},
    };
    for (const Case& c : cases) {
        Load(c.language);
        CLexiconData data(c.language, 1000);
        for (const Line& l : c.lines) {
            data.AddLine(CDictLine(l.word, l.pos, l.code, CInflectionMap(),
                                   CDictAttrSet::ConstructFromBits(l.attrs), "", "", ""));
        }
        // The expected values depend on line order, since a line may take its code from the one
        // before; each case therefore gets a data set of its own.
        EXPECT_TRUE(matcher_.FillNounAttributes(data));
        for (uint32_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(c.lines[i].word);
            EXPECT_EQ(data.GetLineAttrSet(i).GetBits32(), c.lines[i].wantAttrs);
            EXPECT_EQ(data.GetLineMorphCode(i), c.lines[i].wantCode);
        }
    }
}

TEST(AttrPatternMatcherNoTableTest, EveryWordIsUnclassified) {
    CAttrPatternMatcher matcher;
    // An empty table handle has no body, so the matcher gets no records and the language 999.
    matcher.SetMorphTable(CMorphTable());
    EXPECT_EQ(matcher.GetRecordCount(), 0u);
    EXPECT_EQ(matcher.ClassifyWord("plans", 1, CDictAttrSet()), 0xFF);
    CLexiconData data(1001, 1000);
    data.AddLine(CDictLine("libro", 1, 0, CInflectionMap(), CDictAttrSet(), "", "", ""));
    matcher.FillNounAttributes(data);
    // The line's 0 is still replaced, by the mark for no fitting record.
    EXPECT_EQ(data.GetLineMorphCode(0), 0xFF);
    EXPECT_EQ(GenderMarkerTable().size(), 5u);
    EXPECT_EQ(GenderMarkerTable()[4].marker, ' ');
}

}  // namespace
}  // namespace MTBase
