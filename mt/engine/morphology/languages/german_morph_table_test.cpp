// The German table's rule primitives, generation and analysis, on the
// German sample table (data/morphology/german.txt) and small fixtures.
#include "mt/engine/morphology/languages/german_morph_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/engine/morphology/testing/morph_fixture.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

using testing::DescribeLines;
using testing::MemoryDict;
using Lines = std::vector<std::string>;

constexpr uint32_t kSeparable = 0x40;
constexpr uint32_t kSupressGE = 0x100;
constexpr uint32_t kForceGE = 0x200;

class GermanTable : public ::testing::Test {
  protected:
    GermanTable()
        : physical_(VANTREL_TEST_DATA_DIR), dict_(kGerman), table_(&physical_, &dict_, kGerman) {}

    // {form, prefix handed back} of a word's cell.
    std::pair<std::string, std::string> Form(const char* text, const char* headword, uint8_t pos,
                                             uint8_t code, uint8_t category, uint8_t column,
                                             uint32_t attrs = 0, const char* names = "") {
        CDictLine line(headword, pos, code, CInflectionMap(),
                       CDictAttrSet::ConstructFromBits(attrs), "", "", "");
        line.RefAttrNames() = CDictAttrList::ConstructFromText(names);
        CStrDynLang t(kGerman, text);
        CStrDyn prefix("stale");
        bool ok = false;
        table_.GenerateForm(t, line, category, column, ok, prefix);
        if (!ok) return {"-", prefix.GetText()};
        return {t.GetText(), prefix.GetText()};
    }

    Lines Analyse(const char* word, bool* found = nullptr) {
        CStrDynLang w(kGerman, word);
        w.Fold();
        w.MakeUpper();
        CLexiconData result(kGerman, 999);
        const bool answer = table_.AnalyseWord(w, result);
        if (found != nullptr) *found = answer;
        return DescribeLines(result);
    }

    CPhysical physical_;
    MemoryDict dict_;
    CGermanMorphTable table_;
};

using Pair = std::pair<std::string, std::string>;

TEST(GermanPrimitives, Umlauts) {
    EXPECT_EQ(CGermanMorphTable::FindLastUmlaut("M\xFCtter"), 1);
    EXPECT_EQ(CGermanMorphTable::FindLastUmlaut("Haus"), 0xFFFF);
    EXPECT_EQ(CGermanMorphTable::FindLastUmlaut("\xC4RZTE"), 0);
    EXPECT_EQ(CGermanMorphTable::RemoveUmlaut('\xDC'), 'U');
    EXPECT_EQ(CGermanMorphTable::RemoveUmlaut('x'), 'x');
    struct Case {
        const char* word;
        uint32_t n;
        const char* result;
    };
    const Case cases[] = {
        {"Haus", 0, "H\xE4us"},
        {"Bahnhof", 3,
         "Bahnh\xF6"
         "f"},
        {"Apfel", 0, "\xC4pfel"},
        {"Brief", 0, "Brief"},
        {"", 0, ""},
        // A count past the word's start (or 0xFFFF) takes the whole word.
        {"Bahnhof", 7, "B\xE4hnhof"},
        {"Bahnhof", 40, "B\xE4hnhof"},
        {"Haus", 0xFFFF, "H\xE4us"},
    };
    for (const Case& c : cases) {
        CStrDyn word(c.word);
        CGermanMorphTable::ApplyUmlaut(word, c.n);
        EXPECT_STREQ(word.GetText(), c.result) << c.word << " " << c.n;
    }
}

TEST_F(GermanTable, GeByShapeAndSyllables) {
    struct Case {
        const char* word;
        bool ge;
    };
    for (const Case& c : {Case{"BESTELLEN", false}, Case{"BELLEN", true}, Case{"STUDIEREN", false},
                          Case{"FRIEREN", true}, Case{"ESSEN", true}, Case{"ERZAEHLEN", false},
                          Case{"erz\xE4hlen", false}}) {
        EXPECT_EQ(table_.AllowsGePrefix(c.word, c.word), c.ge) << c.word;
    }
    EXPECT_EQ(table_.CountVowelClosings("BEERE"), 2);
    EXPECT_EQ(table_.CountVowelClosings("THEATER"), 3);
    EXPECT_EQ(table_.CountVowelClosings("theater"), 2);
    const auto apply = [this](const char* word) {
        return std::string(table_
                               .ApplyRuleToken(CStrDynLang(kGerman, word),
                                               CStrDynLang(kGerman, "%"), CStrDynLang(kGerman, "G"))
                               .GetText());
    };
    EXPECT_EQ(apply("macht"), "gemacht");
    EXPECT_EQ(apply("MACHT"), "GEMACHT");
}

// The umlaut patterns, on words that still carry their umlauts.
TEST(GermanPrimitives, UmlautRulesInAnalysis) {
    testing::MorphFixture fixture;
    fixture.WriteTable(kGerman, testing::MorphFixture::Compile(R"(
pos 0 base 0
code 1
pos 1 base 10 categories 2
code 1
cat 1 chain u "\""~16 _ _ _ _ _
cat 2 chain %,$ "\",n"~20 er _ _ _ _
pos 3 base 20 categories 2
code 1
cat 1 chain au,$ )"
                                                               "\xE4"
                                                               R"(u,er~20 _ _ _ _ _
cat 2 chain en$ Gt~16 _ _ _ _ _
)"));
    CGermanMorphTable table(&fixture.Physical(), nullptr, kGerman);
    ASSERT_EQ(table.GetStatus(), 0);
    const CMorphRuleRecord& umlaut = table.GetRule(1);
    EXPECT_EQ(table.FindRulePattern(umlaut, "M\xFCtter", false), 1);
    CStrDyn stem;
    ASSERT_TRUE(table.UndoRule(2, "M\xDCTTERN", stem));
    EXPECT_STREQ(stem.GetText(), "MUTTER");
    // Folded words spell the umlaut as two letters (UE): the rule finds it
    // there too, and undoing drops the E.
    ASSERT_TRUE(table.UndoRule(2, "MUETTERN", stem));
    EXPECT_STREQ(stem.GetText(), "MUTTER");
    EXPECT_EQ(CGermanMorphTable::FindLastAnalysisUmlaut("BAHNHOEFE"), 5);
    EXPECT_EQ(CGermanMorphTable::FindLastAnalysisUmlaut("H\xC4USER"), 1);
    EXPECT_EQ(CGermanMorphTable::FindLastAnalysisUmlaut("HAUS"), 0xFFFF);
    EXPECT_FALSE(table.UndoRule(2, "MUTTERN", stem));
    // The pre-test: a word that begins with a capital needs flag 16.
    EXPECT_TRUE(table.RuleMatchesWord(2, "M\xDCTTERN", table.GetRule(2)));
    EXPECT_FALSE(table.RuleMatchesWord(3, "MUTTER", table.GetRule(3)));
    EXPECT_TRUE(table.RuleMatchesWord(3, "mutter", table.GetRule(3)));

    // "G" first: the GE is taken out wherever it stands, and the rest of
    // the pattern undone; without a GE the rule undoes as it is written.
    ASSERT_TRUE(table.UndoRule(5, "GEMACHT", stem));
    EXPECT_STREQ(stem.GetText(), "MACHEN");
    EXPECT_FALSE(table.UndoRule(5, "MACHT", stem));
    ASSERT_TRUE(table.UndoRule(5, "MACHGT", stem));
    EXPECT_STREQ(stem.GetText(), "MACHEN");
    // A plain rule whose folded text begins with A reads as an adjective
    // rule: "\xE4u,er" (AEU,ER) first drops the word's -ER and then finds
    // nothing to undo.
    EXPECT_STREQ(table.GetRule(4).pattern.GetText(), "AEU,ER");
    EXPECT_FALSE(table.UndoRule(4, "HAEUSER", stem));
}

TEST_F(GermanTable, SeparableVerbsAndZuInfinitives) {
    // anfangen (Separable: an).
    EXPECT_EQ(Form("zu anfangen", "anfangen", 3, 3, 1, 1, kSeparable, "+Separable=an"),
              Pair("anzufangen", ""));
    EXPECT_EQ(Form("anfangen", "anfangen", 3, 3, 1, 1, kSeparable, "+Separable=an"),
              Pair("anfangen", ""));
    EXPECT_EQ(Form("anfangen", "anfangen", 3, 3, 1, 2, kSeparable, "+Separable=an"),
              Pair("angefangen", ""));
    EXPECT_EQ(Form("anfangen", "anfangen", 3, 3, 2, 3, kSeparable, "+Separable=an"),
              Pair("f\xE4ngt", "an"));
    // A value that does not begin the headword: the built-in prefix.
    EXPECT_EQ(Form("anfangen", "anfangen", 3, 3, 2, 3, kSeparable, "+Separable=auf"),
              Pair("f\xE4ngt", "an"));
    EXPECT_EQ(Form("anfangen", "anfangen", 3, 3, 2, 3, kSeparable), Pair("f\xE4ngt", "an"));
    // Without the attribute the prefix stays on.
    EXPECT_EQ(Form("anfangen", "anfangen", 3, 3, 2, 3), Pair("anf\xE4ngt", ""));
    EXPECT_EQ(Form("zu machen", "machen", 3, 1, 1, 1), Pair("zumachen", ""));
}

TEST_F(GermanTable, GeOfParticiples) {
    EXPECT_EQ(Form("machen", "machen", 3, 1, 1, 2), Pair("gemacht", ""));
    EXPECT_EQ(Form("bestellen", "bestellen", 3, 1, 1, 2), Pair("bestellt", ""));
    EXPECT_EQ(Form("bestellen", "bestellen", 3, 1, 1, 2, kForceGE), Pair("gebestellt", ""));
    EXPECT_EQ(Form("machen", "machen", 3, 1, 1, 2, kSupressGE), Pair("macht", ""));
    EXPECT_EQ(Form("machen", "machen", 3, 1, 1, 2, kSupressGE | kForceGE), Pair("gemacht", ""));
}

TEST_F(GermanTable, PluralUmlautInTheLastLetters) {
    EXPECT_EQ(Form("Bahnhof", "Bahnhof", 1, 3, 2, 1, 0, "+GerNounPl=3"), Pair("Bahnh\xF6"
                                                                              "fe",
                                                                              ""));
    EXPECT_EQ(Form("Bahnhof", "Bahnhof", 1, 3, 2, 1), Pair("B\xE4hnhofe", ""));
    EXPECT_EQ(Form("Bahnhof", "Bahnhof", 1, 3, 2, 1, 0, "+GerNounPl=99"), Pair("B\xE4hnhofe", ""));
}

TEST_F(GermanTable, VerbMapsAndFormColumns) {
    CLexiconData data(kGerman, 999);
    data.AddLine(CDictLine("machen", 3, 1, CInflectionMap(), CDictAttrSet(), "", "", ""));
    CDictLine anfangen("anfangen", 3, 3, CInflectionMap(),
                       CDictAttrSet::ConstructFromBits(kSeparable), "", "", "");
    anfangen.RefAttrNames() = CDictAttrList::ConstructFromText("+Separable=an");
    data.AddLine(anfangen);
    EXPECT_TRUE(table_.InflectDictionaryData(data, -1));
    // Feature 1: the category-1 columns whose form is the headword.
    EXPECT_EQ(data.GetLineFeatureMap(0).GetAt(1), 1);
    EXPECT_EQ(data.GetLineFeatureMap(0).GetAt(2), 63);
    EXPECT_EQ(data.GetLineFeatureMap(1).GetAt(1), 1);
    int32_t mask = 0;
    EXPECT_TRUE(table_.MatchFormColumns("anf\xE4ngt", data, 1, 2, mask));
    EXPECT_EQ(mask, 0b100);
    EXPECT_TRUE(table_.MatchFormColumns("f\xE4ngt", data, 1, 2, mask));
    EXPECT_EQ(mask, 0b100);
    EXPECT_TRUE(table_.MatchFormColumns("machen", data, 0, 2, mask));
    EXPECT_EQ(mask, 0b101000);
}

TEST_F(GermanTable, AnalysisOfParticiplesAndAdjectives) {
    dict_.AddWord("machen", 3, 1);
    dict_.AddWord("anfangen", 3, 3, kSeparable, "+Separable=an");
    dict_.AddWord("dunkel", 4, 2);
    dict_.AddWord("Haus", 1, 1);
    EXPECT_EQ(Analyse("gemacht"), Lines({"machen/3: 1.2 gemacht"}));
    EXPECT_EQ(Analyse("angefangen"), Lines({"anfangen/3: 1.2 angefangen"}));
    EXPECT_EQ(Analyse("machend"), Lines({"machen/3: 1.3 machend"}));
    // Strong masculine nominative, strong feminine dative and genitive,
    // strong plural genitive, and the comparative undeclined.
    EXPECT_EQ(Analyse("dunkler"),
              Lines({"dunkel/4: 5.1 dunkler 6.3 dunkler 6.4 dunkler 8.4 dunkler 9.5 dunkler "
                     "10.5 dunkler 11.5 dunkler 12.5 dunkler 13.5 dunkler 14.5 dunkler 15.5 "
                     "dunkler 16.5 dunkler"}));
    EXPECT_EQ(Analyse("H\xE4user"), Lines({"Haus/1: 6.1 H\xE4user 6.2 H\xE4user 6.4 H\xE4user"}));
}

TEST_F(GermanTable, GenitiveOfNominalisedInfinitive) {
    bool found = true;
    // In no dictionary: the word loses its s, nothing is found.
    CStrDynLang word(kGerman, "LAUFENS");
    CLexiconData result(kGerman, 999);
    EXPECT_FALSE(table_.AnalyseWord(word, result));
    EXPECT_STREQ(word.GetText(), "LAUFEN");
    EXPECT_EQ(result.GetLineCount(), 0u);
    // A verb alone: the derived reading.
    dict_.AddWord("essen", 3, 1);
    CStrDynLang essens(kGerman, "ESSENS");
    EXPECT_TRUE(table_.AnalyseWord(essens, result));
    EXPECT_EQ(DescribeLines(result), Lines({"essen/3:"}));
    EXPECT_STREQ(result.GetLookupKey().GetText(), "ESSEN");
    EXPECT_STREQ(result.GetLineRef(0).GetAttrNames().ToText().GetText(), "+GermanInfinitiveWithS");
    // A noun without a code takes the pattern of its ending, whose genitive
    // ends in -s: the noun's own form, and no derived reading beside it.
    dict_.AddWord("Laufen", 1, 0);
    const Lines laufens = Analyse("LAUFENS", &found);
    EXPECT_TRUE(found);
    ASSERT_EQ(laufens.size(), 1u);
    EXPECT_EQ(laufens[0].rfind("Laufen/1: ", 0), 0u) << laufens[0];
    // A found word gets no derived reading.
    bool answer = true;
    CStrDynLang other(kGerman, "ESSENS");
    CLexiconData untouched(kGerman, 999);
    EXPECT_TRUE(table_.AddDerivedAnalyses(other, untouched, &answer));
    EXPECT_STREQ(other.GetText(), "ESSENS");
    EXPECT_EQ(untouched.GetLineCount(), 0u);
}

}  // namespace
}  // namespace MTBase
