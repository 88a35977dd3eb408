// Browsing by headword over an ISAM dictionary with an inflection file,
// and the morphology questions of the entry editor, with the sample
// installation's morphology tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/testing/isam_fixture.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

class LexiconBrowseTest : public ::testing::Test {
  protected:
    LexiconBrowseTest() : physical_(VANTREL_TEST_DATA_DIR) {}

    // An English lexicon over an ISAM dictionary of the entry texts and
    // form lines.
    CLexicon English(const std::vector<std::string>& entries,
                     const std::vector<std::string>& forms) {
        const std::string path = testing::WriteIsamDictionary(dir_, "BROWSE", entries, forms);
        auto* dict = new T_DICT_ISAM(1000, 1001, CStrDyn(path.c_str()));
        EXPECT_FALSE(dict->HasError());
        return CLexicon(&physical_, 1000, 1001, dict);
    }
    CLexicon Sample() {
        return English({"word=apple\ttranslation=manzana\tpartofspeech=Noun\tmorphology=1",
                        "word=dog\ttranslation=perro\tpartofspeech=Noun\tmorphology=1",
                        "word=house\ttranslation=casa\tpartofspeech=Noun\tmorphology=1",
                        "word=Paris\ttranslation=Par\xC3\xADs\tpartofspeech=Noun",
                        "word=zebra\ttranslation=cebra\tpartofspeech=Noun\tmorphology=1"},
                       // "dogs" is what the table makes of dog; "doggen" is not.
                       {"dogs\tdog\t1\t2", "doggen\tdog\t1\t2"});
    }

    testing::ScratchDir dir_;
    CPhysical physical_;
};

TEST_F(LexiconBrowseTest, KnownWordsAreHeadwordsInAnyCaseOrFormsTheTableReproduces) {
    CLexicon lexicon = Sample();
    ASSERT_FALSE(lexicon.IsUnusable());
    const struct {
        const char* word;
        bool known;
    } cases[] = {{"PARIS", true}, {"paris", true},   {"dog", true},  {"dogs", true},
                 {"DOGS", true},  {"doggen", false}, {"cat", false}, {"houses", false}};
    for (const auto& c : cases) EXPECT_EQ(lexicon.IsKnownWord(c.word), c.known) << c.word;
    EXPECT_EQ(lexicon.GetBody()->status, 0);
}

TEST_F(LexiconBrowseTest, NeighbouringHeadwords) {
    CLexicon lexicon = Sample();
    // Simple: the nearest headword after the word; Full: the one before.
    EXPECT_EQ(Text(lexicon.FindBaseFormSimple("cat")), "dog");
    EXPECT_EQ(Text(lexicon.FindBaseFormFull("cat")), "apple");
    EXPECT_EQ(Text(lexicon.FindBaseFormSimple("mouse")), "Paris");
    EXPECT_EQ(Text(lexicon.FindBaseFormFull("zoo")), "zebra");
    EXPECT_EQ(Text(lexicon.FindBaseFormSimple("zoo")), "");
    EXPECT_EQ(Text(lexicon.FindBaseFormFull("aardvark")), "");
    // A neighbour in the inflection file counts with the spellings the
    // table reproduces from it.
    EXPECT_EQ(Text(lexicon.FindBaseFormSimple("doggen")), "dogs");
    EXPECT_EQ(Text(lexicon.FindBaseFormFull("dogz")), "dogs");

    // A known word comes back as typed, an unknown one as a neighbour
    // (the one before it when there is one).
    EXPECT_EQ(Text(lexicon.NormaliseHeadword("PARIS")), "PARIS");
    EXPECT_EQ(Text(lexicon.NormaliseHeadword("cat")), "apple");
    EXPECT_EQ(Text(lexicon.NormaliseHeadword("aardvark")), "apple");
    EXPECT_EQ(lexicon.GetBody()->status, 0);
}

// A dictionary whose every exact lookup fails with a lock error.
class FailingDict : public testing::MemoryDict {
  public:
    FailingDict() : MemoryDict(1000, 1001) { AddWord("dog", 1, 1); }
    bool LookupWord(CStrDyn, CDictionaryData*) override {
        status_ = 35;
        return false;
    }
    CStrDyn GetNextWordForm(CStrDyn, uint8_t& kind) override {
        kind = 1;
        return "DOG";
    }
};

TEST_F(LexiconBrowseTest, ADictionaryErrorStopsEveryQuestion) {
    CLexicon lexicon(&physical_, 1000, 1001, new FailingDict());
    EXPECT_FALSE(lexicon.IsKnownWord("dog"));
    EXPECT_EQ(lexicon.GetBody()->status, 35);
    EXPECT_EQ(Text(lexicon.FindBaseFormSimple("cat")), "");
    EXPECT_EQ(lexicon.GetBody()->status, 35);
    EXPECT_EQ(Text(lexicon.FindBaseFormFull("cat")), "");
    EXPECT_EQ(lexicon.GetBody()->status, 35);
    EXPECT_EQ(Text(lexicon.NormaliseHeadword("cat")), "");
    EXPECT_EQ(lexicon.GetBody()->status, 35);

    CLexicon empty;
    EXPECT_FALSE(empty.IsKnownWord("dog"));
    EXPECT_EQ(Text(empty.NormaliseHeadword("dog")), "");
}

// The sample German.MOD: Haus (1) for masculine and neuter words not ending
// in "e", Tür (2) for feminine words, Bahnhof (3) for masculine words not
// ending in "s", "ß" or "z".
TEST_F(LexiconBrowseTest, MorphologyChoicesOfTheSampleModuleByGender) {
    CLexicon lexicon(&physical_, 1002, 1000, new testing::MemoryDict(1002, 1000));
    const auto choices = [&](const char* word, int32_t selector) {
        CArrayDyn<CStrFlag> list;
        list.Add(CStrFlag("kept", 9));
        // Only the low byte of the key counts.
        const int32_t n = lexicon.GetMorphologyChoices(word, 0x100 | 1, selector, list);
        EXPECT_EQ(n, static_cast<int32_t>(list.GetSize()));
        std::vector<std::string> out;
        for (uint32_t i = 1; i < list.GetSize(); ++i) {
            out.push_back(std::to_string(list.GetAt(i).flag) + " " + Text(list.GetAt(i).text));
        }
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(choices("Bahnhof", 1), (Texts{"1 Haus, H\xE4user",
                                            "3 Bahnhof, Bahnh\xF6"
                                            "fe"}));
    EXPECT_EQ(choices("Haus", 1), (Texts{"1 Haus, H\xE4user"}));
    EXPECT_EQ(choices("Haus", 3), (Texts{"1 Haus, H\xE4user"}));
    EXPECT_EQ(choices("T\xFCr", 2), (Texts{"2 T\xFCr, T\xFCren"}));
    EXPECT_EQ(choices("Lampe", 3), Texts{});
    EXPECT_EQ(choices("Haus", 4), Texts{});  // no class takes both genders
    EXPECT_EQ(choices("Haus", 7), Texts{});  // no gender

    CArrayDyn<CStrFlag> none;
    EXPECT_EQ(CLexicon().GetMorphologyChoices("Haus", 1, 1, none), 0);
}

TEST_F(LexiconBrowseTest, InflectionValuesAndWordClasses) {
    CLexicon english(&physical_, 1000, 1001, new testing::MemoryDict(1000, 1001));
    CArrayDyn<CStrDyn> forms;
    ASSERT_TRUE(english.GetInflectionValues("walk", 3, 1, CDictAttrList(), 0, forms));
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < forms.GetSize(); ++i) texts.push_back(Text(forms.GetAt(i)));
    EXPECT_EQ(texts, (std::vector<std::string>{"walk", "walks", "walked", "walked", "walking"}));

    // No inflector for the language: no forms.
    CLexicon unknown(&physical_, 1234, 1000, nullptr);
    CArrayDyn<CStrDyn> none;
    EXPECT_FALSE(unknown.GetInflectionValues("walk", 3, 1, CDictAttrList(), 0, none));
    EXPECT_EQ(none.GetSize(), 0u);

    // The German patterns by gender: a feminine noun in -e takes -n (Katze),
    // a masculine one declines weak (Junge); no pattern is written for both
    // genders or for none.
    CLexicon german(&physical_, 1002, 1000, new testing::MemoryDict(1002, 1000));
    const struct {
        int32_t selector;
        uint8_t result;
    } cases[] = {{2, 6}, {1, 15}, {4, 0xFF}, {7, 0xFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(german.CheckWordAttribute("Lampe", 1, c.selector), c.result) << c.selector;
    }
    EXPECT_EQ(CLexicon().CheckWordAttribute("Lampe", 1, 2), 0);
}

}  // namespace
}  // namespace MTBase
