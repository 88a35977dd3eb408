/*
 * Tests the base classes through small in-memory back ends. MapDict overrides just the pure
 * virtual operations, so every other call on it reaches a T_DICT default; MapIndex does the same
 * for the cursor over the same map. WordForms scripts the three word form answers to show which
 * one the base picks. Together the tests fix the default answers, the life of a status from
 * failure to TakeStatus, and the exact matching built on nearest lookups.
 */
#include "mt/engine/dictionary/t_dict.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "mt/engine/dictionary/wordinfo/word_info.h"

namespace MTBase {

namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// A back end over a map from key to the headwords stored under it (one line
// per headword, translation "t:" + headword). A key in `failing` makes the
// store report status 7.
class MapDict : public T_DICT {
  public:
    MapDict() : T_DICT(1000, 1001) {}

    std::map<std::string, std::vector<std::string>> entries;
    std::string failing;

    // Counts keys, not lines: two headwords under one key count as one.
    int32_t CountEntries(bool) override { return static_cast<int32_t>(entries.size()); }
    bool Lookup(CStrDyn key, CDictionaryData* data) override {
        // Each lookup starts from status 0, so an earlier failure is not reported again.
        status_ = 0;
        // Tested before the map is searched, so the failure happens even though the key is stored.
        if (Str(key) == failing) {
            status_ = 7;
            return false;
        }
        // Finds the least key not below the wanted one. Past the last key the last entry is read
        // instead, so only an empty map gives false.
        auto it = entries.lower_bound(Str(key));
        if (it == entries.end()) {
            if (entries.empty()) return false;
            --it;
        }
        Read(it->second, data);
        return true;
    }
    bool LookupLongestPrefix(CStrDyn, int32_t& matchedLength, CDictionaryData*) override {
        matchedLength = 0;
        return false;
    }
    // Leaves the status alone, so a missing key raises no error.
    bool HasEntry(const CStrDyn& key) override { return entries.count(Str(key)) != 0; }
    bool StepEntry(int32_t, uint8_t, CDictionaryData*) override { return false; }

    // Appends the lines (the caller empties data first).
    static void Read(const std::vector<std::string>& headwords, CDictionaryData* data) {
        for (const auto& h : headwords) {
            // The temporary string behind c_str() lives until the end of this full expression,
            // which covers the AddLine call.
            data->AddLine(MTBase::CDictLine(h.c_str(), 1, 0, MTBase::CInflectionMap(),
                                            MTBase::CDictAttrSet(), ("t:" + h).c_str(), "", ""));
        }
    }
};

// Walks the dictionary's own map, so the dictionary must outlive the cursor. The iterator has no
// position until SeekAtOrAfter sets one, so a seek must come before any read or step.
class MapIndex : public T_INDEX {
  public:
    explicit MapIndex(MapDict* dict) : dict_(dict) {}
    bool SeekAtOrAfter(CDictionaryData* data, CStrDyn key) override {
        // May land on a later key or on the end; ReadCurrent turns the end into false.
        it_ = dict_->entries.lower_bound(Str(key));
        return ReadCurrent(data);
    }
    bool ReadNext(CDictionaryData* data) override {
        // The first test keeps the end from being stepped over. Running off the last entry leaves
        // the cursor at the end, from where ReadPrev returns to that last entry.
        if (it_ == dict_->entries.end() || ++it_ == dict_->entries.end()) return false;
        return ReadCurrent(data);
    }
    bool ReadPrev(CDictionaryData* data) override {
        // This also covers an empty map, where begin and end are equal.
        if (it_ == dict_->entries.begin()) return false;
        --it_;
        return ReadCurrent(data);
    }
    bool ReadCurrent(CDictionaryData* data) override {
        // Cleared before the end is tested, so a failed read leaves no old lines, and because Read
        // only appends.
        data->RemoveAllLines();
        if (it_ == dict_->entries.end()) return false;
        MapDict::Read(it_->second, data);
        return true;
    }

  private:
    MapDict* dict_;
    std::map<std::string, std::vector<std::string>>::iterator it_;
};

// Each override writes its own kind, so a test can tell which answer the base returned: 1 for a
// known word, 0 for the previous form and 1 for the next.
class WordForms : public MapDict {
  public:
    std::string known, previous, next;
    bool IsKnownWordForm(CStrDyn word, uint8_t& kind) override {
        // Set even when the word is unknown, so a later kind of 0 proves that GetPrevWordForm was
        // asked.
        kind = 1;
        return Str(word) == known;
    }
    CStrDyn GetPrevWordForm(CStrDyn, uint8_t& kind) override {
        kind = 0;
        return previous.c_str();
    }
    CStrDyn GetNextWordForm(CStrDyn, uint8_t& kind) override {
        kind = 1;
        return next.c_str();
    }
};

TEST(TDictTest, AbbreviationsAreTheDictionarysOwn) {
    MapDict first;
    MapDict second;
    first.GetAbbreviations()->Add("etc.");
    EXPECT_TRUE(first.GetAbbreviations()->Contains("etc."));
    // Adding to one dictionary must change neither another dictionary nor the shared empty set.
    EXPECT_FALSE(second.GetAbbreviations()->Contains("etc."));
    EXPECT_FALSE(CAbbreviation::GetSharedEmpty()->Contains("etc."));
}

TEST(TDictTest, BaseDefaults) {
    MapDict dict;
    EXPECT_TRUE(dict.IsWritable());
    EXPECT_TRUE(dict.IsSpecialMemberWritable());
    EXPECT_EQ(dict.GetEnabled(), 1);
    EXPECT_EQ(dict.GetLocationFlag(), 0);
    EXPECT_EQ(dict.GetReserved2(), 0);
    ASSERT_NE(dict.GetAbbreviations(), nullptr);
    EXPECT_NE(dict.GetAbbreviations(), CAbbreviation::GetSharedEmpty());
    EXPECT_EQ(Str(dict.GetAbbreviations()->ToText()), "");
    EXPECT_EQ(dict.GetMemberCount(), 0);
    EXPECT_EQ(dict.FindMember("MAIN"), -1);
    EXPECT_EQ(Str(dict.GetMemberName(0)), "");
    // No cursor is made here, so there is nothing to delete.
    EXPECT_EQ(dict.NewIndex(), nullptr);
    EXPECT_EQ(dict.GetGeneralMember(), nullptr);
    EXPECT_EQ(dict.GetSpecialMember(), nullptr);
    EXPECT_TRUE(dict.SetOrder(T_DICT::COrderList()));
    EXPECT_FALSE(dict.HasInflectionTable());
    EXPECT_FALSE(dict.StoreEntry(nullptr));
    EXPECT_FALSE(dict.RemoveEntry("X"));
    EXPECT_FALSE(dict.ReservedFalse1());
    EXPECT_FALSE(dict.ReservedFalse2());
    EXPECT_TRUE(dict.ReservedTrue());
    EXPECT_EQ(dict.ReservedZero(), 0);
    EXPECT_EQ(dict.GetCurrentPosition(), 0);
    EXPECT_EQ(Str(dict.GetKeyAtPosition(5)), "");
    dict.SetEntryCount(12);
    EXPECT_EQ(dict.GetEntryCount(), 12);
    MTBase::CArrayDyn<MTBase::CDictInfo> infos;
    EXPECT_FALSE(dict.CollectInfo(infos));
    MTBase::CDictInfo info = dict.GetInfo();
    // The lengths are unsigned, so one sum of 0 stands for two empty texts.
    EXPECT_EQ(info.name.GetLength() + info.description.GetLength(), 0u);
    EXPECT_EQ(info.sourceLanguage + info.targetLanguage + info.writable + info.journaled +
                  info.enabled + info.modifiable,
              0);
    EXPECT_EQ(dict.GetEntries(0, "X").entries.GetSize(), 0u);
    EXPECT_EQ(dict.GetEntriesForUpdate(0, "X").entries.GetSize(), 0u);
    // Null lists are fine here because the base ignores its arguments.
    EXPECT_EQ(dict.AddEntries(0, "X", nullptr, nullptr), 0);
    EXPECT_EQ(dict.UpdateEntries(0, "X", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(dict.ReplaceEntries(0, "X", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(dict.DeleteEntries(0, "X", nullptr), 0);
    EXPECT_EQ(dict.ReleaseEntry(0, "X"), 0);
    EXPECT_FALSE(dict.HasHeadword(0, "X"));
    // 9 is a value the base does not use; the calls below check only the returned text.
    uint8_t kind = 9;
    EXPECT_EQ(Str(dict.GetNearestWordForm("X", kind)), "");
    EXPECT_EQ(Str(dict.GetNextEntryWord("X")), "");
}

TEST(TDictTest, StatusProtocol) {
    MapDict dict;
    dict.entries["HOUSE"] = {"house"};
    dict.failing = "BROKEN";
    CDictionaryData data(1000, 1001);
    // A missing key is an answer, not an error.
    EXPECT_FALSE(dict.LookupWord("GARDEN", &data));
    // HasEntry already answered no, so Lookup, which would have read "HOUSE" as the fallback, was
    // not called.
    EXPECT_FALSE(dict.HasError());
    // A store failure travels in the status until taken, once.
    dict.entries["BROKEN"] = {"broken"};
    // The key had to be stored first: without it HasEntry would end the lookup before the store
    // could fail with 7.
    EXPECT_FALSE(dict.LookupWord("BROKEN", &data));
    EXPECT_TRUE(dict.HasError());
    EXPECT_EQ(dict.GetStatus(), 7);
    EXPECT_EQ(dict.TakeStatus(), 7);
    // The first take cleared the status, so the second finds 0.
    EXPECT_EQ(dict.TakeStatus(), 0);
    // No data object: status 3.
    EXPECT_FALSE(dict.LookupWord("HOUSE", nullptr));
    // The null test comes before any access to the store, so 3 appears although "HOUSE" exists.
    EXPECT_EQ(dict.TakeStatus(), 3);
}

TEST(TDictTest, LookupWordNeedsTheSameFirstHeadwordKey) {
    MapDict dict;
    dict.entries["HOUSE"] = {"house", "House"};
    dict.entries["HOUSES"] = {"dwelling"};
    MTBase::CLexiconData data(1000, 1001);  // keeps its lookup key
    ASSERT_TRUE(dict.LookupWord("HOUSE", &data));
    // Both headwords are read, but only the key of the first is compared with "HOUSE".
    EXPECT_EQ(data.GetLineCount(), 2u);
    EXPECT_EQ(Str(data.GetLookupKey()), "HOUSE");
    // The nearest entry's first headword has another key: false, lines kept.
    EXPECT_FALSE(dict.LookupWord("HOUSES", &data));
    // One line, not three: LookupWord emptied data of the two "HOUSE" lines before reading this
    // entry.
    EXPECT_EQ(data.GetLineCount(), 1u);
    EXPECT_EQ(Str(data.GetFirstHeadword()), "dwelling");
}

TEST(TDictTest, CursorDefaults) {
    MapDict dict;
    dict.entries["B"] = {"b"};
    dict.entries["D"] = {"d"};
    // Declared after the dictionary and therefore destroyed before it, as the interface requires.
    MapIndex index(&dict);
    CDictionaryData data(1000, 1001);
    EXPECT_TRUE(index.SeekExact(&data, "B"));
    EXPECT_EQ(Str(data.GetFirstHeadword()), "b");
    // The editable steps are plain ReadNext and ReadPrev in the base, so they go from "B" to "D"
    // and back.
    EXPECT_TRUE(index.NextEditableEntry(&data));
    EXPECT_EQ(Str(data.GetFirstHeadword()), "d");
    EXPECT_TRUE(index.PrevEditableEntry(&data));
    EXPECT_EQ(Str(data.GetFirstHeadword()), "b");
    // Between two keys: false and no lines.
    EXPECT_FALSE(index.SeekExact(&data, "C"));
    EXPECT_EQ(data.GetLineCount(), 0u);
    EXPECT_TRUE(index.Refresh(&data));
    EXPECT_EQ(index.GetOrigin(), 0);
    EXPECT_EQ(index.status, 0);
}

TEST(TDictTest, NearestWordFormFallsBackToPreviousThenNext) {
    WordForms dict;
    // 9 is written by none of the overrides, so a kind of 1 or 0 below must come from a call.
    uint8_t kind = 9;
    dict.known = "walk";
    EXPECT_EQ(Str(dict.GetNearestWordForm("walk", kind)), "walk");
    EXPECT_EQ(kind, 1);
    dict.previous = "wake";
    dict.next = "wall";
    EXPECT_EQ(Str(dict.GetNearestWordForm("walt", kind)), "wake");
    // Both neighbours are set, and the 0 shows that the previous form won over the next.
    EXPECT_EQ(kind, 0);
    dict.previous = "";
    // An empty previous form counts as none, so the next form is returned.
    EXPECT_EQ(Str(dict.GetNearestWordForm("walt", kind)), "wall");
    dict.next = "";
    // With all three steps failing, the result is empty text and not the word asked for.
    EXPECT_EQ(Str(dict.GetNearestWordForm("walt", kind)), "");
}

}  // namespace

}  // namespace MTBase
