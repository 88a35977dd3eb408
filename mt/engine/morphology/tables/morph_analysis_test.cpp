// Analysis of surface words into dictionary lines, on the English sample
// table (data/morphology/english.txt) and an in-memory dictionary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/engine/morphology/testing/morph_fixture.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

using testing::DescribeLines;
using testing::MemoryDict;
using Lines = std::vector<std::string>;

// The dictionary holds "walk" twice, as part of speech 3 and as 1, so one stem can yield two
// lines. The table gets pointers to physical_ and dict_, and tests still change dict_ after
// construction and see the effect. table_ is declared last so that it is destroyed before the two
// objects it was built on.
class EnglishAnalysis : public ::testing::Test {
  protected:
    EnglishAnalysis() : physical_(VANTREL_TEST_DATA_DIR), dict_(kEnglish) {
        dict_.AddWord("walk", 3, 1);
        dict_.AddWord("walk", 1, 1);
        dict_.AddWord("house", 1, 1);
        dict_.AddWord("hot", 4, 2);
        dict_.AddWord("be", 3, 32);
        table_.reset(CreateMorphTableRep(&physical_, &dict_, kEnglish));
    }

    // Starts from an empty result on each call, so lines from one word cannot leak into the next.
    // The lines come back as text: "walk/3: 1.3 walked" is headword, part of speech, then
    // category.column and the form. The return value goes to `found` separately.
    Lines Analyse(const char* word, bool* found = nullptr) {
        CStrDynLang w(kEnglish, word);
        CLexiconData result(kEnglish, 999);
        const bool answer = table_->AnalyseWord(w, result);
        if (found != nullptr) *found = answer;
        return DescribeLines(result);
    }

    CPhysical physical_;
    MemoryDict dict_;
    std::unique_ptr<CMorphTableRep> table_;
};

TEST_F(EnglishAnalysis, WordsByRules) {
    struct Case {
        const char* word;
        Lines lines;
    };
    // Expected lines follow the order of the AddWord calls. WALKED fits columns 3 and 4 of the
    // verb, so one line carries both readings, while WALKS fits column 2 of the verb and of the
    // noun and keeps both lines.
    const Case cases[] = {
        // The noun walk gives no "walked"; its line is dropped.
        {"WALKED", {"walk/3: 1.3 walked 1.4 walked"}},
        {"WALKS", {"walk/3: 1.2 walks", "walk/1: 1.2 walks"}},
        {"HOUSES", {"house/1: 1.2 houses"}},
        {"HOTTER", {"hot/4: 1.2 hotter"}},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(Analyse(c.word, &found), c.lines) << c.word;
        EXPECT_TRUE(found) << c.word;
    }
}

TEST_F(EnglishAnalysis, NothingToFind) {
    // Starts as true so that the first EXPECT_FALSE proves the call really returned false.
    bool found = true;
    EXPECT_TRUE(Analyse("", &found).empty());
    EXPECT_FALSE(found);
    dict_.lookups.clear();
    EXPECT_TRUE(Analyse("XYZZY", &found).empty());  // no rule gives a known stem
    EXPECT_FALSE(found);
    // Taking the ending off leads to "house", which is in the dictionary only as part of speech 1,
    // and that line has no form "housed".
    EXPECT_TRUE(Analyse("HOUSED", &found).empty());  // a stem whose lines give no such form
    EXPECT_FALSE(found);
}

TEST_F(EnglishAnalysis, InflectedFormTableInsteadOfRules) {
    dict_.hasInflectionTable = true;
    // The item names column 3 alone, so the result lacks the 1.4 reading that the rules give for
    // the same word in WordsByRules.
    dict_.AddInflection("WALKED", "WALK", 1, 3);
    bool found = false;
    // Only the item's cell is tried, and the rules are not used.
    EXPECT_EQ(Analyse("WALKED", &found), Lines({"walk/3: 1.3 walked"}));
    EXPECT_TRUE(found);
    // HOUSES is found by rules in WordsByRules. Here it has no inflection entry, and with the
    // table switched on there is no fallback to the rules.
    EXPECT_TRUE(Analyse("HOUSES", &found).empty());
    EXPECT_FALSE(found);
}

// No rule undoes IS to BE: the forms of "be" are found through an
// inflected-form table, or by checking a "be" line against the word.
TEST_F(EnglishAnalysis, FormsOfBe) {
    dict_.hasInflectionTable = true;
    dict_.AddInflection("IS", "BE", 1, 2);
    dict_.AddInflection("WERE", "BE", 1, 3);
    EXPECT_EQ(Analyse("IS"), Lines({"be/3: 1.2 is"}));
    EXPECT_EQ(Analyse("WERE"), Lines({"be/3: 1.3 were"}));

    // The second way: the caller supplies the "be" line and passes the headword "BE", and no
    // inflection entry exists for AM. Column 2 answers to "am" here and to "is" above, so one cell
    // can stand for several words.
    CLexiconData data(kEnglish, 999);
    data.AddLine(CDictLine("be", 3, 32, CInflectionMap(), CDictAttrSet(), "", "", ""));
    EXPECT_TRUE(table_->AnalyseWithRules(CStrDynLang(kEnglish, "AM"), data, "BE"));
    EXPECT_EQ(DescribeLines(data), Lines({"be/3: 1.2 am"}));
}

TEST_F(EnglishAnalysis, ResultLinesGetTheirMaps) {
    CStrDynLang word(kEnglish, "WALK");
    CLexiconData result(kEnglish, 999);
    // Both lines are put in by the caller before the call and differ only in their code. The call
    // still returns true when one of them fails, and the failing line stays in the result with its
    // flag set to 1.
    result.AddLine(CDictLine("walk", 3, 1, CInflectionMap(), CDictAttrSet(), "", "", ""));
    result.AddLine(CDictLine("walk", 3, 200, CInflectionMap(), CDictAttrSet(), "", "", ""));
    EXPECT_TRUE(table_->AnalyseWord(word, result));
    EXPECT_EQ(result.GetLineFeatureMap(0).GetAt(1), 7);
    EXPECT_EQ(result.GetLineFlag(0), 0);
    EXPECT_EQ(result.GetLineFlag(1), 1);  // code 200 selects nothing
}

// Two rules that undo WORKED to the same stem: one lookup of the stem, and
// the line is checked against both rules.
TEST(MorphAnalysis, TwoRulesToOneStem) {
    // In code 2 the stem loses its e before the ending, so LIKED undoes to LIKE through both `ed`
    // and `ed~8`. Code 1 only adds the ending, so it undoes to LIK, which the dictionary lacks.
    // Columns 3 and 4 both appear in the result, which shows that sharing one lookup loses neither
    // rule.
    testing::MorphFixture fixture;
    fixture.WriteTable(kEnglish, testing::MorphFixture::Compile(R"(
pos 0 base 0
code 1
pos 3 base 20 categories 1
code 1
cat 1 chain $ _ s ed ed ing
code 2
cat 1 chain e$ _ es ed ed~8 ing
)"));
    MemoryDict dict(kEnglish);
    dict.AddWord("like", 3, 2);
    std::unique_ptr<CMorphTableRep> table(
        CreateMorphTableRep(&fixture.Physical(), &dict, kEnglish));
    CStrDynLang word(kEnglish, "LIKED");
    CLexiconData result(kEnglish, 999);
    EXPECT_TRUE(table->AnalyseWord(word, result));
    EXPECT_EQ(dict.lookups["LIKE"], 1);
    EXPECT_EQ(dict.lookups["LIK"], 1);
    EXPECT_EQ(DescribeLines(result), Lines({"like/3: 1.3 liked 1.4 liked"}));
}

TEST_F(EnglishAnalysis, VerifyLinesByRules) {
    CLexiconData data(kEnglish, 999);
    const auto add = [&data](const char* head, uint8_t pos, uint8_t code, const char* phrase) {
        data.AddLine(CDictLine(head, pos, code, CInflectionMap(), CDictAttrSet(), "", "", phrase));
    };
    add("walk", 3, 1, "");
    add("walk", 3, 1, "");        // the same word again: the remembered forms
    add("walk out", 11, 1, "");   // phrase part of speech: untouched
    add("walk", 6, 1, "");        // no categories: flagged
    add("walk", 3, 0, "");        // no code: flagged
    add("walk", 3, 255, "walk");  // no code, a phrase: left
    // An empty rule list sets no limit, unlike the list holding only rule 1 below. Lines that fail
    // are kept in place and shown with "!", so the order and number of lines do not change, and
    // one matching line is enough for true.
    EXPECT_TRUE(table_->VerifyLinesByRules("WALKED", CArrayDyn<int32_t>(), data));
    EXPECT_EQ(DescribeLines(data),
              Lines({"walk/3: 1.3 walked 1.4 walked", "walk/3: 1.3 walked 1.4 walked",
                     "walk out/11:", "walk/6!:", "walk/3!:", "walk/3:"}));
    // A rule-number list without the "ed" rule finds nothing.
    CLexiconData other(kEnglish, 999);
    other.AddLine(CDictLine("walk", 3, 1, CInflectionMap(), CDictAttrSet(), "", "", ""));
    CArrayDyn<int32_t> rules;
    rules.Add(1);
    EXPECT_FALSE(table_->VerifyLinesByRules("WALKED", rules, other));
    EXPECT_EQ(DescribeLines(other), Lines({"walk/3!:"}));
}

TEST_F(EnglishAnalysis, CollectMatchingForms) {
    CLexiconData data(kEnglish, 999);
    data.AddLine(CDictLine("be", 3, 32, CInflectionMap(), CDictAttrSet(), "", "", ""));
    data.AddLine(CDictLine("be", 3, 32, CInflectionMap(), CDictAttrSet(), "", "", ""));
    CArrayDyn<CInflForm> items;
    // The item holds the category 1, the column 3 and the headword in upper case. The form comes
    // out in lower case although the word went in as "WERE", and the lines in `data` keep their
    // empty maps.
    items.Add(CInflForm{0, 1, 3, "BE"});
    CArrayDyn<CStrDyn> out;
    EXPECT_TRUE(table_->CollectMatchingForms("WERE", items, data, out));
    ASSERT_EQ(out.GetSize(), 1u);  // the second, equal line is skipped
    EXPECT_STREQ(out.GetAt(0).GetText(), "were");
    EXPECT_EQ(DescribeLines(data), Lines({"be/3:", "be/3:"}));
}

TEST_F(EnglishAnalysis, MatchFormColumns) {
    CLexiconData data(kEnglish, 999);
    data.AddLine(CDictLine("walk", 3, 1, CInflectionMap(), CDictAttrSet(), "", "", ""));
    data.AddLine(CDictLine("be", 3, 32, CInflectionMap(), CDictAttrSet(), "", "", ""));
    data.AddLine(CDictLine("out", 6, 255, CInflectionMap(), CDictAttrSet(), "", "", ""));
    // Column n is bit n-1 of the mask: "walked" fits columns 3 and 4, giving 0b01100. Each call
    // replaces the old value, so "Is" leaves just column 2, 0b00010, and a headword match without
    // a code returns true with 0.
    int32_t mask = 0;
    EXPECT_TRUE(table_->MatchFormColumns("walked", data, 0, 1, mask));
    EXPECT_EQ(mask, 0b01100);
    EXPECT_TRUE(table_->MatchFormColumns("Is", data, 1, 1, mask));
    EXPECT_EQ(mask, 0b00010);
    EXPECT_TRUE(table_->MatchFormColumns("out", data, 2, 1, mask));  // no code: the headword
    EXPECT_EQ(mask, 0);
    // Same bit rule, but the result is stored in the line itself: "walking" is column 5, so bit 4.
    EXPECT_TRUE(table_->MarkMatchingForms("walking", data, 0));
    EXPECT_EQ(data.GetLineFeature(0, 1), 0b10000);
}

TEST_F(EnglishAnalysis, ListAndCollectForms) {
    CMorphTable handle(&physical_, &dict_, kEnglish);
    CArrayDyn<CStrDyn> forms;
    EXPECT_TRUE(handle.ListForms("walk", 3, 1, CDictAttrList(), forms));
    std::string listed;
    for (uint32_t i = 0; i < forms.GetSize(); ++i)
        listed += std::string(forms.GetAt(i).GetText()) + " ";
    EXPECT_EQ(listed, "walk walks walked walked walking ");
    CArrayDyn<CInflForm> items;
    EXPECT_TRUE(handle.CollectForms("walk", 3, 1, CDictAttrList(), items));
    ASSERT_EQ(items.GetSize(), 4u);  // not the headword itself
    // code2 carries the column, so the first item, "walks", has 2. ListForms above also gives the
    // headword, and "walked" once for each of its two columns.
    EXPECT_EQ(items.GetAt(0).code2, 2);
    EXPECT_STREQ(items.GetAt(0).form.GetText(), "walks");
    // A handle built without a table reports success and adds nothing. The array is emptied first
    // so that the size check counts this call alone.
    CMorphTable none;
    forms.RemoveAll();
    EXPECT_TRUE(none.ListForms("walk", 3, 1, CDictAttrList(), forms));
    EXPECT_EQ(forms.GetSize(), 0u);
}

// The unknown name is passed over without spoiling the others. 0x240 is 0x200 plus 0x40, two bits
// for the three names given.
TEST(MorphAnalysis, AttrSetFromNames) {
    const CDictAttrList names = CDictAttrList::ConstructFromText("+Separable+ForceGE+NoSuchName");
    EXPECT_EQ(BuildAttrSetFromNames(3, names).GetBits32(), 0x240u);
}

}  // namespace
}  // namespace MTBase
