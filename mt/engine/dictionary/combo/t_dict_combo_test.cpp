/*
 * Runs T_DICT_COMBO and its cursor over real dictionary files: a test lists headword/translation
 * pairs, the fixture writes them as an ISAM main and a table overlay in a scratch directory, and a
 * combination is built over the two. Results are rendered to short strings such as "apple=poma",
 * so that one comparison covers headwords, translations, line order and the absence of tombstone
 * lines. Lookups are often followed by a check of the origin, which belongs to the latest lookup
 * and so must be read before the next one. One test swaps main for a stub that fails each read, to
 * follow an error status through the combination.
 */
#include "mt/engine/dictionary/combo/t_dict_combo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/entries/tombstone.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/dictionary/testing/infl_forms.h"
#include "mt/engine/dictionary/testing/isam_fixture.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {

namespace {

// Copies by length, so the result does not depend on a terminating zero.
std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// "headword=translation" of each line, ';'-joined.
std::string Lines(const CDictionaryDataVirtual& data) {
    // An entry without lines gives "". Each line adds at least its "=", so testing out for
    // emptiness is enough to place the separators.
    std::string out;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        if (!out.empty()) out += ";";
        out += Str(data.GetLineHeadword(i)) + "=" + Str(data.GetLineTranslation(i));
    }
    return out;
}

// Same rendering as Lines, for an entry list; "" stands for an empty list, which is how the tests
// see that a word has no entries.
std::string Entries(const CDictEntryList& list) {
    std::string out;
    for (uint32_t i = 0; i < list.entries.GetSize(); ++i) {
        if (!out.empty()) out += ";";
        const CDictEntry& e = list.entries.GetAt(i);
        out += Str(e.GetHeadword()) + "=" + Str(e.GetTranslation());
    }
    return out;
}

// Builds one entry for AddEntries, UpdateEntries or ReplaceEntries. The part of speech is the same
// for each record, so records differ only in headword and translation.
CDictEntry Record(const std::string& headword, const std::string& translation) {
    CDictEntry entry;
    entry.MakeUnique();
    entry.GetMutableRep()->Reset();
    entry.SetHeadword(headword.c_str());
    entry.SetTranslation(translation.c_str());
    entry.GetMutableRep()->partOfSpeech = 1;
    return entry;
}

using CInflFormList = T_DICT::CInflFormList;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Main and Overlay return raw pointers that the test must hand to an owner, normally a
// T_DICT_COMBO. The scratch directory is a member of the fixture, so it outlives the dictionaries
// a test body holds as locals. Dictionaries built in one test share that directory and need
// different names.
class ComboTest : public ::testing::Test {
  protected:
    // The read-only main dictionary: an ISAM file of headword/translation
    // pairs (nouns).
    T_DICT* Main(const Pairs& lines, const char* name = "MAIN",
                 const std::vector<std::string>& forms = {}) {
        // A pair {"apple", "manzana"} becomes the record "word=apple", "translation=manzana",
        // "partofspeech=Noun", its fields separated by tabs. The forms go to the writer unchanged;
        // they are tab-separated too.
        std::vector<std::string> entries;
        for (const auto& [word, translation] : lines) {
            entries.push_back("word=" + word + "\ttranslation=" + translation +
                              "\tpartofspeech=Noun");
        }
        const std::string path = testing::WriteIsamDictionary(dir_, name, entries, forms);
        auto* dict = new T_DICT_ISAM(1000, 1001, CStrDyn(path.c_str()));
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_FALSE(dict->HasError());
        return dict;
    }
    // The overlay: a new table dictionary; the pairs of one headword form
    // one entry.
    T_DICT* Overlay(const Pairs& lines, const char* name = "MAIN_user") {
        auto* dict = new T_DICT_TBL(1000, 1001, CStrDyn(dir_.File(name).c_str()),
                                    T_DICT_TBL::kCreate, CStrDyn("user"));
        // Taking the status also clears it, so a later error check sees only what came after the
        // creation.
        EXPECT_EQ(dict->TakeStatus(), 0);
        // Each round stores one run of neighbouring pairs with equal headwords in a single
        // AddEntries call. For {cat, T}, {dog, T}, {dog, can} the first round adds cat with one
        // record, the second dog with two. Pairs of one headword must stand next to each other,
        // otherwise they are split over several calls.
        for (size_t i = 0; i < lines.size();) {
            CDictEntryList list;
            size_t j = i;
            for (; j < lines.size() && lines[j].first == lines[i].first; ++j) {
                list.entries.Add(Record(lines[j].first, lines[j].second));
            }
            EXPECT_EQ(dict->AddEntries(0, CStrDyn(lines[i].first.c_str()), &list, nullptr), 0);
            // The loop header has no increment; j is at least i + 1 here, so the loop always
            // advances.
            i = j;
        }
        return dict;
    }
    std::unique_ptr<T_DICT_COMBO> Combo(const Pairs& main, const Pairs& overlay,
                                        const std::string& name = "MAIN") {
        // The suffix keeps the overlay's file apart from main's. The order in which the two
        // arguments are built is unspecified, and neither depends on the other.
        return std::make_unique<T_DICT_COMBO>(Main(main, name.c_str()),
                                              Overlay(overlay, (name + "_user").c_str()));
    }
    // The lines LookupWord delivers, or "-" when it answers false.
    static std::string Find(T_DICT& dict, const char* key) {
        // A fresh record for each call, so lines of an earlier lookup cannot show up in the
        // result. "-" for not found stays distinct from "", an entry found without lines.
        CDictionaryData data(1000, 1001);
        if (!dict.LookupWord(CStrDyn(key), &data)) return "-";
        return Lines(data);
    }

    testing::ScratchDir dir_;
};

// The keys cover the ways two members can share a key: replaced (apple), deleted (cat), a
// tombstone beside a real line (dog), main only (eel), overlay only (yak) and held by neither
// (ZZZ).
TEST_F(ComboTest, OverlayHidesMainAndATombstoneDeletesTheKey) {
    auto combo =
        Combo({{"apple", "manzana"}, {"cat", "gato"}, {"dog", "perro"}, {"eel", "anguila"}},
              {{"apple", "poma"},
               {"cat", kTombstoneText},
               {"dog", kTombstoneText},
               {"dog", "can"},
               {"yak", "yak"}});
    struct Case {
        const char* key;
        std::string lines;
        int32_t origin;
    };
    // Lookups use upper-case keys while the delivered lines keep the stored spelling: APPLE finds
    // "apple=poma". The last column is the expected origin; the deleted CAT counts as found
    // nowhere, 0, although the overlay holds an entry for it.
    for (const Case& c :
         {Case{"APPLE", "apple=poma", 2}, Case{"CAT", "-", 0}, Case{"DOG", "dog=can", 2},
          Case{"EEL", "eel=anguila", 1}, Case{"YAK", "yak=yak", 2}, Case{"ZZZ", "-", 0}}) {
        SCOPED_TRACE(c.key);
        // Plain data and full data alike lose the tombstone line.
        EXPECT_EQ(Find(*combo, c.key), c.lines);
        // Read before the lookup into the full record below, which sets the origin again.
        EXPECT_EQ(combo->GetOrigin(), c.origin);
        CDictionaryDataFull full(1, 1000, 1001);
        EXPECT_EQ(combo->LookupWord(CStrDyn(c.key), &full) ? Lines(full) : "-", c.lines);
        // HasEntry must agree with LookupWord, also for CAT, which both members physically hold.
        EXPECT_EQ(combo->HasEntry(CStrDyn(c.key)), c.lines != "-");
    }
    // The nearest lookup delivers the overlay's exact entry as stored.
    CDictionaryData data(1000, 1001);
    ASSERT_TRUE(combo->Lookup(CStrDyn("CAT"), &data));
    // The tombstone is spelled out instead of taken from kTombstoneText, so changing the constant
    // fails here; overlays already stored contain the old text.
    EXPECT_EQ(Lines(data), "cat=$#$");
    EXPECT_EQ(combo->GetOrigin(), 2);
    // Neither a deleted nor a missing key counts as an error.
    EXPECT_FALSE(combo->HasError());
}

// A tombstone hides a word only inside its own combination. In the list, fox is deleted in the
// only member that has it and is not found, while cat is still answered by the second member with
// its own translation.
TEST_F(ComboTest, ThroughADictionaryListADeletedWordComesOnlyFromAnotherMember) {
    T_DICT_LIST list(1000, 1001);
    ASSERT_TRUE(list.AddMember(
        new T_DICT_COMBO(Main({{"cat", "gato"}, {"fox", "zorro"}}),
                         Overlay({{"cat", kTombstoneText}, {"fox", kTombstoneText}})),
        CStrDyn("GENERAL"), T_DICT_LIST::kKindGeneral));
    // The name OTHER keeps this file from overwriting the MAIN file of the combination above.
    ASSERT_TRUE(list.AddMember(Main({{"cat", "gatito"}}, "OTHER"), CStrDyn("OTHER"), 3));
    EXPECT_EQ(Find(list, "FOX"), "-");
    EXPECT_FALSE(list.HasEntry(CStrDyn("FOX")));
    EXPECT_EQ(Find(list, "CAT"), "cat=gatito");
    EXPECT_FALSE(list.HasError());
}

// The codes in extra are not those of GetOrigin: a word from main alone carries 3 here, while a
// lookup of it reports origin 1.
TEST_F(ComboTest, EntryListsCarryTheirOrigin) {
    auto combo = Combo({{"apple", "manzana"}, {"cat", "gato"}}, {{"cat", "chat"}, {"yak", "yak"}});
    struct Case {
        const char* word;
        std::string entries;
        int32_t code;
    };
    for (const Case& c : {Case{"apple", "apple=manzana", 3}, Case{"cat", "cat=chat", 2},
                          Case{"yak", "yak=yak", 1}}) {
        SCOPED_TRACE(c.word);
        const CDictEntryList list = combo->GetEntries(0, CStrDyn(c.word));
        EXPECT_EQ(Entries(list), c.entries);
        EXPECT_EQ(list.extra, c.code);
    }
    // Only the emptiness of the list is checked for an unknown word, not its origin code.
    EXPECT_EQ(Entries(combo->GetEntries(0, CStrDyn("zebra"))), "");
}

// The steps share one combination and build on each other, so their order matters: cat is opened
// and released, apple and yak are deleted, then an abbreviation is added and removed.
TEST_F(ComboTest, EditsLandInTheOverlayAndDeletionOfAMainKeyLeavesATombstone) {
    auto combo = Combo({{"apple", "manzana"}, {"cat", "gato"}, {"Mr.", "Sr."}}, {{"yak", "yak"}});
    T_DICT* overlay = combo->GetOverlay();

    // Opening a main-only word for an edit and letting it go leaves the
    // overlay as it was.
    const CDictEntryList forUpdate = combo->GetEntriesForUpdate(0, CStrDyn("cat"));
    EXPECT_EQ(Entries(forUpdate), "cat=gato");
    EXPECT_EQ(forUpdate.extra, 3);
    // At this point the overlay holds a placeholder for cat. The lookup must pass over it to
    // main's entry, or a word would seem to vanish while it is open for editing.
    EXPECT_EQ(Find(*combo, "CAT"), "cat=gato");
    EXPECT_EQ(combo->ReleaseEntry(0, CStrDyn("cat")), 0);
    // Asks the overlay directly, since the combination would answer the same whether or not the
    // placeholder was left behind.
    EXPECT_FALSE(overlay->HasEntry(CStrDyn("CAT")));
    EXPECT_EQ(Find(*combo, "CAT"), "cat=gato");

    // Deleting a main-only key writes a tombstone; an overlay-only key goes.
    EXPECT_EQ(combo->DeleteEntries(0, CStrDyn("apple"), nullptr), 0);
    // Read directly, the overlay shows the stored tombstone line; the same key read through the
    // combination on the next line is not found.
    EXPECT_EQ(Find(*overlay, "APPLE"), std::string("apple=") + kTombstoneText);
    EXPECT_EQ(Find(*combo, "APPLE"), "-");
    EXPECT_EQ(Entries(combo->GetEntries(0, CStrDyn("apple"))), "");
    EXPECT_EQ(combo->DeleteEntries(0, CStrDyn("yak"), nullptr), 0);
    // Main has no yak to hide, so the overlay entry is simply removed and no tombstone takes its
    // place.
    EXPECT_FALSE(overlay->HasEntry(CStrDyn("YAK")));
    EXPECT_EQ(Find(*combo, "YAK"), "-");

    // The abbreviation set follows the members.
    EXPECT_TRUE(combo->GetAbbreviations()->Contains(CStrDyn("MR.")));
    CDictEntryList dr;
    dr.entries.Add(Record("Dr.", "Dr."));
    EXPECT_EQ(combo->AddEntries(0, CStrDyn("Dr."), &dr, nullptr), 0);
    // The set is rebuilt after a successful edit as the union of both members' sets, so it gains
    // DR. from the overlay and keeps MR. from main. After the deletion below, DR. must be gone
    // again.
    EXPECT_TRUE(combo->GetAbbreviations()->Contains(CStrDyn("DR.")));
    EXPECT_TRUE(combo->GetAbbreviations()->Contains(CStrDyn("MR.")));
    EXPECT_EQ(combo->DeleteEntries(0, CStrDyn("Dr."), nullptr), 0);
    EXPECT_FALSE(combo->GetAbbreviations()->Contains(CStrDyn("DR.")));
    EXPECT_FALSE(combo->HasError());
}

// "Apple" and "apple" are two headwords under the one key APPLE. An overlay entry hides main's
// whole entry of that key, so an edit of "apple" alone would lose "Apple=Manzana" if that line
// were not copied along. UpdateEntries and ReplaceEntries must both do so.
TEST_F(ComboTest, EditingAMainOnlyKeyCopiesTheLinesTheEditLeavesAlone) {
    // Compare mode 0: "Apple" is another headword than "apple" and sorts
    // before it byte-wise.
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "update");
        auto combo = Combo({{"Apple", "Manzana"}, {"apple", "manzana"}, {"cat", "gato"}}, {},
                           replace ? "REPLACED" : "UPDATED");
        // Opened for the edit first, as an editor does.
        EXPECT_EQ(Entries(combo->GetEntriesForUpdate(0, CStrDyn("apple"))), "apple=manzana");
        CDictEntryList edit;
        edit.entries.Add(Record("apple", "poma"));
        const int32_t result =
            replace ? combo->ReplaceEntries(0, CStrDyn("apple"), &edit, nullptr, nullptr)
                    : combo->UpdateEntries(0, CStrDyn("apple"), &edit, nullptr, nullptr);
        EXPECT_EQ(result, 0);
        // Releasing after the edit must not remove the entry: the edit has replaced the
        // placeholder, which the checks below confirm.
        combo->ReleaseEntry(0, CStrDyn("apple"));
        const std::string stored = Find(*combo->GetOverlay(), "APPLE");
        // The overlay orders the lines of its entry itself.
        EXPECT_TRUE(stored == "Apple=Manzana;apple=poma" || stored == "apple=poma;Apple=Manzana")
            << stored;
        EXPECT_EQ(Find(*combo, "APPLE"), stored);
        EXPECT_EQ(combo->GetOrigin(), 2);
        // GetEntries narrows the key's entry to the exact headword, so the copied "Apple" line is
        // not in this list.
        EXPECT_EQ(Entries(combo->GetEntries(0, CStrDyn("apple"))), "apple=poma");
    }
}

// Main and the overlay interleave, and both hold cat, so the walk has to switch sides repeatedly
// and step both cursors past the shared key to show it only once.
TEST_F(ComboTest, CursorVisitsEachKeyOnceInOrderTakingEqualKeysFromTheOverlay) {
    auto combo = Combo({{"apple", "manzana"}, {"cat", "gato"}, {"eel", "anguila"}},
                       {{"bee", "abeja"}, {"cat", "chat"}, {"fox", "zorro"}});
    // Declared after combo and therefore destroyed before it, as the combination requires of its
    // cursors.
    std::unique_ptr<T_INDEX> cursor(combo->NewIndex());
    ASSERT_NE(cursor, nullptr);
    CDictionaryData data(1000, 1001);
    // The digit after the slash is the cursor's origin, with its own numbering: 0 main, 1 overlay
    // alone, 2 overlay with main holding the key too. cat is the only key with 2.
    const std::vector<std::string> forward = {"apple=manzana/0", "bee=abeja/1", "cat=chat/2",
                                              "eel=anguila/0", "fox=zorro/1"};
    // Reads data and the cursor as they are at the moment of the call, so it must be called
    // straight after a successful seek or read.
    auto at = [&] { return Lines(data) + "/" + std::to_string(cursor->GetOrigin()); };

    // No key A exists; the seek lands on the first key after it, apple.
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("A")));
    std::vector<std::string> seen = {at()};
    while (cursor->ReadNext(&data)) seen.push_back(at());
    EXPECT_EQ(seen, forward);

    // Starting from the last key, the backward walk must give exactly the forward sequence
    // reversed, origins included.
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("FOX")));
    seen = {at()};
    while (cursor->ReadPrev(&data)) seen.push_back(at());
    EXPECT_EQ(seen, std::vector<std::string>(forward.rbegin(), forward.rend()));

    // Seeking lands on either side.
    for (const auto& [key, expected] :
         std::vector<std::pair<const char*, std::string>>{{"APPLE", "apple=manzana/0"},
                                                          {"BEE", "bee=abeja/1"},
                                                          {"CAT", "cat=chat/2"},
                                                          {"EEL", "eel=anguila/0"},
                                                          {"FOX", "fox=zorro/1"}}) {
        // The same cursor is sought again and again, so no comparison state left from the previous
        // position may influence the landing.
        ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn(key))) << key;
        EXPECT_EQ(at(), expected) << key;
    }

    // The editable walk stops only on overlay entries.
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("APPLE")));
    // The position sought is not recorded, only where the walk goes from there. apple and eel are
    // main entries and never appear.
    seen.clear();
    while (cursor->NextEditableEntry(&data)) seen.push_back(Lines(data));
    EXPECT_EQ(seen, (std::vector<std::string>{"bee=abeja", "cat=chat", "fox=zorro"}));
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("EEL")));
    seen.clear();
    while (cursor->PrevEditableEntry(&data)) seen.push_back(Lines(data));
    // Going back from eel, cat is still offered although main holds it too: it counts as editable
    // because the overlay has an entry for it.
    EXPECT_EQ(seen, (std::vector<std::string>{"cat=chat", "bee=abeja"}));

    // A null record is refused with false and status 3 instead of being written to.
    EXPECT_FALSE(cursor->ReadNext(nullptr));
    EXPECT_EQ(cursor->status, 3);
}

// bee and cat are deleted main words, dog a tombstone with no main entry behind it. From ant the
// step has to pass over all three to reach eel, and likewise back; beyond the last word the answer
// is empty.
TEST_F(ComboTest, NextEntryWordPassesOverDeletedWords) {
    auto combo = Combo({{"ant", "hormiga"}, {"bee", "abeja"}, {"cat", "gato"}, {"eel", "anguila"}},
                       {{"bee", kTombstoneText}, {"cat", kTombstoneText}, {"dog", kTombstoneText}});
    EXPECT_EQ(Str(combo->GetNextEntryWord(CStrDyn("ant"))), "eel");
    EXPECT_EQ(Str(combo->GetPrevEntryWord(CStrDyn("eel"))), "ant");
    EXPECT_EQ(Str(combo->GetNextEntryWord(CStrDyn("eel"))), "");
}

// With one nested call per deleted word, this step would go 3000 calls deep in each direction.
TEST_F(ComboTest, NextEntryWordWalksALongRunOfDeletedWordsWithoutRecursion) {
    constexpr int kRun = 3000;
    Pairs main = {{"a", "a"}}, overlay;
    for (int i = 0; i < kRun; ++i) {
        char word[16];
        // The zero padding makes byte order equal numeric order (b00009 before b00010), so the
        // deleted words form one unbroken run between "a" and "c".
        std::snprintf(word, sizeof word, "b%05d", i);
        main.emplace_back(word, "x");
        overlay.emplace_back(word, kTombstoneText);
    }
    main.emplace_back("c", "c");
    auto combo = Combo(main, overlay);
    EXPECT_EQ(Str(combo->GetNextEntryWord(CStrDyn("a"))), "c");
    EXPECT_EQ(Str(combo->GetPrevEntryWord(CStrDyn("c"))), "a");
}

TEST_F(ComboTest, DescribesItselfAsMainWithTheOverlaysWritability) {
    auto combo =
        Combo({{"apple", "manzana"}, {"cat", "gato"}, {"eel", "anguila"}}, {{"bee", "abeja"}});
    EXPECT_TRUE(combo->IsWritable());
    EXPECT_FALSE(combo->GetMain()->IsWritable());
    MTBase::CArrayDyn<CDictInfo> infos;
    ASSERT_TRUE(combo->CollectInfo(infos));
    // The pair presents itself as a single dictionary, so there is one descriptor, not one per
    // member.
    ASSERT_EQ(infos.GetSize(), 1u);
    EXPECT_EQ(infos.GetAt(0).writable, 1);
    // The count is main's alone; the overlay's additional bee does not change it.
    EXPECT_EQ(combo->GetEntryCount(), combo->GetMain()->GetEntryCount());
    // Headword neighbours are main's, stepping from the word's key.
    EXPECT_EQ(Str(combo->GetNextHeadword(0, CStrDyn("Apple"))), "cat");
    EXPECT_EQ(Str(combo->GetPrevHeadword(0, CStrDyn("eel"))), "cat");
    EXPECT_EQ(Str(combo->GetNextHeadword(0, CStrDyn("eel"))), "");
    EXPECT_EQ(combo->GetMainReserved2(), 0);
}

// Lookup delivers a neighbour when the exact key is absent, so each member may offer a different
// key. The cases place the two offers on the same or on opposite sides of the key looked up.
TEST_F(ComboTest, NearestLookupTakesTheNearerMembersEntry) {
    struct Case {
        const char* name;
        Pairs main, overlay;
        const char* key;
        std::string lines;
        int32_t origin;
    };
    // With the offers on opposite sides of B, main's is taken: aa against the overlay's cc gives
    // aa. In the last case main offers cc, which the overlay holds as well, so the overlay's cc is
    // delivered; otherwise a replaced entry of main would come through.
    const std::vector<Case> cases = {
        {"overlay exact, as stored",
         {{"bb", "m"}},
         {{"bb", kTombstoneText}},
         "BB",
         std::string("bb=") + kTombstoneText,
         2},
        {"main exact", {{"bb", "m"}}, {{"cc", "o"}}, "BB", "bb=m", 1},
        {"both at the same key", {{"bb", "m"}}, {{"bb", "o"}}, "BC", "bb=o", 2},
        {"overlay empty", {{"bb", "m"}}, {}, "BC", "bb=m", 1},
        {"overlay between key and main, above", {{"cc", "m"}}, {{"bb", "o"}}, "A", "bb=o", 2},
        {"overlay between main and key, below", {{"aa", "m"}}, {{"bb", "o"}}, "C", "bb=o", 2},
        {"overlay beyond main, main not in overlay", {{"bb", "m"}}, {{"aa", "o"}}, "C", "bb=m", 1},
        {"overlay across the key, main not in it", {{"aa", "m"}}, {{"cc", "o"}}, "B", "aa=m", 1},
        {"overlay across the key and holding main's key",
         {{"cc", "m"}},
         {{"aa", "o"}, {"cc", "o"}},
         "B",
         "cc=o",
         2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A numbered name per case keeps the files of earlier rounds in the same directory out of
        // the way.
        auto combo = Combo(c.main, c.overlay, "NEAR" + std::to_string(n++));
        CDictionaryData data(1000, 1001);
        ASSERT_TRUE(combo->Lookup(CStrDyn(c.key), &data));
        EXPECT_EQ(Lines(data), c.lines);
        EXPECT_EQ(combo->GetOrigin(), c.origin);
    }
}

// The length is compared before the member: apples (6) from main beats the overlay's apple (5),
// and only at equal length does the overlay win.
TEST_F(ComboTest, LongestPrefixPrefersTheLongerMatchAndTheOverlayOnATie) {
    struct Case {
        Pairs main, overlay;
        const char* text;
        std::string lines;
        int32_t length, origin;
    };
    // In the deletion cases main's sun matches 3 characters of SUNSHINE but has a tombstone. The
    // search then goes on with shorter prefixes in both members: it finds main's su with length 2
    // in one case and the overlay's s with length 1 in the other.
    const std::vector<Case> cases = {
        {{{"apple", "m"}}, {{"apple", "o"}}, "APPLESAUCE", "apple=o", 5, 2},
        {{{"apples", "m"}}, {{"apple", "o"}}, "APPLESAUCE", "apples=m", 6, 1},
        {{{"app", "m"}}, {{"apple", "o"}}, "APPLESAUCE", "apple=o", 5, 2},
        // A deleted key is passed over to the next shorter prefix.
        {{{"su", "m"}, {"sun", "sol"}}, {{"sun", kTombstoneText}}, "SUNSHINE", "su=m", 2, 1},
        {{{"sun", "sol"}}, {{"s", "o"}, {"sun", kTombstoneText}}, "SUNSHINE", "s=o", 1, 2},
        // Other lines beside the tombstone stay found, without it.
        {{{"sun", "sol"}},
         {{"sun", kTombstoneText}, {"sun", "astro"}},
         "SUNSHINE",
         "sun=astro",
         3,
         2},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Taken before n is incremented below, so a failure message carries the index of the case.
        SCOPED_TRACE(n);
        auto combo = Combo(c.main, c.overlay, "PREFIX" + std::to_string(n++));
        CDictionaryData data(1000, 1001);
        int32_t length = 0;
        ASSERT_TRUE(combo->LookupLongestPrefix(CStrDyn(c.text), length, &data));
        EXPECT_EQ(Lines(data), c.lines);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(combo->GetOrigin(), c.origin);
    }
    // Deleting the only prefix leaves nothing to find.
    auto combo = Combo({{"sun", "sol"}, {"moon", "luna"}}, {}, "ONLY");
    // The overlay starts empty, so this deletion writes the tombstone that hides main's sun. moon
    // remains but is no prefix of the text.
    ASSERT_EQ(combo->DeleteEntries(0, CStrDyn("sun"), nullptr), 0);
    CDictionaryData data(1000, 1001);
    int32_t length = 0;
    EXPECT_FALSE(combo->LookupLongestPrefix(CStrDyn("SUNSHINE"), length, &data));
    EXPECT_FALSE(combo->HasError());
}

// cat and eel exist only as tombstones and must be missing in both directions. dog keeps a real
// line beside its tombstone and is shown with that line alone.
TEST_F(ComboTest, CursorNeverShowsADeletedWord) {
    auto combo =
        Combo({{"apple", "manzana"}, {"cat", "gato"}, {"dog", "perro"}, {"eel", "anguila"}},
              {{"bee", "abeja"},
               {"cat", kTombstoneText},
               {"dog", kTombstoneText},
               {"dog", "can"},
               {"eel", kTombstoneText},
               {"fox", "zorro"}});
    std::unique_ptr<T_INDEX> cursor(combo->NewIndex());
    ASSERT_NE(cursor, nullptr);
    CDictionaryData data(1000, 1001);
    const std::vector<std::string> forward = {"apple=manzana", "bee=abeja", "dog=can", "fox=zorro"};
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("A")));
    std::vector<std::string> seen = {Lines(data)};
    while (cursor->ReadNext(&data)) seen.push_back(Lines(data));
    EXPECT_EQ(seen, forward);
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("FOX")));
    seen = {Lines(data)};
    while (cursor->ReadPrev(&data)) seen.push_back(Lines(data));
    EXPECT_EQ(seen, std::vector<std::string>(forward.rbegin(), forward.rend()));

    // A seek that lands on a deleted word moves on to the next word.
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("CAT")));
    // cat is passed over to the next key, dog, which comes from the overlay as "can" and not from
    // main as "perro".
    EXPECT_EQ(Lines(data), "dog=can");
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("EEL")));
    EXPECT_EQ(Lines(data), "fox=zorro");

    // The editable walk passes over the tombstones the overlay holds.
    ASSERT_TRUE(cursor->SeekAtOrAfter(&data, CStrDyn("APPLE")));
    seen.clear();
    while (cursor->NextEditableEntry(&data)) seen.push_back(Lines(data));
    EXPECT_EQ(seen, (std::vector<std::string>{"bee=abeja", "dog=can", "fox=zorro"}));
    // Several walks have run off the end by now; reaching it returns false without leaving an
    // error status.
    EXPECT_EQ(cursor->status, 0);
}

// Deletes the two headwords of the key BANK one after the other and reopens the files in between,
// so the stored overlay is checked and not just the state in memory.
TEST_F(ComboTest, DeletingOneHeadwordKeepsItsCaseVariants) {
    const std::string mainPath =
        testing::WriteIsamDictionary(dir_, "CASES",
                                     {"word=Bank\ttranslation=Banco\tpartofspeech=Noun",
                                      "word=bank\ttranslation=orilla\tpartofspeech=Noun",
                                      "word=cat\ttranslation=gato\tpartofspeech=Noun"});
    const std::string overlayPath = dir_.File("CASES_user");
    // The paths are fixed and only the overlay's mode varies: created once, then opened again with
    // what the earlier combination stored.
    auto open = [&](int32_t mode) {
        return std::make_unique<T_DICT_COMBO>(
            new T_DICT_ISAM(1000, 1001, CStrDyn(mainPath.c_str())),
            new T_DICT_TBL(1000, 1001, CStrDyn(overlayPath.c_str()), mode, CStrDyn("user")));
    };
    auto combo = open(T_DICT_TBL::kCreate);
    ASSERT_EQ(Find(*combo, "BANK"), "Bank=Banco;bank=orilla");
    // Only main holds the key so far. Its other line, "Bank=Banco", is copied into the overlay,
    // and that entry now hides main's, "bank=orilla" included.
    EXPECT_EQ(combo->DeleteEntries(0, CStrDyn("bank"), nullptr), 0);
    EXPECT_EQ(Find(*combo, "BANK"), "Bank=Banco");
    EXPECT_EQ(Find(*combo->GetOverlay(), "BANK"), "Bank=Banco");  // no tombstone
    // Closes both files first. The assignment alone would build the new combination while the old
    // one still had them open.
    combo.reset();
    combo = open(T_DICT_TBL::kOpen);
    EXPECT_EQ(Find(*combo, "BANK"), "Bank=Banco");

    // When nothing of the key is left, a tombstone hides main's entry.
    EXPECT_EQ(combo->DeleteEntries(0, CStrDyn("Bank"), nullptr), 0);
    EXPECT_EQ(Find(*combo, "BANK"), "-");
    EXPECT_EQ(combo->DeleteEntries(0, CStrDyn("cat"), nullptr), 0);
    combo.reset();
    combo = open(T_DICT_TBL::kOpen);
    EXPECT_EQ(Find(*combo, "BANK"), "-");
    EXPECT_EQ(Find(*combo, "CAT"), "-");
    EXPECT_FALSE(combo->HasError());
}

TEST_F(ComboTest, WordFormsOfBothMembers) {
    // Main knows "went" and "ran" as forms of its inflection table (kind 0).
    T_DICT_COMBO combo(Main({{"go", "ir"}, {"run", "correr"}}, "FORMS",
                            {"went\tgo\t1\t2", "ran\trun\t1\t2", "ran\trun\t4\t1"}),
                       Overlay({{"went", "fue"}}, "FORMS_user"));
    // The user's "run" files "ran" under two readings, one of them main's.
    CInflFormList mine;
    // The last two arguments are the codes compared below. The first form equals main's
    // ran/run/1/2, the second has no counterpart there.
    mine.Add(Form("RAN", 1, 1, 2));
    mine.Add(Form("RAN", 2, 3, 3));
    CDictEntryList run;
    run.entries.Add(Record("run", "correr"));
    ASSERT_EQ(combo.AddEntries(0, CStrDyn("run"), &run, &mine), 0);

    // The overlay's forms, then main's that differ in text or codes.
    CInflFormList forms;
    // The overlay gives 12 and 33. Of main's two readings, 12 is already listed and dropped, and
    // 41 is appended, which makes three.
    ASSERT_TRUE(combo.LookupInflections(CStrDyn("RAN"), forms));
    std::vector<std::string> seen;
    for (uint32_t i = 0; i < forms.GetSize(); ++i) {
        const CInflForm& f = forms.GetAt(i);
        seen.push_back(Str(f.form) + "/" + std::to_string(f.code1) + std::to_string(f.code2));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"RUN/12", "RUN/33", "RUN/41"}));
    // Cleared so that the count below covers WENT alone. The overlay's own "went" was stored
    // without forms, so the one form comes from main's table.
    forms.RemoveAll();
    ASSERT_TRUE(combo.LookupInflections(CStrDyn("WENT"), forms));
    EXPECT_EQ(forms.GetSize(), 1u);

    // Both answer WENT: the overlay's kind (a key of its own) wins.
    uint8_t kind = 9;
    // WEN sorts just before WENT and WEO just after it, so both directions arrive at the same
    // word.
    EXPECT_EQ(Str(combo.GetNextWordForm(CStrDyn("WEN"), kind)), "WENT");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(Str(combo.GetPrevWordForm(CStrDyn("WEO"), kind)), "WENT");
    EXPECT_EQ(kind, 1);
    // Main answers first when it knows the word.
    EXPECT_TRUE(combo.IsKnownWordForm(CStrDyn("went"), kind));
    // The preference is the reverse of the neighbour calls above: for the same word, main's kind 0
    // is reported and not the overlay's 1.
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(combo.HasInflectionTable());
}

// A main dictionary whose every read fails with status 7.
class FailingDict : public T_DICT {
  public:
    FailingDict() : T_DICT(1000, 1001) {}
    // The false from Fail becomes a count of 0.
    int32_t CountEntries(bool) override { return Fail(); }
    bool Lookup(CStrDyn, CDictionaryData*) override { return Fail(); }
    bool LookupLongestPrefix(CStrDyn, int32_t&, CDictionaryData*) override { return Fail(); }
    bool HasEntry(const CStrDyn&) override { return Fail(); }
    bool StepEntry(int32_t, uint8_t, CDictionaryData*) override { return Fail(); }

  private:
    // Sets the status anew at each call, so after it has been taken, the next read raises it
    // again.
    bool Fail() {
        status_ = 7;
        return false;
    }
};

TEST_F(ComboTest, MemberErrorsAreReportedOnce) {
    T_DICT_COMBO combo(new FailingDict, Overlay({{"bb", "o"}}));
    CDictionaryData data(1000, 1001);
    // The overlay has no AA, so main is asked and its failure makes the lookup fail.
    EXPECT_FALSE(combo.LookupWord(CStrDyn("AA"), &data));
    EXPECT_TRUE(combo.HasError());
    // GetStatus leaves the status in place; TakeStatus below returns it and clears it, so the
    // second take gives 0.
    EXPECT_EQ(combo.GetStatus(), 7);
    EXPECT_EQ(combo.TakeStatus(), 7);
    EXPECT_FALSE(combo.HasError());
    EXPECT_EQ(combo.TakeStatus(), 0);

    // Taken into the combination's own status by the nearest lookup.
    EXPECT_FALSE(combo.Lookup(CStrDyn("AA"), &data));
    EXPECT_EQ(combo.GetStatus(), 7);
    // The status has moved from main to the combination. If main kept its copy, the second
    // TakeStatus below would report 7 again.
    EXPECT_FALSE(combo.GetMain()->HasError());
    EXPECT_EQ(combo.TakeStatus(), 7);
    EXPECT_EQ(combo.TakeStatus(), 0);
    // The overlay's own entries still answer.
    EXPECT_EQ(Find(combo, "BB"), "bb=o");
}

}  // namespace

}  // namespace MTBase
