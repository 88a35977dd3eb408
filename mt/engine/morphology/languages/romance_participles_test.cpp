// Participle readings of the Spanish, French and Italian tables, and the
// Spanish stress accent.
#include "mt/engine/morphology/languages/romance_participles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/morphology/languages/spanish_morph_table.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/memory_dict.h"

namespace MTBase {
namespace {

using testing::DescribeLines;
using Lines = std::vector<std::string>;

struct LineSpec {
    const char* headword;
    uint8_t pos;
    uint8_t category;  // of the first form item; 0: no item
    uint8_t column;
    const char* form;
    uint32_t attrBits = 0;  // the verb's dictionary attributes
};

class ParticipleTest : public ::testing::Test {
  protected:
    ParticipleTest() : physical_(VANTREL_TEST_DATA_DIR) {}

    // Runs the table's derived readings on lines as analysis leaves them.
    Lines Rewrite(int32_t language, const std::vector<LineSpec>& specs, std::string& word,
                  bool answer = true) {
        table_.reset(CreateMorphTableRep(&physical_, nullptr, language));
        result_ = CLexiconData(language, 999);
        for (const LineSpec& s : specs) {
            CDictLine line(s.headword, s.pos, 1, CInflectionMap(),
                           CDictAttrSet::ConstructFromBits(s.attrBits), "", "", "");
            line.RefFeatureMap().SetAt(1, 0x55);  // the verb's own map
            if (s.category != 0) {
                line.RefInflForms().Add(CInflForm{0, s.category, s.column, s.form});
            }
            result_.AddLine(line);
        }
        CStrDynLang w(language, word.c_str());
        EXPECT_TRUE(table_->AddDerivedAnalyses(w, result_, &answer));
        word = w.GetText();
        return DescribeLines(result_);
    }

    CDictLine& Line(uint32_t i) { return result_.GetLineRef(i); }

    CPhysical physical_;
    std::unique_ptr<CMorphTableRep> table_;
    CLexiconData result_;
};

TEST_F(ParticipleTest, ItalianPresentParticiple) {
    std::string word = "AMANTI";
    EXPECT_EQ(Rewrite(1004, {{"amare", 3, 10, 3, "amanti"}}, word),
              Lines({"amante/4: 1.3 amanti"}));
    EXPECT_EQ(word, "amante");
    EXPECT_STREQ(Line(0).GetWord().GetText(), "amanti");
    EXPECT_EQ(Line(0).GetMorphCode(), 1);
    EXPECT_EQ(Line(0).GetAttrSet().GetBits32(), 0u);
    EXPECT_STREQ(Line(0).GetAttrNames().ToText().GetText(), "+AdjFromPresPart+TPofS=Verb");
    EXPECT_EQ(Line(0).GetFeatureMap().GetAt(1), 4);  // the plural map
}

TEST_F(ParticipleTest, FrenchPastParticipleByColumn) {
    std::string word = "X";
    // Column 1 keeps the verb's map and takes the item built for the line
    // before it; a first line in column 1 offers its own form.
    EXPECT_EQ(Rewrite(1003,
                      {{"fatiguer", 3, 10, 1, "fatigu\xE9"},
                       {"fatiguer", 3, 10, 4,
                        "fatigu\xE9"
                        "es"},
                       {"fatiguer", 3, 10, 2,
                        "fatigu\xE9"
                        "e"},
                       {"fatiguer", 3, 10, 1, "fatigu\xE9"}},
                      word),
              Lines({"fatigu\xE9/4: 1.1 fatigu\xE9",
                     "fatigu\xE9/4: 1.4 fatigu\xE9"
                     "es",
                     "fatigu\xE9/4: 1.2 fatigu\xE9"
                     "e",
                     "fatigu\xE9/4: 1.2 fatigu\xE9"
                     "e"}));
    EXPECT_EQ(Line(0).GetFeatureMap().GetAt(1), 0x55);
    EXPECT_EQ(Line(1).GetFeatureMap().GetAt(1), 4);
    EXPECT_EQ(Line(2).GetFeatureMap().GetAt(1), 2);
    EXPECT_EQ(Line(3).GetFeatureMap().GetAt(1), 0x55);
    EXPECT_STREQ(Line(3).GetAttrNames().ToText().GetText(), "+FrenAdjFromPastPart+TPofS=Verb");
}

// The verb's SecondAux and ReflexiveVerb outlive its attribute set as
// names: they tell "elle est allée" (a compound past) from "la porte est
// fermée" (a passive).
TEST_F(ParticipleTest, FrenchParticipleKeepsTheAuxiliaryAttributesByName) {
    std::string word = "X";
    Rewrite(1003,
            {{"aller", 3, 10, 2, "all\xE9" "e", 0x400},
             {"occuper", 3, 10, 1, "occup\xE9", 0x80},
             {"fermer", 3, 10, 1, "ferm\xE9", 0x1}},
            word);
    const char* expected[] = {"+FrenAdjFromPastPart+SecondAux+TPofS=Verb",
                              "+FrenAdjFromPastPart+ReflexiveVerb+TPofS=Verb",
                              "+FrenAdjFromPastPart+TPofS=Verb"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(Line(i).GetAttrNames().ToText().GetText(), expected[i]) << i;
        EXPECT_EQ(Line(i).GetAttrSet().GetBits32(), 0u) << i;
    }
}

TEST_F(ParticipleTest, BlockingReadings) {
    std::string word = "X";
    // Italian: a noun blocks, and both participle lines go.
    EXPECT_EQ(Rewrite(1004,
                      {{"amante", 1, 0, 0, ""},
                       {"amare", 3, 10, 1, "amante"},
                       {"amare", 3, 10, 2, "amante"},
                       {"amare", 3, 2, 1, "amo"}},
                      word),
              Lines({"amante/1:", "amare/3: 2.1 amo"}));
    // Spanish blocks only on an adjective: the participle becomes one.
    EXPECT_EQ(Rewrite(1001, {{"hablado", 1, 0, 0, ""}, {"hablar", 3, 11, 1, "hablado"}}, word),
              Lines({"hablado/1:", "hablado/4: 1.1 hablado"}));
    EXPECT_STREQ(Line(1).GetAttrNames().ToText().GetText(), "+AdjFromPastPart+TPofS=Verb");
    EXPECT_EQ(Rewrite(1001, {{"hablado", 4, 0, 0, ""}, {"hablar", 3, 11, 3, "hablados"}}, word),
              Lines({"hablado/4:"}));
    // French: an adjective leaves everything alone.
    EXPECT_EQ(Rewrite(1003, {{"fatigu\xE9", 4, 0, 0, ""}, {"fatiguer", 3, 10, 4, "x"}}, word),
              Lines({"fatigu\xE9/4:", "fatiguer/3: 10.4 x"}));
}

TEST_F(ParticipleTest, NothingWithoutAnAnswerOrOutsideTheColumns) {
    std::string word = "HABLADAS";
    EXPECT_EQ(Rewrite(1001, {{"hablar", 3, 11, 4, "habladas"}}, word, false),
              Lines({"hablar/3: 11.4 habladas"}));
    EXPECT_EQ(word, "HABLADAS");
    // Column 5: no map, and the line's own form.
    EXPECT_EQ(Rewrite(1001, {{"hablar", 3, 11, 5, "hablad"}}, word),
              Lines({"hablad/4: 1.5 hablad"}));
    EXPECT_EQ(Line(0).GetFeatureMap().GetAt(1), 0x55);
    // Spanish columns 3 and 4 drop the plural's last letter; Italian ones
    // turn it into "e".
    EXPECT_EQ(Rewrite(1001, {{"hablar", 3, 11, 4, "habladas"}}, word),
              Lines({"hablada/4: 1.4 habladas"}));
    EXPECT_EQ(Rewrite(1001, {{"hablar", 3, 11, 3, "hablados"}}, word),
              Lines({"hablado/4: 1.3 hablados"}));
    EXPECT_EQ(Rewrite(1004, {{"amare", 3, 10, 3, "amanti"}}, word),
              Lines({"amante/4: 1.3 amanti"}));
}

TEST(SpanishAccent, SecondLastPlainVowel) {
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    CSpanishMorphTable table(&physical, nullptr, 1001);
    struct Case {
        const char* word;
        const char* result;
    };
    const Case cases[] = {
        {"dame", "d\xE1mes"},  {"joven", "j\xF3venes"}, {"da", "das"},  // one plain vowel
        {"am\xE9", "am\xE9s"},  // the accented vowel is not counted
        {"rey", "reys"},        // nor is y
    };
    for (const Case& c : cases) {
        CStrDynLang word(1001, c.word);
        CStrDynLang pair(1001, "$");
        CStrDynLang rule(1001, "`s");
        if (std::string(c.word) == "joven") rule = CStrDynLang(1001, "`es");
        table.AdjustStem(word, pair, rule);
        EXPECT_STREQ(word.GetText(), c.result) << c.word;
    }
}

}  // namespace
}  // namespace MTBase
