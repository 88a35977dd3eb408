/*
 * Checks how a T_DICT_LIST joins several dictionaries into one, with in-memory fakes as its
 * members. Each fake puts its tag into what it answers, so a test can read from the merged result
 * which member spoke and in what order. The fixture adds members a and b at indices 0 and 1, and
 * the tests fill their maps directly before asking the list. Errors travel through status values
 * that stay set until taken, so the order of the calls inside a test matters.
 */
#include "mt/engine/dictionary/dict_list/t_dict_list.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mt/engine/dictionary/wordinfo/word_info.h"

namespace MTBase {

namespace {

using COrderList = T_DICT::COrderList;
using CInflFormList = T_DICT::CInflFormList;

// Uses the stored length instead of a terminator, so the whole text is compared, even if it holds
// a zero character.
std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// A member over a map from key to the headwords stored under it (one line
// per headword, translation "<tag>:<headword>"). Lookup takes the greatest
// key not above, else the least above; a key in `failing` sets status 7.
class FakeDict : public T_DICT {
  public:
    explicit FakeDict(std::string tag) : T_DICT(1000, 1001), tag_(std::move(tag)) {}

    std::map<std::string, std::vector<std::string>> entries;
    std::string failing;
    int32_t lastMember = -99;
    int32_t editAnswer = 0;

    int32_t CountEntries(bool) override { return static_cast<int32_t>(entries.size()); }
    // The data is emptied before the first way out, so a failure or a miss leaves no lines behind;
    // a miss, unlike Fail, does not touch the status.
    bool LookupWord(CStrDyn key, CDictionaryData* data) override {
        data->RemoveAllLines();
        if (Fail(key)) return false;
        auto it = entries.find(Str(key));
        if (it == entries.end()) return false;
        Read(it->second, data);
        return true;
    }
    bool Lookup(CStrDyn key, CDictionaryData* data) override {
        data->RemoveAllLines();
        // The empty map has to leave here: further down begin() would equal end() and Read would
        // dereference it.
        if (Fail(key) || entries.empty()) return false;
        // With keys ANT and ZEBRA, QQ gives ZEBRA from upper_bound and the step back gives ANT.
        // With ZEBRA alone there is no step back, so the key above is taken.
        auto it = entries.upper_bound(Str(key));
        if (it != entries.begin()) --it;
        Read(it->second, data);
        return true;
    }
    bool LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) override {
        data->RemoveAllLines();
        matchedLength = 0;
        for (const auto& [key, words] : entries) {
            // rfind with position 0 can match at the start only, so this is a prefix test. The
            // strict comparison against a length starting at 0 means an empty key cannot match.
            if (Str(text).rfind(key, 0) == 0 && static_cast<int32_t>(key.size()) > matchedLength) {
                matchedLength = static_cast<int32_t>(key.size());
                // Drops the lines of a shorter match found earlier in the walk: for SUNFLOWERS the
                // map gives SU first and SUNFLOWER after it, and only the latter may remain.
                data->RemoveAllLines();
                Read(words, data);
            }
        }
        return matchedLength != 0;
    }
    bool HasEntry(const CStrDyn& key) override { return entries.count(Str(key)) != 0; }
    bool StepEntry(int32_t, uint8_t, CDictionaryData*) override {
        status_ = 2;
        return false;
    }
    // Appends to the forms without clearing them, which lets several members fill one array in
    // turn.
    bool LookupInflections(const CStrDyn& word, CInflFormList& forms) override {
        if (Fail(word) || !entries.count(Str(word))) return false;
        CInflForm form;
        form.form = (tag_ + ":" + Str(word)).c_str();
        forms.Add(form);
        return true;
    }
    // A nonzero editAnswer acts as a refused edit: the index is still recorded, but neither
    // entries nor abbreviations change. On success the key also becomes an abbreviation, which
    // makes a refresh of the list's own abbreviations visible.
    int32_t AddEntries(int32_t member, CStrDyn key, CDictEntryList*, CInflFormList*) override {
        lastMember = member;
        if (editAnswer == 0) {
            entries[Str(key)] = {Str(key)};
            abbreviations_.Add(key);
        }
        return editAnswer;
    }
    // upper_bound skips the word itself, so the answer is strictly above it, whether or not the
    // word is an entry.
    CStrDyn GetNextEntryWord(CStrDyn word) override {
        auto it = entries.upper_bound(Str(word));
        return it == entries.end() ? CStrDyn() : CStrDyn(it->first.c_str());
    }
    CStrDyn GetPrevEntryWord(CStrDyn word) override {
        auto it = entries.lower_bound(Str(word));
        // lower_bound stops at the word or the first key above it, so the one before is strictly
        // below. The begin() check covers an empty map too, where std::prev would be invalid.
        return it == entries.begin() ? CStrDyn() : CStrDyn(std::prev(it)->first.c_str());
    }
    bool IsKnownWordForm(CStrDyn word, uint8_t& kind) override {
        kind = 1;
        return entries.count(Str(word)) != 0;
    }
    CStrDyn GetNextWordForm(CStrDyn word, uint8_t& kind) override {
        // Member b reports 0 and the others 1, so the kind shows whose answer the list took. It is
        // set even when no word follows.
        kind = tag_ == "b" ? 0 : 1;
        return GetNextEntryWord(word);
    }
    CStrDyn GetPrevWordForm(CStrDyn word, uint8_t& kind) override {
        kind = tag_ == "b" ? 0 : 1;
        return GetPrevEntryWord(word);
    }
    CAbbreviation& Abbr() { return abbreviations_; }

  private:
    // An empty `failing` switches the failure off, so an empty key cannot be made to fail.
    bool Fail(const CStrDyn& key) {
        if (failing.empty() || Str(key) != failing) return false;
        status_ = 7;
        return true;
    }
    // Only appends; the lookups clear the data themselves before calling it.
    void Read(const std::vector<std::string>& words, CDictionaryData* data) {
        for (const auto& h : words) {
            data->AddLine(CDictLine(h.c_str(), 1, 0, CInflectionMap(), CDictAttrSet(),
                                    (tag_ + ":" + h).c_str(), "", ""));
        }
    }
    std::string tag_;
};

struct ListFixture : ::testing::Test {
    T_DICT_LIST list{1000, 1001};
    FakeDict* a = new FakeDict("a");
    FakeDict* b = new FakeDict("b");

    // The names are given as paths, and the tests later find these members as GENERAL and ENUSER.
    // Kind 0 makes a the general member.
    void SetUp() override {
        ASSERT_TRUE(list.AddMember(a, CStrDyn("c:\\dicts\\GENERAL"), 0));
        ASSERT_TRUE(list.AddMember(b, CStrDyn("c:\\dicts\\ENUSER"), 3));
    }
    // "<translation>@<member>" of each line.
    static std::vector<std::string> Lines(const CDictionaryData& data) {
        // The member number comes from the index stored in the line, not from the tag, so
        // "a:dog@0" checks the list's stamp against the fake that answered.
        std::vector<std::string> out;
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
            out.push_back(Str(data.GetLineTranslation(i)) + "@" +
                          std::to_string(data.GetLineRef(i).GetIndex()));
        }
        return out;
    }
    // In each pair the first number is a member index and the second its switch, where a low byte
    // of 0 means off.
    static COrderList Order(std::vector<std::pair<int32_t, int32_t>> pairs) {
        COrderList order;
        for (auto [first, second] : pairs) order.Add(CIntPair{first, second});
        return order;
    }
};

TEST_F(ListFixture, LookupWordMergesInSearchOrderWithMemberStamps) {
    a->entries["DOG"] = {"dog"};
    b->entries["DOG"] = {"Dog"};
    CLexiconData data(1000, 1001);
    ASSERT_TRUE(list.LookupWord(CStrDyn("DOG"), &data));
    EXPECT_EQ(Lines(data), (std::vector<std::string>{"a:dog@0", "b:Dog@1"}));
    EXPECT_EQ(Str(data.GetLookupKey()), "DOG");

    // False is the expected answer when a new order is taken over.
    EXPECT_FALSE(list.SetOrder(Order({{1, 1}, {0, 1}})));
    ASSERT_TRUE(list.LookupWord(CStrDyn("DOG"), &data));
    EXPECT_EQ(Lines(data), (std::vector<std::string>{"b:Dog@1", "a:dog@0"}));

    // A member switched off is not asked, but its error still ends the lookup.
    EXPECT_FALSE(list.SetOrder(Order({{0, 0}, {1, 1}})));
    ASSERT_TRUE(list.LookupWord(CStrDyn("DOG"), &data));
    EXPECT_EQ(Lines(data), (std::vector<std::string>{"b:Dog@1"}));
    a->SetStatus(9);
    EXPECT_FALSE(list.LookupWord(CStrDyn("DOG"), &data));
    EXPECT_EQ(list.TakeStatus(), 9);
    // Taking the status from the list has also cleared it in the member that raised it.
    EXPECT_EQ(a->GetStatus(), 0);

    // A word that no member holds gives false with status 0, which is how a caller tells a miss
    // from an error.
    EXPECT_FALSE(list.LookupWord(CStrDyn("CAT"), &data));
    EXPECT_EQ(list.GetStatus(), 0);
}

TEST_F(ListFixture, MemberErrorDuringLookupEndsIt) {
    a->failing = "DOG";
    b->entries["DOG"] = {"dog"};
    CDictionaryData data(1000, 1001);
    // Although b holds DOG, the error of a wins: the call fails and no lines are left in the data.
    EXPECT_FALSE(list.LookupWord(CStrDyn("DOG"), &data));
    EXPECT_EQ(data.GetLineCount(), 0u);
    EXPECT_EQ(list.TakeStatus(), 7);

    CInflFormList forms;
    a->failing = "";
    a->entries["RAN"] = {"ran"};
    b->entries["RAN"] = {"ran"};
    ASSERT_TRUE(list.LookupInflections(CStrDyn("RAN"), forms));
    ASSERT_EQ(forms.GetSize(), 2u);
    // Both members contribute, in member order: the form of a is at 0 and that of b at 1.
    EXPECT_EQ(Str(forms.GetAt(1).form), "b:RAN");
}

TEST_F(ListFixture, StatusIsTheListsThenTheMembersInOrder) {
    EXPECT_FALSE(list.HasError());
    b->SetStatus(5);
    EXPECT_TRUE(list.HasError());
    EXPECT_EQ(list.GetStatus(), 5);
    // b already has 5, but a comes earlier in the order, so its 4 hides it; the list's own 1 then
    // hides both.
    a->SetStatus(4);
    EXPECT_EQ(list.GetStatus(), 4);
    list.SetStatus(1);
    EXPECT_EQ(list.GetStatus(), 1);
    EXPECT_EQ(list.TakeStatus(), 1);
    // Every member's status was cleared with the list's.
    EXPECT_FALSE(list.HasError());
    EXPECT_EQ(b->GetStatus(), 0);
}

TEST_F(ListFixture, SetOrderAnswersTrueUnlessTheOrderWasReplaced) {
    a->Abbr().Add(CStrDyn("ETC."));
    b->Abbr().Add(CStrDyn("USW."));
    // 0x100 has a low byte of 0, so member 0 is switched off and its ETC. is missing from the
    // joined abbreviations.
    EXPECT_FALSE(list.SetOrder(Order({{1, 1}, {0, 0x100}})));  // only the low byte counts
    EXPECT_EQ(Str(list.GetAbbreviations()->ToText()), "USW.");
    // Added behind the list's back: the joined text shows Z. only after an order that differs has
    // been set and the abbreviations have been gathered again.
    a->Abbr().Add(CStrDyn("Z."));
    EXPECT_TRUE(list.SetOrder(Order({{1, 1}, {0, 0}})));  // the same order: nothing rebuilt
    EXPECT_EQ(Str(list.GetAbbreviations()->ToText()), "USW.");
    EXPECT_TRUE(list.SetOrder(Order({{2, 1}})));  // names no member: refused
    EXPECT_FALSE(list.SetOrder(Order({{0, 1}, {1, 1}})));
    EXPECT_EQ(Str(list.GetAbbreviations()->ToText()), "ETC.|Z.|USW.");
    EXPECT_EQ(list.CountEntries(false), 0);
    a->entries["X"] = {"x"};
    EXPECT_EQ(list.CountEntries(false), 1);
}

TEST_F(ListFixture, MembershipLimitsSpecialMemberAndNames) {
    auto* special = new FakeDict("s");
    // Kind 2 puts the dictionary in a place of its own: the count stays 2 and index 2 still has no
    // name.
    EXPECT_TRUE(list.AddMember(special, CStrDyn("SPECIAL"), 2));
    EXPECT_EQ(list.GetMemberCount(), 2);
    EXPECT_EQ(list.GetEnabled(), 0);
    EXPECT_EQ(list.GetSpecialMember(), special);
    EXPECT_EQ(list.GetGeneralMember(), a);

    EXPECT_EQ(list.FindMember(CStrDyn("ENUSER")), 1);
    // Names are compared with case, and the directory part is not included.
    EXPECT_EQ(list.FindMember(CStrDyn("enuser")), -1);
    EXPECT_EQ(Str(list.GetMemberName(0)), "GENERAL");
    EXPECT_EQ(Str(list.GetMemberName(2)), "");
    // A two-letter name is not found, even though it is exactly the text the member was added
    // with.
    T_DICT_LIST shortNames(1000, 1001);
    shortNames.AddMember(new FakeDict("x"), CStrDyn("EN"), 3);
    EXPECT_EQ(shortNames.FindMember(CStrDyn("EN")), -1);

    // Refused members can live on the stack, as AddMember answers false and they stay with the
    // caller.
    FakeDict broken("x");
    broken.SetStatus(1);
    EXPECT_FALSE(list.AddMember(&broken, CStrDyn("BROKEN"), 3));
    EXPECT_FALSE(list.AddMember(nullptr, CStrDyn("NONE"), 3));
    // Starts at 2 because the fixture has already added two members; the loop fills the remaining
    // places, so the next add must fail.
    for (int i = 2; i < T_DICT_LIST::kMaxMembers; ++i) {
        ASSERT_TRUE(list.AddMember(new FakeDict("m"), CStrDyn("MEMBER"), 3));
    }
    FakeDict extra("x");
    EXPECT_FALSE(list.AddMember(&extra, CStrDyn("EXTRA"), 3));
    EXPECT_EQ(list.GetMemberCount(), T_DICT_LIST::kMaxMembers);

    // Index 0 cannot be removed, nor can the first index past the end. Removing 1 moves the later
    // members down by one, so code must not keep member indices across a removal.
    EXPECT_FALSE(list.RemoveMember(0));
    EXPECT_FALSE(list.RemoveMember(T_DICT_LIST::kMaxMembers));
    EXPECT_TRUE(list.RemoveMember(1));
    EXPECT_EQ(Str(list.GetMemberName(1)), "MEMBER");
    EXPECT_EQ(list.GetMemberCount(), T_DICT_LIST::kMaxMembers - 1);
    // The test deletes the special member itself, unlike the ordinary members it adds.
    delete special;
}

TEST_F(ListFixture, RemoveMemberEmptiesTheSearchOrder) {
    list.AddMember(new FakeDict("c"), CStrDyn("THIRD"), 4);
    // The order names only member 2, so member 0 is left out of lookups until the removal discards
    // this order.
    EXPECT_FALSE(list.SetOrder(Order({{2, 1}})));
    EXPECT_TRUE(list.RemoveMember(1));
    EXPECT_EQ(Str(list.GetMemberName(1)), "THIRD");
    EXPECT_EQ(list.GetMemberKind(1), 4);
    a->entries["DOG"] = {"dog"};
    CDictionaryData data(1000, 1001);
    EXPECT_TRUE(list.LookupWord(CStrDyn("DOG"), &data));  // member 0 searched again
}

TEST_F(ListFixture, LookupTakesTheMembersWithTheLongestCommonPrefix) {
    a->entries["HOUSE"] = {"house"};
    b->entries["HOUR"] = {"hour"};
    CDictionaryData data(1000, 1001);
    // HOUSE shares five letters with HOUSES and HOUR only three, so b's line is dropped although b
    // did answer.
    ASSERT_TRUE(list.Lookup(CStrDyn("HOUSES"), &data));
    EXPECT_EQ(Lines(data), (std::vector<std::string>{"a:house@0"}));

    // No common prefix: the first member that found anything sets the key
    // the others must match.
    // Each lookup starts from empty data: the lines of the one before go.
    b->entries = {{"ZEBRA", {"zebra"}}};
    a->entries = {{"ZEBRA", {"Zebra"}}, {"ANT", {"ant"}}};
    // No key shares a letter with QQ. Member a answers ANT, the nearest below, and b answers
    // ZEBRA, having nothing below; ANT came first, so ZEBRA does not match it.
    ASSERT_TRUE(list.Lookup(CStrDyn("QQ"), &data));
    EXPECT_EQ(Lines(data), (std::vector<std::string>{"a:ant@0"}));

    T_DICT_LIST single(1000, 1001);
    auto* only = new FakeDict("o");
    only->entries["ZEBRA"] = {"zebra"};
    single.AddMember(only, CStrDyn("ONLY"), 0);
    EXPECT_TRUE(single.Lookup(CStrDyn("QQ"), &data));
    EXPECT_EQ(Lines(data), (std::vector<std::string>{"o:zebra@0"}));

    // Nothing found by any member: false, and the old lines are gone.
    only->entries.clear();
    EXPECT_FALSE(single.Lookup(CStrDyn("QQ"), &data));
    EXPECT_EQ(data.GetLineCount(), 0u);
}

TEST_F(ListFixture, LookupLongestPrefixMergesTheLongestMatches) {
    a->entries["SUN"] = {"sun"};
    b->entries["SUNFLOWER"] = {"sunflower"};
    b->entries["SU"] = {"su"};
    CDictionaryData data(1000, 1001);
    int32_t length = -1;
    // a matches three letters with SUN and b nine with SUNFLOWER, so only b's line is kept and the
    // length becomes 9.
    ASSERT_TRUE(list.LookupLongestPrefix(CStrDyn("SUNFLOWERS"), length, &data));
    EXPECT_EQ(length, 9);
    EXPECT_EQ(Lines(data), (std::vector<std::string>{"b:sunflower@1"}));
    EXPECT_FALSE(list.LookupLongestPrefix(CStrDyn("MOON"), length, &data));
    EXPECT_EQ(length, 0);
}

TEST_F(ListFixture, WordListsTakeTheClosestAnswerOfAnyMember) {
    // The headword lists can stay empty, since the calls below look only at the keys.
    a->entries = {{"APPLE", {}}, {"PEAR", {}}};
    b->entries = {{"BANANA", {}}, {"ZUCCHINI", {}}};
    // After APPLE, a offers PEAR and b offers BANANA, and the smaller wins. Going back from PEAR
    // the greater of APPLE and BANANA wins.
    EXPECT_EQ(Str(list.GetNextEntryWord(CStrDyn("APPLE"))), "BANANA");
    EXPECT_EQ(Str(list.GetPrevEntryWord(CStrDyn("PEAR"))), "BANANA");
    EXPECT_EQ(Str(list.GetNextEntryWord(CStrDyn("ZUCCHINI"))), "");

    uint8_t kind = 9;
    EXPECT_EQ(Str(list.GetNearestWordForm(CStrDyn("PEAR"), kind)), "PEAR");
    EXPECT_EQ(kind, 1);
    // CHERRY is unknown, so the closest word before it is taken, here from b with kind 0. AARDVARK
    // has nothing before it, so the answer turns to the next word, APPLE from a.
    EXPECT_EQ(Str(list.GetNearestWordForm(CStrDyn("CHERRY"), kind)), "BANANA");
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(Str(list.GetNearestWordForm(CStrDyn("AARDVARK"), kind)), "APPLE");
    EXPECT_EQ(kind, 1);
}

TEST_F(ListFixture, IndexedOperationsForwardTheirMemberOrAnswerEmpty) {
    EXPECT_EQ(list.AddEntries(1, CStrDyn("ETC."), nullptr, nullptr), 0);
    EXPECT_EQ(b->lastMember, 1);
    // A successful edit through the list refreshes the joined abbreviations without a new
    // SetOrder.
    EXPECT_EQ(Str(list.GetAbbreviations()->ToText()), "ETC.");
    EXPECT_TRUE(list.HasHeadword(-1, CStrDyn("X")) == false);
    b->editAnswer = 35;
    EXPECT_EQ(list.AddEntries(1, CStrDyn("X"), nullptr, nullptr), 35);
    // With two members, -1 and 2 are the nearest indices outside the range. Edits answer 3 for
    // them, ReleaseEntry answers 0 and the reads give empty results.
    for (int32_t bad : {-1, 2}) {
        EXPECT_EQ(list.AddEntries(bad, CStrDyn("X"), nullptr, nullptr), 3);
        EXPECT_EQ(list.UpdateEntries(bad, CStrDyn("X"), nullptr, nullptr, nullptr), 3);
        EXPECT_EQ(list.ReplaceEntries(bad, CStrDyn("X"), nullptr, nullptr, nullptr), 3);
        EXPECT_EQ(list.DeleteEntries(bad, CStrDyn("X"), nullptr), 3);
        EXPECT_EQ(list.ReleaseEntry(bad, CStrDyn("X")), 0);
        EXPECT_EQ(list.GetEntries(bad, CStrDyn("X")).entries.GetSize(), 0u);
        EXPECT_EQ(Str(list.GetNextHeadword(bad, CStrDyn("X"))), "");
    }
}

TEST(DictListEmpty, AnswersNothingWithoutMembers) {
    T_DICT_LIST list(1000, 1001);
    CLexiconData data(1000, 1001);
    EXPECT_FALSE(list.LookupWord(CStrDyn("DOG"), &data));
    EXPECT_EQ(list.GetStatus(), 0);
    // The lookup key is stored even though the lookup failed.
    EXPECT_EQ(Str(data.GetLookupKey()), "DOG");
    EXPECT_TRUE(list.HasInflectionTable());
    EXPECT_FALSE(list.StepEntry(1, 0, &data));
    // Even a list without members gives an index object, whose calls answer false; the caller has
    // to delete it.
    T_INDEX* index = list.NewIndex();
    ASSERT_NE(index, nullptr);
    EXPECT_FALSE(index->SeekAtOrAfter(&data, CStrDyn("DOG")));
    EXPECT_FALSE(index->ReadCurrent(&data));
    delete index;
}

}  // namespace

}  // namespace MTBase
