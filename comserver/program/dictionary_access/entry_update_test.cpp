// Editing user-dictionary entries over the fake engine's dictionary, with
// scratch hives for the entry counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "comserver/program/testing/dictionary_fixture.h"
#include "comserver/program/user_dictionaries/user_dictionary_files.h"
#include "comserver/program/user_dictionaries/user_dictionary_testing.h"

namespace comserver {
namespace {

using testing::CurrentFakeEngine;
using testing::FakeDictionaryLines;
using testing::LoadFakeDictionary;
using testing::Opt;
using testing::ParseOptions;
using testing::ScratchFolder;
using testing::TakeFakeEngineCalls;

// Session options for one language pair, with the two user dictionaries that the entries refer to
// by name.
std::u16string Pair(std::u16string_view source, std::u16string_view target) {
    return Opt(u"SourceLanguage", source) + Opt(u"TranslationLanguage", target) +
           Opt(u"UDs_0", u"demo") + Opt(u"UDs_1", u"other");
}
const std::u16string kEnEs = Pair(u"en", u"es");

// An entry description of (element, content) pairs.
std::u16string Entry(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> f) {
    // Values go in unescaped, so a test can put a TAB, a CR or a NUL into an element and have it
    // reach the entry check as it stands.
    std::u16string text;
    for (const auto& [tag, value] : f) {
        text += u"<" + std::u16string(tag) + u">" + std::u16string(value) + u"</" +
                std::u16string(tag) + u">";
    }
    return text;
}

// Keeps the calls whose record begins with the name, in the order they were made. Tests use it
// where an update also makes calls that are beside the point, such as the pattern lookup.
std::vector<std::string> CallsOf(const std::vector<std::string>& calls, std::string_view name) {
    std::vector<std::string> found;
    for (const auto& call : calls) {
        if (call.starts_with(name)) found.push_back(call);
    }
    return found;
}

// Runs updates through a real EngineLock against the fake engine. The tests check four things: the
// reply, the engine calls, the dictionary lines left behind, and the entry counts.
class EntryUpdateTest : public testing::UserDictionaryTest {
  protected:
    void SetUp() override {
        UserDictionaryTest::SetUp();
        m_install.WriteFile("blank.CDS", "template");
        // Both dictionaries are created for each pair, because an update finds its dictionary by
        // name among those of the pair in its options. The import cases need en-it, en-fr and
        // fr-en besides the default en-es.
        for (const auto& [source, target] :
             {std::pair{u"en", u"es"}, {u"en", u"it"}, {u"en", u"fr"}, {u"fr", u"en"}}) {
            EngineLock lock = Lock(Options(source, target));
            CreateDictionary(lock.Session(), u"demo");
            CreateDictionary(lock.Session(), u"other");
        }
        // Starting figures for the count checks: an add to demo gives 6, a move into other gives
        // 8.
        m_holder->UserDictionaries().counts[u"demo"] = 5;
        m_holder->UserDictionaries().counts[u"other"] = 7;
        // The three "take" lines share the phrase "take* off" and differ in translation. The first
        // two are equal once asterisks are stripped, the third is not, which the removal test
        // depends on.
        LoadFakeDictionary(
            u"car\tcoche\t0x00010000\t0x00000000\t0\n"
            u"car\tauto\t0x00010000\t0x00000000\t101\n"
            u"take\tquitar*\t0x00020000\t0x00000000\t101\ttake* off\n"
            u"take\tquitar\t0x00020000\t0x00000000\t101\ttake* off\n"
            u"take\tllevar\t0x00020000\t0x00000000\t101\ttake* off\n");
    }

    // The reply of an update and the engine calls it made.
    std::u16string Update(const std::u16string& oldEntry, const std::u16string& newEntry,
                          std::vector<std::string>* calls = nullptr,
                          std::u16string_view options = kEnEs) {
        EngineLock lock = Lock(ParseOptions(options));
        // Discards what was recorded earlier, the taking of the lock included, so that the calls
        // handed back are the update's own and a test can expect none at all.
        TakeFakeEngineCalls();
        std::u16string reply = lock.UpdateEntry(oldEntry, newEntry);
        if (calls) *calls = TakeFakeEngineCalls();
        return reply;
    }

    // The "domain=" text of a loaded dictionary.
    std::string Domain(std::u16string_view name) const {
        // The width of 8 counts the 0x prefix, so an id of 101 reads 0x000065. The expected
        // records carry the domain in this same form. The dictionary must be loaded, since the id
        // is looked up by name.
        char text[16];
        std::snprintf(text, sizeof text, "%#08x", m_holder->FindDictionaryId(name));
        return text;
    }

    // Reads the en-es patch-phrase file of demo as 16-bit units, low byte first. A file that
    // cannot be opened gives an empty text, and an odd last byte is dropped. A byte order mark
    // would stay in the text, so the exact comparisons in the tests also show that the file has
    // none.
    std::u16string PatchPhraseFile() const {
        std::ifstream in(m_install.Path() + "enes/User Dictionaries/demo_PP.txt", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::u16string text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // The casts to unsigned char prevent sign extension where char is signed: the bytes F3
            // 00 must give 0x00F3, not 0xFFF3.
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return text;
    }
};

// Follows one entry through add, refused repeat, change, move and removal. Each step starts from
// the dictionary and the counts the previous one left, so the steps cannot be reordered.
TEST_F(EntryUpdateTest, AddChangeAndRemove) {
    ScratchFolder backup;
    SetUserDictionaryBackupDirectory(backup.Path());
    // The blank, TAB and LF after the word are trimmed before the entry is stored, as the bare
    // headword in the expected record shows.
    const std::u16string computer = Entry({{u"Dictionary", u"demo"},
                                           {u"Source", u"computer \t\n"},
                                           {u"Translation", u"ordenador"},
                                           {u"POS", u"Noun"}});
    std::vector<std::string> calls;
    EXPECT_EQ(Update(u"", computer, &calls), u"");
    // Given no pattern, the entry goes with the engine's first for the word:
    // the engine stores no entry without one.
    EXPECT_EQ(CallsOf(calls, "GetAvailableMorphologies").size(), 1u);
    // The record has no phrase or gender field: the entry names no headword and no gender, and
    // empty fields do not appear.
    EXPECT_EQ(CallsOf(calls, "CreateTranslation"),
              (std::vector<std::string>{"CreateTranslation headword=computer\t"
                                        "translation=ordenador\tpartofspeech=0x00010000\t"
                                        "morphology=0x00000000\tdomain=" +
                                        Domain(u"demo") + "\t"}));
    // The old source is empty and the new one is not, which counts as a change of entry, so demo
    // goes from 5 to 6.
    EXPECT_EQ(Count(u"demo"), 6);
    // Backed up after the change.
    EXPECT_TRUE(
        std::filesystem::exists(backup.Path() + "Harlan/enes/User Dictionaries/enes/ESdemo.CDS"));

    // The same entry again: refused in the message language, count kept.
    EXPECT_EQ(Update(u"", computer), u"Entry already exists within the dictionary.");
    // The reply follows UILanguage because UpdateEntry puts the session's message language in
    // force before it reads the failure's text.
    EXPECT_EQ(Update(u"", computer, nullptr, kEnEs + Opt(u"UILanguage", u"es")),
              u"La entrada ya existe en el diccionario.");
    // The count is raised as the last step of an update, after the engine has accepted the entry,
    // so a refused add leaves it at 6.
    EXPECT_EQ(Count(u"demo"), 6);

    // A new translation: removed and added, count kept.
    const std::u16string computadora = Entry({{u"Dictionary", u"demo"},
                                              {u"Source", u"computer"},
                                              {u"Translation", u"computadora"},
                                              {u"POS", u"Noun"}});
    // Describes the entry as stored. Only the new entry's source is trimmed, so the first
    // description, with its trailing blanks, would not serve as the old entry here.
    const std::u16string stored = Entry({{u"Dictionary", u"demo"},
                                         {u"Source", u"computer"},
                                         {u"Translation", u"ordenador"},
                                         {u"POS", u"Noun"}});
    EXPECT_EQ(Update(stored, computadora), u"");
    // Source and dictionary are both the same as before, so neither the decrement nor the
    // increment runs.
    EXPECT_EQ(Count(u"demo"), 6);
    // Into another dictionary: one count down, the other up.
    const std::u16string moved = Entry({{u"Dictionary", u"other"},
                                        {u"Source", u"computer"},
                                        {u"Translation", u"computadora"},
                                        {u"POS", u"Noun"}});
    EXPECT_EQ(Update(computadora, moved), u"");
    // The dictionary differs this time, so the removal takes demo from 6 to 5 and the add takes
    // other from 7 to 8.
    EXPECT_EQ(Count(u"demo"), 5);
    EXPECT_EQ(Count(u"other"), 8);
    EXPECT_EQ(StoredCount(Options(u"en", u"es"), u"other"), 8);
    // Removed.
    EXPECT_EQ(Update(moved, u""), u"");
    // With an empty new entry the update ends after the removal and its decrement, 8 to 7.
    EXPECT_EQ(Count(u"other"), 7);
    for (const auto& line : FakeDictionaryLines()) EXPECT_FALSE(line.starts_with(u"computer"));

    // Nothing to do.
    EXPECT_EQ(Update(Entry({{u"Dictionary", u"demo"}}), u"", &calls), u"");
    // An old entry without a Source skips the removal and an empty new entry skips the add, so the
    // engine is not called.
    EXPECT_TRUE(calls.empty());
}

// The old entry gives the key "take" and the phrase "take* off", which all three "take" lines
// match. Translations are then compared without asterisks: "quitar*" and "quitar" both equal
// "quitar" and are deleted, while "llevar" is kept. That leaves 3 of the 5 lines.
TEST_F(EntryUpdateTest, RemovalMatchesEveryEntryWithoutItsMarks) {
    std::vector<std::string> calls;
    const std::u16string takeOff = Entry({{u"Dictionary", u"demo"},
                                          {u"Source", u"take off"},
                                          {u"Headword", u"take"},
                                          {u"Translation", u"quitar"},
                                          {u"POS", u"Verb"}});
    EXPECT_EQ(Update(takeOff, u"", &calls), u"");
    EXPECT_EQ(CallsOf(calls, "DeleteTranslation").size(), 2u);
    EXPECT_EQ(FakeDictionaryLines().size(), 3u);  // car twice, take -> llevar

    // Gone now: "Error", and the new entry is not added.
    EXPECT_EQ(Update(takeOff,
                     Entry({{u"Dictionary", u"demo"},
                            {u"Source", u"take off"},
                            {u"Translation", u"x"},
                            {u"POS", u"Verb"}}),
                     &calls),
              u"Error");
    // The removal comes first and throws when nothing matches, so the add is not reached. Only
    // creations are looked for, since the pattern lookup for the new entry is made before the
    // removal.
    EXPECT_TRUE(CallsOf(calls, "CreateTranslation").empty());
}

// The old entry is already deleted when the add fails on the unknown dictionary "Nowhere". The
// update must then create it again from the text found and undo the decrement, so the count of
// demo goes 5, 4, 5.
TEST_F(EntryUpdateTest, AChangeWhoseAddFailsPutsTheOldEntryBack) {
    const std::u16string car = Entry({{u"Dictionary", u"demo"},
                                      {u"Source", u"car"},
                                      {u"Translation", u"auto"},
                                      {u"POS", u"Noun"}});
    const auto before = FakeDictionaryLines();
    EXPECT_EQ(Update(car, Entry({{u"Dictionary", u"Nowhere"},
                                 {u"Source", u"car"},
                                 {u"Translation", u"auto"},
                                 {u"POS", u"Noun"}})),
              u"Error");
    auto after = FakeDictionaryLines();
    // Both lists are sorted because an entry put back is created anew and need not return to its
    // old position.
    std::sort(after.begin(), after.end());
    auto expected = before;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Count(u"demo"), 5);
}

// Sends one new entry per case and compares the whole record the engine receives, so a field that
// is missing, added or out of order fails the case.
TEST_F(EntryUpdateTest, ImportedEntriesAreCompleted) {
    // One entry and the record expected for it. The placeholder {domain} stands in the record
    // because the dictionary's id is looked up while the test runs.
    struct Case {
        const char* name;
        std::u16string options;
        std::u16string entry;
        std::string record;
    };
    // For "take off", en-it verbs mark the first word (take* off) and en-fr the last (take off*).
    // The French entry gets its part of speech before the head is chosen, so the rule for French
    // nouns applies to it. Once there is a headword the standard pattern is sent, which is why
    // neither the 7 of "pomme de terre" nor the "(Add -s)" of "big deal" shows up. For "mouse" the
    // headword is dropped first, and only then is 1a read as the code 0x0000001a.
    const Case cases[] = {
        {"en->it verb: the first word heads", Pair(u"en", u"it"),
         Entry({{u"Dictionary", u"demo"},
                {u"Source", u"take off"},
                {u"Translation", u"decollare"},
                {u"POS", u"Verb"},
                {u"IMPORTING", u"1"}}),
         "CreateTranslation headword=take\tphrase=take* off\ttranslation=decollare\t"
         "partofspeech=0x00020000\tmorphology=0x00000000\tdomain={domain}\t"},
        {"en->fr: the last word heads", Pair(u"en", u"fr"),
         Entry({{u"Dictionary", u"demo"},
                {u"Source", u"take off"},
                {u"Translation", u"enlever"},
                {u"POS", u"Verb"},
                {u"IMPORTING", u"1"}}),
         "CreateTranslation headword=off\tphrase=take off*\ttranslation=enlever\t"
         "partofspeech=0x00020000\tmorphology=0x00000000\tdomain={domain}\t"},
        {"French noun, no part of speech: Noun, the first word heads", Pair(u"fr", u"en"),
         Entry({{u"Dictionary", u"demo"},
                {u"Source", u"pomme de terre"},
                {u"Translation", u"potato"},
                {u"Inflection_Pattern", u"7"},
                {u"IMPORTING", u"1"}}),
         "CreateTranslation headword=pomme\tphrase=pomme* de terre\ttranslation=potato\t"
         "partofspeech=0x00010000\tmorphology=0x00000000\tdomain={domain}\t"},
        {"one word drops its headword; 1a is a code", kEnEs,
         Entry({{u"Dictionary", u"demo"},
                {u"Source", u"mouse"},
                {u"Headword", u"mouse"},
                {u"Translation", u"rat\u00F3n"},
                {u"POS", u"Noun"},
                {u"Inflection Pattern", u"1a"},
                {u"IMPORTING", u"yes"}}),
         "CreateTranslation headword=mouse\ttranslation=rat?n\tpartofspeech=0x00010000\t"
         "morphology=0x0000001a\tdomain={domain}\t"},
        {"no pattern: the engine's first", kEnEs,
         Entry({{u"Dictionary", u"demo"},
                {u"Source", u"desk"},
                {u"Translation", u"mesa"},
                {u"IMPORTING", u"yes"}}),
         "CreateTranslation headword=desk\ttranslation=mesa\tpartofspeech=0x00010000\t"
         "morphology=0x00000000\tdomain={domain}\t"},
        {"not imported: a headword sends the standard pattern", kEnEs,
         Entry({{u"Dictionary", u"demo"},
                {u"Source", u"big deal"},
                {u"Headword", u"deal"},
                {u"Translation", u"gran cosa"},
                {u"TranslationHeadword", u"cosa"},
                {u"POS", u"Noun"},
                {u"Gender", u"Feminine"},
                {u"Inflection_Pattern", u"(Add -s)"}}),
         "CreateTranslation headword=deal\tphrase=big deal*\ttranslation=gran cosa*\t"
         "partofspeech=0x00010000\tmorphology=0x00000000\tdomain={domain}\t"
         "gender=0x00000002\t"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        EXPECT_EQ(Update(u"", c.entry, &calls, c.options), u"") << c.name;
        std::string record = c.record;
        // Filled in after the update, when the holder has this case's language pair loaded. The 8
        // is the length of "{domain}"; a record without the placeholder would make replace throw.
        record.replace(record.find("{domain}"), 8, Domain(u"demo"));
        // Comparing with a list of one also checks that the entry was created once.
        EXPECT_EQ(CallsOf(calls, "CreateTranslation"), (std::vector<std::string>{record}))
            << c.name;
    }
}

// Entries with the part of speech "Special" go to the dictionary's patch-phrase file, so these
// checks read that file and expect no CreateTranslation call.
TEST_F(EntryUpdateTest, SpecialEntriesAreThePatchPhrases) {
    const std::u16string park = Entry({{u"Dictionary", u"demo"},
                                       {u"Source", u"car park"},
                                       {u"Translation", u"aparcamiento"},
                                       {u"POS", u"Special"}});
    std::vector<std::string> calls;
    EXPECT_EQ(Update(u"", park, &calls), u"");
    EXPECT_TRUE(CallsOf(calls, "CreateTranslation").empty());
    // A phrase takes one line: source, TAB, translation, LF. A value holding one of these
    // separators would break the line, which is one reason entry values are checked first.
    EXPECT_EQ(PatchPhraseFile(), u"car park\taparcamiento\n");
    EXPECT_EQ(Update(park, Entry({{u"Dictionary", u"demo"},
                                  {u"Source", u"car park"},
                                  {u"Translation", u"parking"},
                                  {u"POS", u"Special"}})),
              u"");
    // The old phrase is removed before the new one is set, so the file still has a single line for
    // "car park".
    EXPECT_EQ(PatchPhraseFile(), u"car park\tparking\n");
    // A dictionary without a patch-phrase list.
    EXPECT_EQ(
        Update(Entry({{u"Dictionary", u"Nowhere"}, {u"Source", u"car park"}, {u"POS", u"Special"}}),
               u""),
        u"Error");
}

// Both descriptions are checked before the pattern lookup and the removal, so a refused update
// must leave the call list empty, the dictionary lines as they were and the count at 5.
TEST_F(EntryUpdateTest, ValuesThatWouldSplitTheEntryAreRefusedBeforeTheEngine) {
    const auto before = FakeDictionaryLines();
    std::vector<std::string> calls;
    // Fields of an engine record are separated by TABs, so the first value would bring a domain
    // field of its own into the record. The last value needs its length of 6 given, because the
    // NUL inside it would otherwise end the string after "evil".
    for (const std::u16string& source :
         {std::u16string(u"evil\tdomain=0x00000000"), std::u16string(u"evil\rx"),
          std::u16string(u"evil\0x", 6)}) {
        const std::u16string reply = Update(Entry({{u"Dictionary", u"demo"},
                                                   {u"Source", source},
                                                   {u"Translation", u"x"},
                                                   {u"POS", u"Noun"}}),
                                            Entry({{u"Dictionary", u"demo"},
                                                   {u"Source", source},
                                                   {u"Translation", u"y"},
                                                   {u"POS", u"Noun"}}),
                                            &calls);
        // The reply is the text of the refusal itself, not the plain "Error" given for an unknown
        // dictionary or a missing entry.
        EXPECT_EQ(reply, u"Invalid character in dictionary entry.");
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(FakeDictionaryLines(), before);
    EXPECT_EQ(Count(u"demo"), 5);
}

}  // namespace
}  // namespace comserver
