// The rule index: what it hands out for a word's views, and, over the six
// sample tables and a German table with every kind of marked rule, that no
// rule whose analysis step succeeds on a word is left out for it.
#include "mt/engine/morphology/tables/morph_rule_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mt/engine/morphology/languages/german_morph_table.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/morph_fixture.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

using Rules = std::vector<uint32_t>;

TEST(MorphRuleIndex, CollectsByEndingWholeTextAndView) {
    CMorphRuleIndex index;
    index.AddEnding(0, "ED", 5);
    index.AddEnding(0, "D", 3);
    index.AddEnding(0, "", 9);  // every word
    index.AddWhole(0, "WENT", 2);
    index.AddEnding(1, "T", 7);
    index.AddEnding(1, "T", 5);  // a second key of rule 5
    index.AddAlways(4);
    struct Case {
        const char* word;
        const char* view1;  // null: view 1 absent
        Rules rules;
    };
    const Case cases[] = {
        {"WALKED", nullptr, {3, 4, 5, 9}},
        {"WENT", nullptr, {2, 4, 9}},
        {"WENTS", nullptr, {4, 9}},
        {"ED", nullptr, {3, 4, 5, 9}},
        {"MACHT", "MACHT", {4, 5, 7, 9}},
        {"GEPLANTED", "PLANTED", {3, 4, 5, 9}},  // rule 5 once
        {"", nullptr, {4, 9}},
    };
    for (const Case& c : cases) {
        CMorphRuleIndex::Views views;
        views.text[0] = c.word;
        views.present[0] = true;
        if (c.view1 != nullptr) {
            views.text[1] = c.view1;
            views.present[1] = true;
        }
        Rules out = {99};
        index.Collect(views, out);
        EXPECT_EQ(out, c.rules) << c.word;
    }
}

// Words a table's rules might undo on: each rule's pattern, tail and their
// pieces, with and without a GE, an umlaut spelled or folded, and the
// endings the markers read, after a few stems.
std::set<std::string> WordsNear(const CMorphTableRep& table) {
    std::set<std::string> cores = {"", "\"", "*", "&", "GE", "AE", "UE", "\xC4", "E"};
    for (uint32_t i = 1; i <= table.GetRuleCount(); ++i) {
        const CMorphRuleRecord& rule = table.GetRule(i);
        for (const CStrDyn* text : {&rule.pattern, &rule.tailPart, &rule.headPart}) {
            const std::string t(text->GetText(), text->GetLength());
            for (size_t k = 0; k <= t.size() && k < 3; ++k) cores.insert(t.substr(k));
            if (!t.empty()) cores.insert(t.substr(0, t.size() - 1));
        }
    }
    std::set<std::string> words;
    for (const std::string& core : cores) {
        for (const char* stem : {"", "BL", "MACH"}) {
            for (const char* end : {"", "E", "ER", "ES", "T", "'S"}) {
                const std::string word = stem + core + end;
                words.insert(word);
                words.insert("GE" + word);
                if (word.size() > 2) words.insert(word.substr(0, 1) + "GE" + word.substr(1));
                const size_t vowel = word.find_first_of("AOU");
                if (vowel != std::string::npos) {
                    std::string folded = word;
                    words.insert(folded.insert(vowel + 1, "E"));
                    std::string spelled = word;
                    spelled[vowel] = '\xC4';
                    words.insert(spelled);
                }
            }
        }
    }
    return words;
}

// Every rule UndoRule takes back on a word is among RulesForWord's.
void ExpectNoRuleLeftOut(CMorphTableRep& table) {
    const std::set<std::string> words = WordsNear(table);
    int undone = 0;
    for (const std::string& text : words) {
        const CStrDyn word(text.data(), static_cast<uint32_t>(text.size()));
        const Rules given = table.RulesForWord(word);
        ASSERT_TRUE(std::is_sorted(given.begin(), given.end()));
        for (uint32_t i = 1; i <= table.GetRuleCount(); ++i) {
            CStrDyn stem;
            if (!table.UndoRule(i, word, stem)) continue;
            ++undone;
            EXPECT_TRUE(std::binary_search(given.begin(), given.end(), i))
                << "language " << table.GetLanguage() << " rule " << i << " ("
                << table.GetRule(i).source.GetText() << ") on " << text;
        }
    }
    EXPECT_GT(undone, 0);
}

// One test per sample table: each checks every rule on every word near it.
class SampleTable : public ::testing::TestWithParam<int32_t> {};

TEST_P(SampleTable, LeavesNoRuleOut) {
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    std::unique_ptr<CMorphTableRep> table(CreateMorphTableRep(&physical, nullptr, GetParam()));
    ASSERT_EQ(table->GetStatus(), 0);
    ExpectNoRuleLeftOut(*table);
}

INSTANTIATE_TEST_SUITE_P(MorphRuleIndex, SampleTable,
                         ::testing::Values(kEnglish, kSpanish, kGerman, kFrench, kItalian,
                                           kPortuguese));

// Marked German rules of every shape: G and A before endings, whole words
// and other operators, the umlaut alone, with a tail, with a tail the
// umlaut's removal can make, and two-part rules behind markers.
TEST(MorphRuleIndex, MarkedGermanRulesLeaveNoRuleOut) {
    testing::MorphFixture fixture;
    fixture.WriteTable(kGerman, testing::MorphFixture::Compile(R"(
language 1002
pos 0 base 0
code 1
pos 1 base 10 categories 6
code 1
cat 1 chain $ <G>t~16 <G>~16 <G>&t~16 <G>*~16 <A>l~16 <A>~16
cat 2 chain en! <G>wesen~16 <A>bin~16 <G>x~16 ! ! !
cat 3 chain %,$ "\",er"~20 "\",a"~20 "\","~20 "\",*"~20 ! !
cat 4 chain u "\""~16 <G>e~16 <A>e~16 ! ! !
cat 5 chain $ "\""~16 <A>*~16 <A>&l~16 ! ! !
cat 6 chain a,en$ <G>i,t~20 <A>i,t~20 "\"x,t"~20 ! ! !
)"));
    CGermanMorphTable table(&fixture.Physical(), nullptr, kGerman);
    ASSERT_EQ(table.GetStatus(), 0);
    ExpectNoRuleLeftOut(table);
    // The index does leave rules out: a word without GE, umlaut or
    // adjective ending gets neither the GE rules nor the umlaut rules.
    EXPECT_LT(table.RulesForWord("HAUS").size(), table.GetRuleCount() / 2);
}

}  // namespace
}  // namespace MTBase
