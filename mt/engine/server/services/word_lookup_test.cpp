/*
 * Tests the word lookups and inflection definitions that a session offers outside sentence
 * translation. Most cases bind a language pair, call the server by handle and compare narrowed
 * text, with a bad handle expected to give an empty or zero answer. Some reach into the session's
 * block to plant a lexicon status, add an abbreviation or fetch an unknown word. The definition
 * tests depend on order, because the server keeps the first outcome of reading a language's file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mt/engine/core/attr_ref.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/server/testing/sample_server.h"

namespace MTBase::testing {
namespace {

using WordLookupTest = SampleServerTest;

using testing::Narrow;
// Overload for narrow strings. The using declaration above keeps the fixture's Narrow visible,
// which this one would otherwise hide. The length is passed along, so a zero byte does not end the
// text.
std::string Narrow(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

// Gives one target word per slot, in slot order, so a comparison also checks how many slots were
// found.
std::vector<std::string> Targets(const CArrayDyn<CTranslationSlot>& slots) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < slots.GetSize(); ++i) {
        CAttrRef target;
        target.side = 1;
        out.push_back(Narrow(slots.GetAt(i).GetWordInfo(target).GetWord()));
    }
    return out;
}

TEST_F(WordLookupTest, AbbreviationsAreLookedUpOnlyWhenInTheSet) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& server = Server();
    // The word is folded and put in upper case before the set is searched, so "Dr." is looked for
    // as "DR.".
    EXPECT_EQ(server.CheckAbbreviation(h, Wide("Dr.")), 1);

    // A word outside the set is not looked up: a status left in the lexicon
    // is neither cleared nor reported.
    CLexiconRep* body = server.GetSession(h)->block.GetSourceLexicon().GetBody();
    // A planted status serves as a tracer: a lookup that ran to its end would set it to 0 and
    // leave error 11 in the session.
    body->status = 35;
    EXPECT_EQ(server.CheckAbbreviation(h, Wide("house")), 0);
    EXPECT_EQ(body->status, 35);
    EXPECT_EQ(server.GetLastError(h), 0);
    // Cleared by hand, or the next real lookup would report the planted status as its own.
    body->status = 0;

    // In the set but unknown to the dictionaries: the lookup marks it.
    server.GetSession(h)->block.GetSourceAbbreviations()->Add("ZQX.");
    EXPECT_EQ(server.CheckAbbreviation(h, Wide("ZQX.")), 0);
    EXPECT_EQ(server.GetLastError(h), 0);

    EXPECT_EQ(server.CheckAbbreviation(-1, Wide("Dr.")), 0);
}

TEST_F(WordLookupTest, LookupWordLeavesOutUnknownWords) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& server = Server();
    EXPECT_EQ(Targets(server.LookupWord(h, Wide("house"))), std::vector<std::string>{"casa"});
    EXPECT_EQ(Targets(server.LookupWord(h, Wide("House"))), std::vector<std::string>{"casa"});
    // The lexicon still returns a slot for such a word, marked UnknownWord; LookupWord then
    // empties the array.
    EXPECT_EQ(server.LookupWord(h, Wide("zqxv")).GetSize(), 0U);
    EXPECT_EQ(server.GetLastError(h), 0);
    EXPECT_EQ(server.LookupWord(-1, Wide("house")).GetSize(), 0U);

    // A session without a direction finds nothing and is told so.
    const int32_t unbound = server.OpenSession();
    // The emptied block has a source lexicon without a body, which counts as an unsound status.
    server.GetSession(unbound)->block.Init();
    EXPECT_EQ(server.LookupWord(unbound, Wide("house")).GetSize(), 0U);
    EXPECT_EQ(server.LookupWordInfo(unbound, Wide("house")).GetSize(), 0U);
    EXPECT_EQ(server.CheckAbbreviation(unbound, Wide("Dr.")), 0);
    // The error comes from the two lookups. CheckAbbreviation finds no set, falls back to the
    // shared empty one and returns before it looks at the lexicon.
    EXPECT_NE(server.GetLastError(unbound), 0);
}

TEST_F(WordLookupTest, LookupWordInfoGivesThePhrasesOfTheWord) {
    // "ice cream" is a noun phrase of "ice"; verb phrases ("look after")
    // are lines of the word itself.
    const int32_t h = Bound(kEnglishId, kGermanId);
    const CArrayDyn<CTranslationSlot> info = Server().LookupWordInfo(h, Wide("ice"));
    EXPECT_EQ(Targets(info), std::vector<std::string>{"Eis"});
    // The result is built from the phrase cursors alone, so a known word without phrases gives
    // nothing.
    EXPECT_EQ(Server().LookupWordInfo(h, Wide("house")).GetSize(), 0U);
    EXPECT_EQ(Server().LookupWordInfo(-1, Wide("ice")).GetSize(), 0U);
}

TEST_F(WordLookupTest, TranslationsAreGeneratedInTheTargetLanguage) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& server = Server();
    // Verbs and nouns take different paths: a verb's text is joined from its auxiliaries and the
    // word, a noun's is the word alone.
    const struct {
        const char* word;
        const char* translation;
    } cases[] = {{"buy", "comprar"}, {"house", "casa"}, {"dog", "perro"}, {"eat", "comer"}};
    for (const auto& c : cases) {
        const CArrayDyn<CTranslationSlot> slots = server.LookupWord(h, Wide(c.word));
        // GetAt(0) below needs at least one slot.
        ASSERT_NE(slots.GetSize(), 0U) << c.word;
        EXPECT_EQ(Narrow(server.LookupWordTranslations(h, slots.GetAt(0))), c.translation)
            << c.word;
    }
    EXPECT_EQ(server.GetLastError(h), 0);

    // An unknown word's unit translates to nothing.
    CLexicon source = server.GetSession(h)->block.GetSourceLexicon();
    // Fetched from the lexicon directly, because LookupWord would have dropped the unknown entry.
    const CArrayDyn<CTranslationSlot> unknown = source.LookupSourceWord("zqxv", 0, nullptr);
    ASSERT_NE(unknown.GetSize(), 0U);
    EXPECT_EQ(Narrow(server.LookupWordTranslations(h, unknown.GetAt(0))), "");
    EXPECT_EQ(server.LookupWordTranslations(-1, unknown.GetAt(0)).GetLength(), 0U);
}

// A compound's word is its last part, looked up again on its own.
TEST_F(WordLookupTest, ACompoundIsTranslatedByItsHeadword) {
    const int32_t h = Bound(kGermanId, kEnglishId);
    CVantrelServer& server = Server();
    const CArrayDyn<CTranslationSlot> slots = server.LookupWord(h, Wide("Haust\xFCr"));
    ASSERT_NE(slots.GetSize(), 0U);
    // The unit is marked as a compound, so its headword is looked up afresh and attributes 2 to 80
    // are copied over from the original unit before the word is generated.
    EXPECT_EQ(Narrow(server.LookupWordTranslations(h, slots.GetAt(0))), "door");
    EXPECT_EQ(server.GetLastError(h), 0);
}

TEST_F(WordLookupTest, PartOfSpeechNames) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    const CArrayDyn<CStrDyn> names = Server().GetPartOfSpeechNames(h);
    // Codes 0 to 20 inclusive make 21 names, and a name's index is its part-of-speech code.
    ASSERT_EQ(names.GetSize(), 21U);
    EXPECT_EQ(Narrow(names.GetAt(1)), "Noun");
    EXPECT_EQ(Narrow(names.GetAt(3)), "Verb");
    EXPECT_EQ(Narrow(names.GetAt(20)), "Quantifier");
    EXPECT_EQ(Server().GetPartOfSpeechNames(-1).GetSize(), 0U);
}

// Part-of-speech codes, passed as the key of the inflection calls.
constexpr int32_t kNoun = 1;
constexpr int32_t kVerb = 3;

TEST_F(WordLookupTest, InflectionDefinitionsOfTheInstalledFiles) {
    CVantrelServer& server = Server();
    const int32_t english = Bound(kEnglishId, kSpanishId);
    EXPECT_EQ(server.GetInflectionCount(english, kNoun), 1);
    EXPECT_EQ(Narrow(server.GetInflectionName(english, kNoun, 0)), "Number");
    EXPECT_EQ(server.GetInflectionValue(english, kNoun, 0), 2);
    // Attributes and values both count from 0: attribute 0 of the noun is "Number", and value 1 of
    // its two is "Plural".
    EXPECT_EQ(Narrow(server.GetInflectionForm(english, kNoun, 0, 1)), "Plural");
    EXPECT_EQ(server.GetInflectionCount(english, kVerb), 2);
    EXPECT_EQ(Narrow(server.GetInflectionForm(english, kVerb, 0, 1)), "Past");

    // Spanish source, Spanish interface: the tagged names of that language.
    const int32_t spanish = Bound(kSpanishId, kEnglishId);
    // Must come before the first inflection call for Spanish. The definition is built with the
    // interface language of the session that first asks, then kept by source language only.
    server.SetSessionUiLanguage(spanish, kSpanishId);
    EXPECT_EQ(Narrow(server.GetInflectionName(spanish, kNoun, 1)),
              "G\xE9"
              "nero");
    EXPECT_EQ(Narrow(server.GetInflectionForm(spanish, kVerb, 0, 1)), "Pret\xE9rito indefinido");

    CWordInfo word;
    // Attribute 40 is a marker with no part in the noun's number. Applying a form is expected to
    // clear it, which the last check on this word confirms.
    word.RefAttrValues().SetValue(40, CVarDyn::ConstructInt(7));
    server.Inflect(english, word, kNoun, 0, 1);
    EXPECT_EQ(word.GetAttrValues().GetValue(RuleAttr::Number).ToInt(), RuleValue::NUM_Plural);
    EXPECT_EQ(word.GetAttrValues().GetValue(40).type, kVarDynEmpty);

    EXPECT_EQ(server.GetInflectionCount(-1, kNoun), 0);
    EXPECT_EQ(server.GetInflectionName(-1, kNoun, 0).GetLength(), 0U);
}

TEST_F(WordLookupTest, ADefinitionIsReadOncePerLanguage) {
    CVantrelServer& server = Server();
    // Two sessions of one source language share what the first read.
    const int32_t first = Bound(kEnglishId, kSpanishId);
    // This call reads the file and keeps the result, so it has to come before the file is removed.
    EXPECT_EQ(server.GetInflectionCount(first, kNoun), 1);
    std::filesystem::remove(root_.File("English.idf"));
    const int32_t second = Bound(kEnglishId, kGermanId);
    // The definition is found by source language, so the different target does not matter.
    EXPECT_EQ(server.GetInflectionCount(second, kNoun), 1);

    // A missing file is tried once: it answers nothing even once it exists.
    std::filesystem::remove(root_.File("German.idf"));
    const int32_t german = Bound(kGermanId, kEnglishId);
    // The failed read is kept as an entry without a definition, and later calls find that entry
    // instead of trying the file again.
    EXPECT_EQ(server.GetInflectionCount(german, kNoun), 0);
    EXPECT_EQ(server.GetInflectionName(german, kNoun, 0).GetLength(), 0U);
    // Another language's file is good enough here, since the test only needs one to exist under
    // the German name.
    std::filesystem::copy_file(VANTREL_TEST_DATA_DIR "/Spanish.idf", root_.File("German.idf"));
    EXPECT_EQ(server.GetInflectionCount(german, kNoun), 0);
    CWordInfo word;
    word.RefAttrValues().SetValue(40, CVarDyn::ConstructInt(7));
    server.Inflect(german, word, kNoun, 0, 1);
    // Without a definition the word is left untouched, so the marker keeps its 7.
    EXPECT_EQ(word.GetAttrValues().GetValue(40).ToInt(), 7);
}

}  // namespace
}  // namespace MTBase::testing
