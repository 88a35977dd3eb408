/*
 * Runs T_DICT_ISAM against real files on disk, so that file access, key folding and cursor
 * movement are tested together. The fixture writes a small dictionary into a scratch directory,
 * opens it and hands the open object to the test, which compares the answers as plain strings. The
 * word-form tests cover two sources that are searched side by side: the dictionary's own headwords
 * and the optional inflection table. A last test opens sample dictionaries found in the build's
 * data directory instead of writing its own.
 */
#include "mt/engine/dictionary/isam/t_dict_isam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/dictionary/testing/isam_fixture.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {

namespace {

// Builds the string from pointer and length, so bytes above 0x7F and any embedded zero take part
// in the comparison.
std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "headword/translation" per line.
std::string Lines(const MTBase::CDictionaryDataVirtual& data) {
    // Flattens a result so that one comparison checks the number, order and text of its lines. Two
    // equal lines stay visible as "cat/gato;cat/gato".
    std::string out;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        if (!out.empty()) out += ";";
        out += Str(data.GetLineHeadword(i)) + "/" + Str(data.GetLineTranslation(i));
    }
    return out;
}

class TDictIsamTest : public ::testing::Test {
  protected:
    // Builds base.IDD (and base.IID when forms are given) from UTF-8 lines.
    std::string Make(const std::string& base, int32_t source, int32_t target,
                     const std::vector<std::string>& entries,
                     const std::vector<std::string>& forms = {}) {
        IsamDictOptions options;
        options.sourceLanguage = source;
        options.targetLanguage = target;
        options.description = "Sample";
        return MTBase::testing::WriteIsamDictionary(dir_, base, entries, forms, options);
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
    // void. A failed open is therefore reported, but the object is still returned.
    std::unique_ptr<T_DICT_ISAM> Open(const std::string& path, int32_t source, int32_t target) {
        auto dict = std::make_unique<T_DICT_ISAM>(source, target, CStrDyn(path.c_str()));
        EXPECT_FALSE(dict->HasError()) << dict->GetStatus();
        return dict;
    }
    // Six entry lines give five different headwords, because cat is there twice. The counts,
    // positions and walks in the tests below depend on this: with upper-cased keys the order is
    // APPLE, BIG, CAT, DR., RUN. Changing an entry here shifts those expected values.
    std::unique_ptr<T_DICT_ISAM> English() {
        return Open(Make("ESGEN", 1000, 1001,
                         {"word=apple\ttranslation=manzana\tpartofspeech=Noun",
                          "word=big\ttranslation=grande\tpartofspeech=Adj.",
                          "word=cat\ttranslation=gato\tpartofspeech=Noun",
                          "word=cat\ttranslation=gato\tpartofspeech=Noun",
                          "word=Dr.\ttranslation=Dr.\tpartofspeech=Noun",
                          "word=run\ttranslation=correr\tpartofspeech=Verb"}),
                    1000, 1001);
    }

    // gtest builds a new fixture for each test, so dictionaries with the same base name in
    // different tests do not meet. The dictionary objects are locals of the test body and are gone
    // before this member is destroyed.
    MTBase::testing::ScratchDir dir_;
};

TEST_F(TDictIsamTest, GermanKeysAreFoldedBeforeUpperCasing) {
    // The entries are UTF-8 source text, while the lookups below pass single Windows-1252 bytes
    // such as 0xDF.
    const std::vector<std::string> entries = {"word=Straße\ttranslation=street\tpartofspeech=Noun",
                                              "word=Haus\ttranslation=house\tpartofspeech=Noun",
                                              "word=Zug\ttranslation=train\tpartofspeech=Noun"};
    auto dict =
        Open(Make("GEGEN", 1002, 1000, entries, {"Häuser\tHaus\t1\t2", "Hause\tHaus\t2\t3"}), 1002,
             1000);
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it.
    EXPECT_TRUE(
        dict->HasEntry("stra\xDF"
                       "e"));
    uint8_t kind = 9;
    EXPECT_TRUE(
        dict->IsKnownWordForm("stra\xDF"
                              "e",
                              kind));
    // kind tells which source knew the word: 1 for a dictionary headword, 0 for a form from the
    // inflection table. It starts at 9, a value neither source gives, so an output left unset
    // would show.
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(dict->IsKnownWordForm("H\xE4user", kind));
    EXPECT_EQ(kind, 0);
    // The umlaut is folded to two letters, not dropped: "H\xE4user" becomes HAEUSER, whereas
    // "Hauser" becomes HAUSER, which is in neither source.
    EXPECT_FALSE(dict->IsKnownWordForm("Hauser", kind));
    EXPECT_TRUE(dict->HasInflectionTable());
    T_DICT::CInflFormList forms;
    // LookupInflections is given the folded upper-case key and returns the base form with the two
    // code columns of the form line, here 1 and 2.
    ASSERT_TRUE(dict->LookupInflections("HAEUSER", forms));
    ASSERT_EQ(forms.GetSize(), 1u);
    EXPECT_EQ(Str(forms.GetAt(0).form), "HAUS");
    EXPECT_EQ(forms.GetAt(0).code1, 1);
    EXPECT_EQ(forms.GetAt(0).code2, 2);
    // The dictionary's successor HAUS comes before the form HAUSE.
    EXPECT_EQ(Str(dict->GetNextWordForm("Hau", kind)), "HAUS");
    EXPECT_EQ(kind, 1);
    // Going back from HAUSF, the form HAUSE is nearer than the headword HAUS, so the inflection
    // table wins this time.
    EXPECT_EQ(Str(dict->GetPrevWordForm("Hausf", kind)), "HAUSE");
    EXPECT_EQ(kind, 0);
    // HAEUSER sorts before HAUS, as E comes before U, so the first word at or after A is a form.
    EXPECT_EQ(Str(dict->GetNearestWordForm("A", kind)), "HAEUSER");

    // The reverse case for stepping forward: the form HAUPT sorts before the headword HAUS, so the
    // answer comes from the inflection table with kind 0.
    auto other = Open(Make("GEOTHER", 1002, 1000, entries, {"Haupt\tHaus\t1\t1"}), 1002, 1000);
    EXPECT_EQ(Str(other->GetNextWordForm("Hau", kind)), "HAUPT");
    EXPECT_EQ(kind, 0);
}

TEST_F(TDictIsamTest, WithoutInflectionFileOnlyTheDictionaryAnswers) {
    auto dict = English();
    uint8_t kind = 9;
    EXPECT_FALSE(dict->HasInflectionTable());
    EXPECT_TRUE(dict->IsKnownWordForm("Apple", kind));
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(dict->IsKnownWordForm("apples", kind));
    // The start word need not exist. APPLES is unknown, and the answer is the next headword after
    // the place where it would stand.
    EXPECT_EQ(Str(dict->GetNextWordForm("apples", kind)), "BIG");
    EXPECT_EQ(kind, 1);
    T_DICT::CInflFormList forms;
    EXPECT_FALSE(dict->LookupInflections("APPLES", forms));
    EXPECT_FALSE(dict->HasError());
}

TEST_F(TDictIsamTest, LookupStepAndCount) {
    auto dict = English();
    MTBase::CDictionaryData data(1000, 1001);
    EXPECT_TRUE(dict->LookupWord("CAT", &data));
    EXPECT_EQ(Lines(data), "cat/gato;cat/gato");
    EXPECT_FALSE(dict->LookupWord("CATS", &data));
    int32_t length = 0;
    // BIGGER is no headword, but its first three letters are. The matched length is returned along
    // with the entry's lines.
    ASSERT_TRUE(dict->LookupLongestPrefix("BIGGER", length, &data));
    EXPECT_EQ(length, 3);

    // Part of speech 1 skips the adjective; 0 moves one entry. The start
    // is the lookup key, else the first headword.
    MTBase::CLexiconData browse(1000, 1001);
    browse.SetLookupKey("APPLE");
    // Starting from APPLE, the step passes big, an adjective, and stops at the noun cat. Both cat
    // lines arrive as one entry.
    ASSERT_TRUE(dict->StepEntry(1, 1, &browse));
    EXPECT_EQ(Lines(browse), "cat/gato;cat/gato");
    browse.SetLookupKey("APPLE");
    ASSERT_TRUE(dict->StepEntry(1, 0, &browse));
    EXPECT_EQ(Lines(browse), "big/grande");
    // A successful step also moves the lookup key to the entry reached, which is why the key is
    // set back to APPLE before each further step.
    EXPECT_EQ(Str(browse.GetLookupKey()), "big");
    browse.SetLookupKey("APPLE");
    // APPLE is the first entry, so there is nothing before it and the step answers false.
    EXPECT_FALSE(dict->StepEntry(-1, 0, &browse));
    // data still holds the big entry from the prefix lookup, and that headword is the starting
    // point, so one step forward reaches cat.
    ASSERT_TRUE(dict->StepEntry(1, 0, &data));
    EXPECT_EQ(Lines(data), "cat/gato;cat/gato");

    // The repeated line of CAT is counted once.
    EXPECT_EQ(dict->CountEntries(false), 5);
    EXPECT_EQ(dict->CountEntries(true), 5);
    EXPECT_EQ(dict->GetEntryCount(), 5);
    // Positions count from 0 over distinct keys: APPLE 0, BIG 1, CAT 2. A lookup with HasEntry
    // leaves the current position on the key it found.
    EXPECT_EQ(Str(dict->GetKeyAtPosition(2)), "CAT");
    dict->HasEntry("CAT");
    EXPECT_EQ(dict->GetCurrentPosition(), 2);
    EXPECT_TRUE(dict->GetAbbreviations()->Contains("DR."));
}

TEST_F(TDictIsamTest, HeadwordsEntriesAndInfo) {
    auto dict = English();
    // The headword calls return the spelling as stored, "big", where the word-form calls return
    // the upper-case key BIG. Past either end they return an empty text.
    EXPECT_EQ(Str(dict->GetNextHeadword(0, "apple")), "big");
    EXPECT_EQ(Str(dict->GetNextEntryWord("bat")), "big");
    EXPECT_EQ(Str(dict->GetPrevHeadword(0, "cat")), "big");
    EXPECT_EQ(Str(dict->GetPrevEntryWord("apple")), "");
    EXPECT_EQ(Str(dict->GetNextHeadword(0, "run")), "");
    EXPECT_TRUE(dict->HasHeadword(0, "cat"));
    // HasHeadword compares the exact spelling, so "Cat" does not match the stored "cat".
    EXPECT_FALSE(dict->HasHeadword(0, "Cat"));

    const T_DICT::CDictEntryList entries = dict->GetEntries(0, "run");
    // The list carries Windows primary language ids, 9 and 10, although the dictionary was opened
    // with the engine codes 1000 and 1001.
    EXPECT_EQ(entries.sourceLanguage, 9);
    EXPECT_EQ(entries.targetLanguage, 10);
    ASSERT_EQ(entries.entries.GetSize(), 1u);
    const auto& entry = entries.entries.GetAt(0);
    EXPECT_EQ(Str(entry.GetHeadword()), "run");
    EXPECT_EQ(Str(entry.GetTranslation()), "correr");
    EXPECT_EQ(entry.GetRep()->partOfSpeech, 3);
    EXPECT_EQ(dict->GetEntries(0, "nothing").entries.GetSize(), 0u);

    const T_DICT::CDictInfo info = dict->GetInfo();
    // The name is the file's base name ESGEN without its first two letters.
    EXPECT_EQ(Str(info.name), "GEN");
    EXPECT_EQ(Str(info.description), "Sample");
    EXPECT_EQ(info.writable, 0);
    EXPECT_FALSE(dict->IsWritable());
}

TEST_F(TDictIsamTest, EditingIsRefusedWithoutError) {
    auto dict = English();
    T_DICT::CDictEntryList entries;
    T_DICT::CInflFormList forms;
    // A refused edit is reported through the return value alone. The dictionary's own error state
    // stays clear and the entry count stays at 5.
    EXPECT_EQ(dict->AddEntries(0, "X", &entries, &forms), kStatusReadOnly);
    EXPECT_EQ(dict->UpdateEntries(0, "X", &entries, &forms, &forms), kStatusReadOnly);
    EXPECT_EQ(dict->ReplaceEntries(0, "X", &entries, &forms, &forms), kStatusReadOnly);
    EXPECT_EQ(dict->DeleteEntries(0, "X", &forms), kStatusReadOnly);
    EXPECT_EQ(dict->ReleaseEntry(0, "X"), 0);
    EXPECT_FALSE(dict->HasError());
    EXPECT_EQ(dict->GetEntryCount(), 5);
}

TEST_F(TDictIsamTest, IndexWalksBothWays) {
    auto dict = English();
    std::unique_ptr<T_INDEX> index(dict->NewIndex());
    ASSERT_NE(index, nullptr);
    MTBase::CDictionaryData data(1000, 1001);
    // No key equals B, so the seek lands on the first one after it, BIG.
    ASSERT_TRUE(index->SeekAtOrAfter(&data, "B"));
    EXPECT_EQ(Lines(data), "big/grande");
    ASSERT_TRUE(index->ReadNext(&data));
    EXPECT_EQ(Lines(data), "cat/gato;cat/gato");
    // Other lookups do not move the index.
    dict->HasEntry("RUN");
    ASSERT_TRUE(index->ReadPrev(&data));
    EXPECT_EQ(Lines(data), "big/grande");
    ASSERT_TRUE(index->ReadCurrent(&data));
    EXPECT_EQ(Lines(data), "big/grande");
    std::vector<std::string> forward;
    while (index->ReadNext(&data)) forward.push_back(Lines(data));
    EXPECT_EQ(forward, (std::vector<std::string>{"cat/gato;cat/gato", "Dr./Dr.", "run/correr"}));
    // The failed ReadNext that ended the forward walk left the index on run, not behind it. Going
    // back therefore gives Dr., cat, big and apple, four entries. Reaching an end is not an error
    // either, so the status stays 0.
    int back = 0;
    while (index->ReadPrev(&data)) ++back;
    EXPECT_EQ(back, 4);
    EXPECT_EQ(index->status, 0);
    // A missing output object, by contrast, does set the index's status.
    EXPECT_FALSE(index->SeekAtOrAfter(nullptr, "B"));
    EXPECT_EQ(index->status, 3);
}

TEST_F(TDictIsamTest, MissingAndDamagedFilesAreErrors) {
    // The constructor does not throw for a file that is not there. The failure is kept as a
    // status, and later lookups simply answer false.
    auto missing = std::make_unique<T_DICT_ISAM>(1000, 1001, CStrDyn(dir_.File("NONE").c_str()));
    EXPECT_TRUE(missing->HasError());
    EXPECT_EQ(missing->TakeStatus(), 3);
    MTBase::CDictionaryData data(1000, 1001);
    EXPECT_FALSE(missing->LookupWord("CAT", &data));

    const std::string path = Make("ESDAMAGED", 1000, 1001,
                                  {"word=apple\ttranslation=manzana\tpartofspeech=Noun",
                                   "word=cat\ttranslation=gato\tpartofspeech=Noun"});
    std::string bytes = dir_.Read("ESDAMAGED.IDD");
    // Three bytes are cut from the end of the file. The dictionary still opens and APPLE can still
    // be read; the damage shows only when CAT is fetched, and then as status 6 rather than as a
    // plain miss.
    dir_.Write("ESDAMAGED.IDD", bytes.substr(0, bytes.size() - 3));
    auto dict = std::make_unique<T_DICT_ISAM>(1000, 1001, CStrDyn(path.c_str()));
    ASSERT_FALSE(dict->HasError());
    EXPECT_TRUE(dict->LookupWord("APPLE", &data));
    EXPECT_FALSE(dict->LookupWord("CAT", &data));
    EXPECT_TRUE(dict->HasError());
    EXPECT_EQ(dict->TakeStatus(), 6);
}

}  // namespace

namespace {

TEST(SampleDictionariesTest, BuiltSamplesAnswerThroughTheBackEnd) {
    const std::string dir = VANTREL_TEST_DATA_DIR;
    T_DICT_ISAM english(1000, 1001, CStrDyn((dir + "/ESGEN").c_str()));
    ASSERT_FALSE(english.HasError()) << english.GetStatus();
    MTBase::CDictionaryData data(1000, 1001);
    ASSERT_TRUE(english.LookupWord("HOUSE", &data));
    EXPECT_EQ(Lines(data), "house/casa");
    ASSERT_TRUE(english.LookupWord("LOOK", &data));
    // The entry for LOOK has more than one line; the second holds a phrase under the same
    // headword.
    EXPECT_EQ(Str(data.GetLineRef(1).GetPhrase()), "look after");
    EXPECT_TRUE(english.HasEntry("color"));
    EXPECT_TRUE(english.HasEntry("center"));
    EXPECT_TRUE(english.GetAbbreviations()->Contains("DR."));
    uint8_t kind = 9;
    // houses is known only through the inflection table, hence kind 0.
    EXPECT_TRUE(english.IsKnownWordForm("houses", kind));
    EXPECT_EQ(kind, 0);
    T_DICT::CInflFormList forms;
    ASSERT_TRUE(english.LookupInflections("WAS", forms));
    EXPECT_EQ(Str(forms.GetAt(0).form), "BE");
    // went is a form of go the build generated from go's morphology code.
    EXPECT_FALSE(english.HasEntry("went"));
    ASSERT_TRUE(english.LookupInflections("WENT", forms));
    EXPECT_EQ(Str(forms.GetAt(0).form), "GO");
    EXPECT_EQ(forms.GetAt(0).code1, 1);
    EXPECT_EQ(forms.GetAt(0).code2, 3);

    T_DICT_ISAM german(1002, 1000, CStrDyn((dir + "/GEGEN").c_str()));
    ASSERT_FALSE(german.HasError()) << german.GetStatus();
    EXPECT_TRUE(
        german.HasEntry("Stra\xDF"
                        "e"));
    ASSERT_TRUE(german.LookupInflections("HAEUSER", forms));
    EXPECT_EQ(Str(forms.GetAt(0).form), "HAUS");
    EXPECT_EQ(Str(german.GetInfo().description), "German-English general");
}

}  // namespace

}  // namespace MTBase
