// Entry editing through an English lexicon over a combined dictionary (an
// ISAM main dictionary under a table overlay), watched by a dictionary that
// records the forms the lexicon hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/dictionary/combo/t_dict_combo.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/dictionary/testing/isam_fixture.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

using Forms = std::vector<std::string>;

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "FORM c1.c2" of each item.
Forms Describe(const T_DICT::CInflFormList* list) {
    Forms out;
    // The null test is part of the loop condition, so a missing list gives an empty vector; Record
    // counts on that when a deletion has no added forms.
    for (uint32_t i = 0; list != nullptr && i < list->GetSize(); ++i) {
        const CInflForm& f = list->GetAt(i);
        out.push_back(Text(f.form) + " " + std::to_string(f.code1) + "." + std::to_string(f.code2));
    }
    return out;
}

bool Has(const Forms& forms, const std::string& form) {
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// Forwards to the combined dictionary and records the edits it receives;
// with failStatus set, every exact lookup fails with that status.
class WatchedDict : public T_DICT {
  public:
    // Takes ownership of inner. The base is built first and from the raw pointer, because inner_
    // does not hold it yet when the languages are read.
    explicit WatchedDict(T_DICT* inner)
        : T_DICT(inner->GetSourceLanguage(), inner->GetTargetLanguage()), inner_(inner) {}

    int32_t failStatus = 0;
    // Counts edits only, not lookups. An edit counts even if the inner dictionary then refuses it.
    int calls = 0;
    // Both form lists are overwritten by each edit, so they describe the latest one and have to be
    // checked before the next.
    Forms newForms;
    Forms oldForms;

    int32_t CountEntries(bool keysOnly) override { return inner_->CountEntries(keysOnly); }
    bool LookupWord(CStrDyn key, CDictionaryData* data) override {
        if (failStatus != 0) {
            status_ = failStatus;
            return false;
        }
        const bool found = inner_->LookupWord(key, data);
        // The lexicon asks this wrapper for the status, so the inner one is carried over;
        // otherwise a back-end error would pass for a plain miss.
        status_ = inner_->TakeStatus();
        return found;
    }
    bool Lookup(CStrDyn key, CDictionaryData* data) override { return inner_->Lookup(key, data); }
    bool LookupLongestPrefix(CStrDyn text, int32_t& n, CDictionaryData* data) override {
        return inner_->LookupLongestPrefix(text, n, data);
    }
    bool HasEntry(const CStrDyn& key) override { return inner_->HasEntry(key); }
    bool StepEntry(int32_t direction, uint8_t pos, CDictionaryData* data) override {
        return inner_->StepEntry(direction, pos, data);
    }
    int32_t UpdateEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                          CInflFormList* added, CInflFormList* removed) override {
        // The forms are copied out as strings before the inner dictionary gets the lists, so the
        // record shows them as the lexicon handed them over.
        Record(added, removed);
        return inner_->UpdateEntries(member, key, entries, added, removed);
    }
    int32_t ReplaceEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                           CInflFormList* added, CInflFormList* removed) override {
        Record(added, removed);
        return inner_->ReplaceEntries(member, key, entries, added, removed);
    }
    int32_t DeleteEntries(int32_t member, CStrDyn key, CInflFormList* removed) override {
        // The null list empties newForms, so forms of an earlier edit do not linger after a
        // deletion.
        Record(nullptr, removed);
        return inner_->DeleteEntries(member, key, removed);
    }

  private:
    void Record(const CInflFormList* added, const CInflFormList* removed) {
        ++calls;
        newForms = Describe(added);
        oldForms = Describe(removed);
    }
    std::unique_ptr<T_DICT> inner_;
};

CDictEntry Entry(const char* headword, const char* translation, uint8_t code) {
    CDictEntry entry;
    entry.MakeUnique();
    entry.GetMutableRep()->Reset();
    entry.SetHeadword(headword);
    entry.SetTranslation(translation);
    entry.GetMutableRep()->partOfSpeech = 1;
    entry.GetMutableRep()->morphCode = code;
    return entry;
}

class LexiconEditTest : public ::testing::Test {
  protected:
    LexiconEditTest() : physical_(VANTREL_TEST_DATA_DIR) {
        // The main dictionary holds only "dog" with code 1 and the overlay starts out newly
        // created, so any other word or code a test sees was put there by that test.
        const std::string path = testing::WriteIsamDictionary(
            dir_, "MAIN", {"word=dog\ttranslation=perro\tpartofspeech=Noun\tmorphology=1"});
        auto* main = new T_DICT_ISAM(1000, 1001, CStrDyn(path.c_str()));
        auto* overlay = new T_DICT_TBL(1000, 1001, CStrDyn(dir_.File("MAIN_user").c_str()),
                                       T_DICT_TBL::kCreate, CStrDyn("user"));
        watched_ = new WatchedDict(new T_DICT_COMBO(main, overlay));
        lexicon_ = CLexicon(&physical_, 1000, 1001, watched_);
    }
    // The translations the lexicon's dictionaries hold for a word.
    std::vector<std::string> Lookup(const char* word) {
        // Asks the dictionaries by the word's own key, without the cache, the analysis or the
        // cross-references. The returned bool is not needed: after a miss data has no lines and
        // the result is empty.
        CLexiconData data(1000, 1001);
        std::vector<std::string> out;
        lexicon_.GetBody()->LookupInDictionaries(lexicon_.GetBody()->MakeKey(word), data);
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
            out.push_back(Text(data.GetLineTranslation(i)));
        }
        return out;
    }

    // Members are destroyed backwards: lexicon_ goes first and takes the dictionaries with it,
    // then physical_, whose address it was given, and last the directory that holds the dictionary
    // files.
    testing::ScratchDir dir_;
    CPhysical physical_;
    // Borrowed: the lexicon owns the dictionary, so this pointer is good only while lexicon_ holds
    // its body.
    WatchedDict* watched_;
    CLexicon lexicon_;
};

TEST_F(LexiconEditTest, UpdatingANewHeadwordHandsOverItsFormsOnly) {
    CDictEntryList entries(1000, 1001);
    // Two lines that generate the same forms give each form once.
    entries.entries.Add(Entry("house", "casa", 1));
    entries.entries.Add(Entry("house", "hogar", 1));
    EXPECT_EQ(lexicon_.ApplyEntryRecordA(0, "house", entries), 0);
    EXPECT_EQ(watched_->calls, 1);
    // Neither dictionary has "house" yet, so there are no old forms to hand over.
    EXPECT_EQ(watched_->oldForms, Forms{});
    // HOUSE itself is not in the list; only the forms that differ from the headword's key are
    // expected.
    EXPECT_EQ(watched_->newForms, (Forms{"HOUSES 1.2", "HOUSE'S 1.3", "HOUSES' 1.4"}));
    EXPECT_EQ(Lookup("house"), (std::vector<std::string>{"casa", "hogar"}));
    EXPECT_EQ(lexicon_.GetBody()->status, 0);
}

TEST_F(LexiconEditTest, ARecordWithoutCodeIsStoredWithZeroAndInflectedByTheGuessedCode) {
    CDictEntryList entries(1000, 1001);
    entries.entries.Add(Entry("box", "caja", 0xFF));
    EXPECT_EQ(lexicon_.ApplyEntryRecordB(0, "box", entries), 0);
    // The call changes the caller's own list: the 0xFF passed in has become 0 when it returns.
    EXPECT_EQ(entries.entries.GetAt(0).GetRep()->morphCode, 0);
    // The pattern "-x" guesses code 3: -es.
    EXPECT_TRUE(Has(watched_->newForms, "BOXES 1.2"));

    CDictionaryData stored(1000, 1001);
    T_DICT* dictionaries = lexicon_.GetBody()->GetDictionaries();
    ASSERT_TRUE(dictionaries->LookupWord("BOX", &stored));
    // The guess serves the forms alone. The stored line keeps 0 rather than 3, so a reader of the
    // dictionary can still tell that no code was given.
    EXPECT_EQ(stored.GetLineMorphCode(0), 0);
}

TEST_F(LexiconEditTest, ReplaceAndDeleteHandOverTheOldForms) {
    CDictEntryList entries(1000, 1001);
    entries.entries.Add(Entry("dog", "can", 3));
    EXPECT_EQ(lexicon_.ReplaceEntryRecord(0, "dog", entries), 0);
    EXPECT_TRUE(Has(watched_->oldForms, "DOGS 1.2"));   // main's line, code 1
    EXPECT_TRUE(Has(watched_->newForms, "DOGES 1.2"));  // the new line, code 3
    // "perro" came from the main dictionary, yet the combined lookup no longer shows it after the
    // replacement.
    EXPECT_EQ(Lookup("dog"), std::vector<std::string>{"can"});

    EXPECT_EQ(lexicon_.DeleteEntry(0, "dog"), 0);
    // The old forms now come from the replacing line with code 3 (DOGES), not from main's line
    // with code 1 (DOGS).
    EXPECT_EQ(watched_->oldForms, (Forms{"DOGES 1.2", "DOG'S 1.3", "DOGES' 1.4"}));
    // Deleting the replacement must not bring main's "perro" back.
    EXPECT_EQ(Lookup("dog"), std::vector<std::string>{});
    // A replacement reaches the dictionary as one edit, not as a deletion and an insertion, so the
    // two operations give two calls.
    EXPECT_EQ(watched_->calls, 2);
}

TEST_F(LexiconEditTest, AFailingLookupReturnsItsCodeWithoutEditing) {
    watched_->failStatus = 35;
    CDictEntryList entries(1000, 1001);
    entries.entries.Add(Entry("dog", "can", 1));
    EXPECT_EQ(lexicon_.ApplyEntryRecordA(0, "dog", entries), 35);
    EXPECT_EQ(lexicon_.ReplaceEntryRecord(0, "dog", entries), 35);
    EXPECT_EQ(lexicon_.DeleteEntry(0, "dog"), 35);
    EXPECT_EQ(watched_->calls, 0);
    // The dictionary's code is handed to the caller as the return value and does not stay behind
    // in the body, where a later lookup could mistake it for its own.
    EXPECT_EQ(lexicon_.GetBody()->status, 0);

    CLexicon empty;
    // A default-constructed lexicon has no dictionary to edit and answers -1, which differs from
    // the status 35 passed on above.
    EXPECT_EQ(empty.ApplyEntryRecordA(0, "dog", entries), -1);
    EXPECT_EQ(empty.DeleteEntry(0, "dog"), -1);
}

// A user's word in a table dictionary, through an English lexicon: its
// inflected forms are found once the dictionary is opened again, and go
// with the word.
TEST(LexiconUserWordTest, TheFormsOfAUserWordAreFoundAfterReopeningAndGoWithIt) {
    testing::ScratchDir dir;
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    const CStrDyn base(dir.File("ENUSER").c_str());
    // The lexicon returned owns the dictionary; the pointer stored through dict is for direct
    // checks and dies with that lexicon.
    auto open = [&](int32_t mode, T_DICT_TBL** dict) {
        *dict = new T_DICT_TBL(1000, 1001, base, mode, CStrDyn("user"));
        return CLexicon(&physical, 1000, 1001, *dict);
    };
    T_DICT_TBL* dict = nullptr;
    {
        // The block ends the lexicon, and with it the dictionary, before the same files are opened
        // again below.
        CLexicon lexicon = open(T_DICT_TBL::kCreate, &dict);
        CDictEntryList entries(1000, 1001);
        entries.entries.Add(Entry("greenhouse", "invernadero", 1));
        ASSERT_EQ(lexicon.ApplyEntryRecordA(0, "greenhouse", entries), 0);
    }
    {
        CLexicon lexicon = open(T_DICT_TBL::kOpen, &dict);
        // Only "greenhouse" was entered as a record, so the plural has to be reached through its
        // inflection.
        ASSERT_TRUE(lexicon.LookupWord("greenhouses", 0, 0));
        CLexiconData& found = lexicon.GetBody()->GetData();
        ASSERT_NE(found.GetLineCount(), 0u);
        EXPECT_EQ(Text(found.GetLineTranslation(0)), "invernadero");
        EXPECT_TRUE(lexicon.IsKnownWord("greenhouses"));

        EXPECT_EQ(lexicon.DeleteEntry(0, "greenhouse"), 0);
        uint8_t kind = 9;
        EXPECT_FALSE(dict->IsKnownWordForm("greenhouse", kind));
        EXPECT_FALSE(dict->IsKnownWordForm("greenhouses", kind));
    }
    // A third opening shows that the deletion reached the files and not just the dictionary object
    // that made it.
    CLexicon lexicon = open(T_DICT_TBL::kOpen, &dict);
    EXPECT_FALSE(lexicon.LookupWord("greenhouses", 0, 0));
    EXPECT_FALSE(lexicon.IsKnownWord("greenhouses"));
    // Browsing finds nothing of it either.
    uint8_t kind = 9;
    // "greenhouse" was the only word ever entered and sorts after "a", so a form left behind would
    // turn up here; empty text means there is none.
    EXPECT_EQ(Text(dict->GetNextWordForm("a", kind)), "");
}

}  // namespace
}  // namespace MTBase
