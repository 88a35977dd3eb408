/*
 * Checks the loaded morphology table in both directions: generating a form from a word and its
 * code, and undoing a rule to get back to a stem. Two small tables written in the source form
 * drive the tests; a fixture compiles one, writes it out as language 1000 and loads it again, so a
 * case depends on the whole way from text to lookup. Further tests cover code selection, label
 * fields, the counted handle and tables that fail to load.
 */
#include "mt/engine/morphology/tables/morph_table.h"

#include <gtest/gtest.h>

#include <optional>

#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

using testing::Generate;
using testing::MorphFixture;

// Most of the cases use pos 1, whose base 10 puts codes 1 to 8 at indexes 11 to 18. Texts such as
// "#?2" need their quotes, since a bare # would start a comment, as it does after some of the code
// lines. Category 4 of code 7 has seven records with a rule in the last one only, which shows
// where the walk along a chain stops.
const char kGeneration[] = R"(
pos 0 base 0
code 1
pos 1 base 10 labels "Sg|Pl||Poss"
code 1 map 1=15                     # hot: the last letter doubles
cat 1 chain -$ --er
code 2
cat 1 chain a o
code 3
cat 1 chain go! ! !! went
code 4                              # more pair than rule tokens, and fewer
cat 1 chain a,b x x,y,z x,y
code 5
cat 1 chain $ &s * x{y|z} `z
code 6
cat 1 chain e$ *
code 7                              # no form; empty; chains of empty texts
cat 1 none
cat 3 chain $ _
+ $ _
cat 4 chain $ _
+ $ _
+ $ _
+ $ _
+ $ _
+ $ _
+ $ x
code 8                              # references to other categories
cat 1 chain $ "#?2" "#?2F3" "#x" "#?9" "#?2F9" "#?1"
cat 2 chain $ s t u
pos 3 base 30
code 1
cat 1 chain $ 1 2 3 4 5 6
cat 2 chain $ x x x
)";

class MorphTableTest : public ::testing::Test {
  protected:
    // The status is asserted here because gtest skips the test body after a fatal failure in
    // SetUp.
    void SetUp() override {
        fixture_.WriteTable(1000, MorphFixture::Compile(kGeneration));
        table_ = fixture_.Load(1000);
        ASSERT_EQ(table_->GetStatus(), 0);
    }
    MorphFixture fixture_;
    // Declared after fixture_, so it is destroyed first.
    std::unique_ptr<CMorphTableRep> table_;
};

TEST_F(MorphTableTest, GenerateFormCases) {
    // The form is compared even when ok is false, because failures differ: some give the word back
    // unchanged, others an empty text.
    struct Case {
        const char* word;
        uint8_t pos, code, category, column;
        uint32_t attrs;
        bool ok;
        const char* form;
    };
    const Case cases[] = {
        {"hot", 1, 1, 1, 1, 0, true, "hotter"},
        {"banana", 1, 2, 1, 1, 0, true, "banona"},  // the second a lies before the last two
        {"bana", 1, 2, 1, 1, 0, true, "bona"},      // too near the end: the first
        {"go", 1, 3, 1, 1, 0, false, ""},           // "!": no such form
        {"go", 1, 3, 1, 2, 0, true, ""},            // "!!": an empty form
        {"go", 1, 3, 1, 3, 0, true, "went"},        // pair "!": the word is replaced
        {"cab", 1, 4, 1, 1, 0, true, "cxb"},        // the surplus pair token is ignored
        {"cab", 1, 4, 1, 2, 0, false, "cab"},       // a rule token without a pair token
        {"cab", 1, 4, 1, 3, 0, true, "cxy"},
        {"ab", 1, 5, 1, 1, 0, true, "abbs"},  // "&" doubles the last letter
        {"", 1, 5, 1, 1, 0, true, "s"},       // ... of an empty word, nothing
        {"ab", 1, 5, 1, 2, 0, true, "ab"},    // "*" only deletes
        {"ab", 1, 5, 1, 3, 0, true, "abx"},   // the brace part is not inserted
        {"ab", 1, 5, 1, 4, 0, true, "ab"},    // a grave-accent token: the base adjusts nothing
        {"make", 1, 6, 1, 1, 0, true, "mak"},
        {"walk", 1, 7, 1, 1, 0, false, ""},      // head 255
        {"walk", 1, 7, 2, 1, 0, false, "walk"},  // head 0
        {"walk", 1, 7, 3, 1, 0, true, "walk"},   // the chain ends at -1
        {"walk", 1, 7, 4, 1, 0, true, "walk"},   // six empty steps: the seventh record is not read
        {"cat", 1, 8, 1, 1, 0, true, "cats"},
        {"cat", 1, 8, 1, 2, 0, true, "catu"},     // "F3": column 3 of category 2
        {"cat", 1, 8, 1, 3, 0, false, "cat"},     // a reference of two characters
        {"cat", 1, 8, 1, 4, 0, false, "cat"},     // a category past the head table
        {"cat", 1, 8, 1, 5, 0, false, "cat"},     // a column past the record
        {"cat", 1, 8, 1, 6, 0, true, "cat"},      // a reference to itself ends after six steps
        {"word", 1, 255, 1, 1, 0, true, "word"},  // uninflected
        {"word", 1, 255, 1, 2, 0, false, "word"},
        {"word", 1, 255, 2, 1, 0, false, "word"},
        {"word", 1, 0, 1, 1, 0, false, "word"},
        {"hot", 1, 1, 0, 1, 0, false, "hot"},
        {"hot", 1, 1, 25, 1, 0, false, "hot"},
        {"hot", 1, 99, 1, 1, 0, false, "hot"},  // no such index
        {"hot", 22, 1, 1, 1, 0, false, "hot"},  // no such part of speech
        {"rain", 3, 1, 1, 1, 0, true, "rain1"},
        {"rain", 3, 1, 1, 3, 2, true, "rain3"},  // Impersonal: category 1, columns 3 and 6
        {"rain", 3, 1, 1, 6, 2, true, "rain6"},
        {"rain", 3, 1, 1, 1, 2, false, ""},
        {"rain", 3, 1, 2, 3, 2, false, ""},
    };
    // The messages name word, code, category and column, since a failing row could not be told
    // from the loop otherwise.
    for (const Case& c : cases) {
        const auto [ok, form] =
            Generate(*table_, c.word, c.pos, c.code, c.category, c.column, c.attrs);
        EXPECT_EQ(ok, c.ok) << c.word << " " << int(c.code) << "/" << int(c.category) << "/"
                            << int(c.column);
        EXPECT_EQ(form, c.form) << c.word << " " << int(c.code) << "/" << int(c.category) << "/"
                                << int(c.column);
    }
}

TEST_F(MorphTableTest, SelectionPrefixAndHeaderFields) {
    EXPECT_TRUE(table_->SelectMorphCode(1, 1));
    EXPECT_EQ(table_->GetCurrentMap().GetAt(1), 15);
    // A failed selection also clears the map, so the 15 from the code before does not linger.
    EXPECT_FALSE(table_->SelectMorphCode(1, 99));
    EXPECT_TRUE(table_->GetCurrentMap().IsAllZero());
    EXPECT_FALSE(table_->SelectMorphCode(1, 99));  // the same answer again
    EXPECT_FALSE(table_->SelectMorphCode(1, 0));

    const CDictLine line("hot", 1, 1, CInflectionMap(), CDictAttrSet(), "", "", "");
    CStrDynLang text(1000, "hot");
    // Starts out filled to prove that GenerateForm empties the prefix when the form has none.
    CStrDyn prefix("stale");
    bool ok = false;
    table_->GenerateForm(text, line, 1, 1, ok, prefix);
    EXPECT_TRUE(ok);
    EXPECT_EQ(prefix.GetLength(), 0u);
    // Rules are numbered from 1 in index order. Code 1 of pos 0 has no chains, so "--er" of the
    // next code is the first rule.
    EXPECT_EQ(table_->GetLastRuleReference(), 1);

    CStrDyn field;
    // The doubled bar in the labels makes field 3 empty, and field 5 lies past the last one; both
    // read as empty text.
    const char* expected[] = {"Sg", "Pl", "", "Poss", ""};
    for (uint32_t n = 1; n <= 5; ++n) {
        EXPECT_STREQ(table_->GetHeaderTextField(field, 1, n).GetText(), expected[n - 1]) << n;
    }
    EXPECT_STREQ(table_->GetHeaderTextField(field, 40, 1).GetText(), "");
}

TEST_F(MorphTableTest, VowelClosingsAndHandle) {
    // The counts fit vowels followed by a consonant: "an" occurs twice in banana and its final a
    // is not counted, nor is the pair AE.
    EXPECT_EQ(table_->CountVowelClosings("banana"), 2);
    EXPECT_EQ(table_->CountVowelClosings("AE"), 0);
    EXPECT_EQ(table_->CountVowelClosings("\xE9t\xE9"), 1);  // accented vowels count

    CMorphTable handle(&fixture_.Physical(), nullptr, 1000);
    EXPECT_EQ(handle.GetStatus(), 0);
    EXPECT_EQ(handle.CountVowelClosings("banana"), 2);
    {
        // A copy shares the body instead of loading a second one, and holds a reference until the
        // end of this block.
        CMorphTable copy = handle;
        EXPECT_EQ(copy.GetBody(), handle.GetBody());
    }
    EXPECT_EQ(handle.GetBody()->Release(), 0);  // the copy gave its reference back
    // Puts back the reference given up by the Release above, which the handle still counts as its
    // own.
    handle.GetBody()->AddRef();
    // A handle without a body answers with 0 and has a status of its own for that state.
    EXPECT_EQ(CMorphTable().CountVowelClosings("banana"), 0);
    EXPECT_EQ(CMorphTable().GetStatus(), kMorphTableNoBody);

    CMorphTable missing(&fixture_.Physical(), nullptr, 1003);  // no FRENCH.VER
    EXPECT_EQ(missing.GetStatus(), kMorphTableNotLoaded);
    // The failure shows in the handle's status while the body reports 0, so a caller has to ask
    // the handle.
    EXPECT_EQ(missing.GetBody()->GetStatus(), 0);
}

// Nothing was written for 1002, yet the object can still be queried: lookups fail, the word comes
// back unchanged and the rule count is 0.
TEST(MorphTable, FailedLoadFindsNothing) {
    MorphFixture fixture;
    auto table = fixture.Load(1002);
    EXPECT_EQ(table->GetStatus(), kMorphTableNotLoaded);
    EXPECT_EQ(Generate(*table, "Haus", 1, 1, 1, 1), std::make_pair(false, std::string("Haus")));
    EXPECT_EQ(table->GetRuleCount(), 0u);
    CStrDyn stem;
    EXPECT_FALSE(table->UndoRule(1, "HAUS", stem));
    EXPECT_FALSE(table->SelectMorphCode(0, 1));
    CMorphTableRep unloaded(nullptr, nullptr, 1000);
    EXPECT_EQ(unloaded.GetStatus(), kMorphTableNotLoaded);
}

// One code with seven categories, each showing another kind of rule. The nine rule texts all
// differ, so a test can find a rule by its text alone.
const char kAnalysis[] = R"(
pos 0 base 0
code 1
pos 1 base 10
code 1
cat 1 chain $ &er "s " {ab}
cat 2 chain a o
cat 3 chain go! went
cat 4 chain a,en$ i,t
cat 5 chain x$,y a,b
cat 6 chain `$ `ex
cat 7 chain q ab{c|d}
)";

class MorphUndoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fixture_.WriteTable(1000, MorphFixture::Compile(kAnalysis));
        table_ = fixture_.Load(1000);
        ASSERT_EQ(table_->GetStatus(), 0);
    }
    // Searches by source text, which keeps the tests free of rule numbers. If the text is missing,
    // the test is marked as failed and 0 is returned, a number that UndoRule refuses.
    uint32_t RuleNumber(const char* source) const {
        for (uint32_t i = 1; i <= table_->GetRuleCount(); ++i) {
            if (table_->GetRule(i).source.EqualsText(source)) return i;
        }
        ADD_FAILURE() << "no rule " << source;
        return 0;
    }
    // Turns a refused rule into nullopt, which keeps it apart from a rule that applies and leaves
    // an empty stem.
    std::optional<std::string> Undo(const char* rule, const char* word) {
        CStrDyn stem;
        if (!table_->UndoRule(RuleNumber(rule), word, stem)) return std::nullopt;
        return std::string(stem.GetText(), stem.GetLength());
    }
    MorphFixture fixture_;
    std::unique_ptr<CMorphTableRep> table_;
};

// Patterns are held in capitals. A brace part behind other text is split off, so "ab{c|d}" gives
// pattern AB, brace position 2 and the alternatives C and D.
TEST_F(MorphUndoTest, RuleRecordsAreBuiltFromTheTexts) {
    const CMorphRuleRecord& braces = table_->GetRule(RuleNumber("ab{c|d}"));
    EXPECT_STREQ(braces.pattern.GetText(), "AB");
    EXPECT_EQ(braces.bracePosition, 2);
    EXPECT_EQ(braces.lastChar, '}');
    ASSERT_EQ(braces.alternatives.GetSize(), 2u);
    EXPECT_STREQ(braces.alternatives.GetAt(1).GetText(), "D");

    // With the brace at position 0 nothing is split off, and the braces stay in the pattern as
    // plain characters.
    const CMorphRuleRecord& leading = table_->GetRule(RuleNumber("{ab}"));
    EXPECT_EQ(leading.bracePosition, 0);
    EXPECT_STREQ(leading.pattern.GetText(), "{AB}");
    EXPECT_EQ(leading.alternatives.GetSize(), 0u);

    // Pair a,en$ and rule i,t both hold a comma, which makes this a two-part rule without flags
    // being written.
    const CMorphRuleRecord& twoPart = table_->GetRule(RuleNumber("i,t"));
    EXPECT_EQ(twoPart.flags, CMorphRuleRecord::kTwoPart);
    EXPECT_STREQ(twoPart.headPart.GetText(), "I");
    EXPECT_STREQ(twoPart.tailPart.GetText(), "T");

    // The leading grave accent is left out of the rule's pattern but stays in the pair's second
    // text.
    const CMorphRuleRecord& grave = table_->GetRule(RuleNumber("`ex"));
    EXPECT_STREQ(grave.pattern.GetText(), "EX");
    EXPECT_STREQ(table_->GetPair(grave.pairNumber).second.GetText(), "`$");
    EXPECT_STREQ(table_->GetPair(1).first.GetText(), "$");
}

TEST_F(MorphUndoTest, UndoCases) {
    struct Case {
        const char* rule;
        const char* word;
        std::optional<std::string> stem;
    };
    const Case cases[] = {
        {"&er", "HOTTER", "HOT"},  // "&" stands for a doubled letter
        {"&er", "HOTER", std::nullopt},
        {"s ", "CATS ", std::nullopt},  // a rule ending in a blank only generates
        {"o", "BANONA", "BANANA"},
        {"o", "BANANA", std::nullopt},
        {"went", "WENT", "GO"},  // pair "go!": the whole word
        {"went", "WENTS", std::nullopt},
        {"i,t", "HILT", "HALEN"},  // two parts: head in place, tail at the end
        {"i,t", "HILD", std::nullopt},
        {"a,b", "AB", std::nullopt},  // a two-part pair whose head ends with "$"
        {"ab{c|d}", "XABD", "XQD"},   // the pattern and one of its letters after it
        {"ab{c|d}", "XABE", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Undo(c.rule, c.word), c.stem) << c.rule << " " << c.word;
    }
    // The result is the offset of the match, with the braces compared as plain characters.
    EXPECT_EQ(table_->FindRulePattern(table_->GetRule(RuleNumber("{ab}")), "X{AB}", false), 1);
    CStrDyn stem;
    // Rule numbers run from 1 to 9 here, so 0 and 99 test both sides of the range.
    EXPECT_FALSE(table_->UndoRule(0, "X", stem));
    EXPECT_FALSE(table_->UndoRule(99, "X", stem));
}

}  // namespace
}  // namespace MTBase
