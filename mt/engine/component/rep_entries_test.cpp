/*
 * Drives the creation, deletion and replacement of dictionary entries through entry texts and
 * checks what reaches the server. Tests hand a text to the body, compare the numeric answer, then
 * look at the dictionary through Lines or at the stores kept in record_. That record also scripts
 * the server's answers, storeAnswers by dictionary and deleteAnswer for deletions, so that
 * refusals can be provoked. Dictionary 0 is the main one and 1 the demo one, where an entry
 * without a domain goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/component/testing/scratch_body.h"

namespace Vantrel {
namespace {

using Record = testing::EntryServerRecord;

// Widens byte by byte through unsigned char; where char is signed, byte 0xF1 would otherwise
// become 0xFFF1 instead of U+00F1.
std::u16string Wide(const std::string& bytes) {
    std::u16string out;
    for (const char c : bytes) out.push_back(static_cast<unsigned char>(c));
    return out;
}

std::string Text(const MTBase::CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

// A noun entry text of the demo dictionary unless `more` names another.
std::u16string Noun(const std::string& headword, const std::string& translation,
                    const std::string& more = "") {
    return Wide("headword=" + headword + "\ttranslation=" + translation +
                "\tpartofspeech=0x00010000\tmorphology=1\t" + more);
}

// Reads dictionaries straight from the server under the body's own session, so that a check does
// not depend on the editing methods under test.
class EntryEditing : public testing::ScratchBody {
  protected:
    // The lines a dictionary holds for a headword, as
    // "translation|comment|attributes|inclusion".
    std::vector<std::string> Lines(int32_t dictionary, const std::string& headword) {
        const MTBase::CDictEntryList list = body_->GetServer()->GetEntries(
            body_->GetSessionHandle(), dictionary, MTBase::CWStrDyn(headword.c_str()));
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < list.entries.GetSize(); ++i) {
            const MTBase::CDictEntry& entry = list.entries.GetAt(i);
            // A missing rep shows as '-' and a zero mark as '0', since a raw zero character would
            // sit unseen in the compared text.
            const char inclusion = entry.GetRep() != nullptr ? entry.GetRep()->inclusion : '-';
            lines.push_back(Text(entry.GetTranslation()) + "|" + Text(entry.GetComment()) + "|" +
                            Text(entry.GetAttributes().ToText()) + "|" +
                            std::string(1, inclusion != 0 ? inclusion : '0'));
        }
        return lines;
    }
};

TEST_F(EntryEditing, CreationDefaultsToTheDemoDictionaryAndRefusesOthers) {
    ASSERT_EQ(1u, DemoDictionary());
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("pear", "pera")));
    EXPECT_EQ(0, body_->GetLastResult());
    EXPECT_EQ((std::vector<std::string>{"pera|||*"}), Lines(1, "pear"));

    // All four are turned down in PrepareEntry, before any store: the first because
    // FindTargetDictionary finds no dictionary 5, the others over a required field. `word` does
    // not count as the headword, and creation passes no key headword to fill it.
    const struct {
        const char* what;
        std::u16string entry;
    } refused[] = {
        {"absent dictionary", Noun("plum", "ciruela", "domain=5\t")},
        {"no translation", Wide("headword=plum\tpartofspeech=0x00010000\tmorphology=1\t")},
        {"no morphology", Wide("headword=plum\ttranslation=ciruela\tpartofspeech=0x00010000\t")},
        {"only word", Wide("word=plum\ttranslation=ciruela\tpartofspeech=1\tmorphology=1\t")},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(118, body_->CreateTranslation3(c.entry)) << c.what;
        EXPECT_EQ(118, body_->GetLastResult()) << c.what;
    }
    const std::vector<uint32_t> mainOnly = {0};
    ASSERT_EQ(0, body_->SetDomainPriority3(mainOnly));
    EXPECT_EQ(118, body_->CreateTranslation3(Noun("plum", "ciruela"))) << "demo disabled";
    EXPECT_EQ(1u, record_->stores.size()) << "only the pear was stored";
    EXPECT_TRUE(Lines(1, "plum").empty());
}

TEST_F(EntryEditing, AnEqualEntryIsRefusedAndAnotherPhraseIsAnotherEntry) {
    ASSERT_EQ(0, body_->CreateTranslation3(Noun("pear", "pera")));
    ASSERT_EQ(0, body_->CreateTranslation3(Noun("plum", "ciruela", "attribute=+A+B\t")));
    const struct {
        const char* headword;
        const char* translation;
        const char* more;
    } equal[] = {
        {"pear", "pera", "inclusion=x\t"},
        {"pear", "pera", "user=u\t"},
        {"plum", "ciruela", "attribute=+B+A\t"},
    };
    for (const auto& c : equal) {
        EXPECT_EQ(128, body_->CreateTranslation3(Noun(c.headword, c.translation, c.more)))
            << c.more;
        EXPECT_EQ(128, body_->GetLastResult()) << c.more;
    }
    EXPECT_EQ(2u, record_->stores.size()) << "nothing stored";
    // Another comment is saved on the stored entry; the same one again is
    // equal.
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("pear", "pera", "comment=fruit\t")));
    EXPECT_EQ((std::vector<std::string>{"pera|fruit||*"}), Lines(1, "pear"));
    EXPECT_EQ(128, body_->CreateTranslation3(Noun("pear", "pera", "comment=fruit\t")));
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("pear", "pera")));
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("pear", "pera", "phrase=a pear\t")));
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("pear", "Pera"))) << "case counts";
    // The first line lost its comment because a text without one differs from "fruit" and
    // overwrites it. The second is the entry with a phrase, which Lines does not print, so the two
    // look alike.
    EXPECT_EQ((std::vector<std::string>{"pera|||*", "pera|||*", "Pera|||*"}), Lines(1, "pear"));
}

TEST_F(EntryEditing, GenderJoinsTheAttributesOnlyWhenCreating) {
    ASSERT_EQ(0, body_->CreateTranslation3(Noun("pear", "pera", "gender=1\t")));
    EXPECT_EQ((std::vector<std::string>{"pera||+Masculine|*"}), Lines(1, "pear"));

    // Deletion calls PrepareEdit with withGender false, so gender=1 adds no +Masculine and no
    // stored entry matches. DeleteTranslation3 then stores the unchanged list again and still
    // answers 0.
    EXPECT_EQ(0, body_->DeleteTranslation3(Noun("pear", "pera", "gender=1\t")));
    EXPECT_EQ(1u, Lines(1, "pear").size()) << "no attribute, no match";
    EXPECT_EQ(0, body_->DeleteTranslation3(Noun("pear", "pero", "attribute=+Masculine\t")));
    EXPECT_EQ(1u, Lines(1, "pear").size()) << "none equal: unchanged";
    EXPECT_EQ(0, body_->DeleteTranslation3(Noun("pear", "pera", "attribute=+Masculine\t")));
    EXPECT_TRUE(Lines(1, "pear").empty());
    EXPECT_FALSE(
        body_->GetServer()->HasEntry(body_->GetSessionHandle(), 1, MTBase::CWStrDyn("pear")))
        << "the last entry takes the headword with it";
    EXPECT_EQ(123, body_->DeleteTranslation3(Noun("pear", "pera", "attribute=+Masculine\t")));
}

TEST_F(EntryEditing, AWordFoundNowhereFillsThePlaceholderOfTheMainDictionary) {
    record_->storeAnswers[0] = 0;  // the main dictionary itself is read-only
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("zorblat", "zorbla", "domain=0\t")));
    ASSERT_EQ(1u, record_->stores.size());
    EXPECT_EQ(0, record_->stores[0].dictionary);
    EXPECT_EQ("zorblat", record_->stores[0].headword);
    // A single line shows that the new entry started a group of its own and that nothing of the
    // unknown word's placeholder was stored with it.
    EXPECT_EQ((std::vector<std::string>{"zorblat>zorbla"}), record_->stores[0].entries);

    EXPECT_EQ(0, body_->CreateTranslation3(Noun("quomble", "quombla")));
    ASSERT_EQ(2u, record_->stores.size()) << "nothing stored in the main dictionary";
    EXPECT_EQ(1, record_->stores[1].dictionary);
    EXPECT_EQ((std::vector<std::string>{"quombla|||*"}), Lines(1, "quomble"));
}

TEST_F(EntryEditing, TheProgramsUpdateDeletesTheOldTextAndCreatesTheNew) {
    const std::vector<std::u16string> found = body_->FindTranslations3(Wide("headword=house\t"));
    std::u16string old;
    for (const std::u16string& text : found) {
        if (text.find(u"domain=0x00000001") != std::u16string::npos) old = text;
    }
    ASSERT_FALSE(old.empty());
    ASSERT_EQ(1u, Lines(1, "house").size());
    EXPECT_EQ(0, body_->DeleteTranslation3(old));
    EXPECT_TRUE(Lines(1, "house").empty());
    std::u16string changed = old;
    // The 16 is the length of "translation=casa": 12 characters up to and including the equals
    // sign, and 4 for the word.
    changed.replace(changed.find(u"translation=casa"), 16, u"translation=hogar");
    EXPECT_EQ(0, body_->CreateTranslation3(changed));
    ASSERT_EQ(1u, Lines(1, "house").size());
    EXPECT_EQ("hogar", Lines(1, "house")[0].substr(0, 5));
    EXPECT_EQ(1u, Lines(0, "house").size()) << "the main dictionary is untouched";
}

TEST_F(EntryEditing, OnlyTheGroupOfTheEntrysOwnHeadwordIsEdited) {
    // "saw" is also a form of "see": the demo dictionary holds "see" first.
    ASSERT_EQ(0, body_->ReplaceTranslations3(
                     Wide("headword=see\t"),
                     {Wide("translation=ver\tpartofspeech=0x00020000\tmorphology=48\t")}));
    // Looking up "saw" also brings the group of "see" from dictionary 1. GroupOf compares
    // headwords, so "sierra" starts a new group; matching by dictionary alone would have added it
    // to "see".
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("saw", "sierra")));
    EXPECT_EQ("saw", record_->stores.back().headword);
    EXPECT_EQ((std::vector<std::string>{"sierra|||*"}), Lines(1, "saw"));
    EXPECT_EQ((std::vector<std::string>{"ver|||*"}), Lines(1, "see"));
    EXPECT_EQ(0, body_->DeleteTranslation3(Noun("saw", "sierra", "inclusion=*\t")));
    EXPECT_TRUE(Lines(1, "saw").empty());
    EXPECT_EQ(1u, Lines(1, "see").size());

    // The main dictionary holds "house" too; refusing edits, it is left alone.
    record_->storeAnswers[0] = 43;
    // Earlier steps have stored already, so the count is taken here; exactly one more store, to
    // dictionary 1, shows that dictionary 0 was not asked.
    const size_t stores = record_->stores.size();
    EXPECT_EQ(0, body_->CreateTranslation3(Noun("house", "hogar")));
    ASSERT_EQ(stores + 1, record_->stores.size());
    EXPECT_EQ(1, record_->stores.back().dictionary);
    EXPECT_EQ(2u, Lines(1, "house").size());
}

TEST_F(EntryEditing, ReplacingStoresExactlyTheListsOfTheNamedDictionaries) {
    record_->storeAnswers[0] = 0;
    const std::u16string entry = u"partofspeech=0x00010000\tmorphology=1\t";
    // The key supplies the headword for texts that have none. Groups follow first appearance: a1
    // has no domain and opens dictionary 1, a2 opens 0, a3 joins a1, so the stores are 1 with two
    // entries, then 0 with one.
    EXPECT_EQ(0, body_->ReplaceTranslations3(
                     Wide("word=x\theadword=apple\t"),
                     {u"translation=a1\t" + entry, u"translation=a2\tdomain=0\t" + entry,
                      u"translation=a3\tdomain=1\t" + entry}));
    ASSERT_EQ(2u, record_->stores.size());
    EXPECT_EQ(1, record_->stores[0].dictionary);
    EXPECT_EQ((std::vector<std::string>{"apple>a1", "apple>a3"}), record_->stores[0].entries);
    EXPECT_EQ(0, record_->stores[1].dictionary);
    EXPECT_EQ((std::vector<std::string>{"apple>a2"}), record_->stores[1].entries);
    EXPECT_EQ((std::vector<std::string>{"a1|||*", "a3|||*"}), Lines(1, "apple"));

    // An empty list builds no groups, so the call succeeds without a store and the apple entries
    // stay.
    EXPECT_EQ(0, body_->ReplaceTranslations3(Wide("headword=apple\t"), {}));
    EXPECT_EQ(118, body_->ReplaceTranslations3(Wide("word=apple\t"), {u"translation=a\t" + entry}));
    // Every text is prepared before the first store; a5 lacks its part of speech and morphology,
    // so the complete a4 is not stored either.
    EXPECT_EQ(118, body_->ReplaceTranslations3(Wide("headword=apple\t"),
                                               {u"translation=a4\t" + entry, u"translation=a5\t"}));
    EXPECT_EQ(2u, record_->stores.size()) << "a refused list stores nothing";
}

TEST_F(EntryEditing, NoPairAndTheServersRefusals) {
    // A nonzero answer for dictionary 1 turns into a code of the edit's own: 105 on creation, 122
    // on replacement, 106 on deletion.
    record_->storeAnswers[1] = 3;
    EXPECT_EQ(105, body_->CreateTranslation3(Noun("pear", "pera")));
    EXPECT_EQ(122, body_->ReplaceTranslations3(Wide("headword=pear\t"), {Noun("pear", "pera")}));
    EXPECT_EQ(106, body_->DeleteTranslation3(Noun("house", "nada")))
        << "the unchanged list not stored";
    record_->storeAnswers.clear();
    // Removing the only entry empties the group, so this deletion goes through DeleteEntry and its
    // scripted answer, not through a store.
    record_->deleteAnswer = 3;
    ASSERT_EQ(0, body_->CreateTranslation3(Noun("pear", "pera")));
    EXPECT_EQ(106, body_->DeleteTranslation3(Noun("pear", "pera")));
    EXPECT_EQ(106, body_->GetLastResult());

    ASSERT_EQ(0, body_->UnloadAllLanguagePairs3());
    EXPECT_EQ(121, body_->CreateTranslation3(Noun("pear", "pera")));
    EXPECT_EQ(121, body_->DeleteTranslation3(Noun("pear", "pera")));
    EXPECT_EQ(121, body_->ReplaceTranslations3(Wide("headword=pear\t"), {}));
}

TEST_F(EntryEditing, TheCFormsReadTheirTextsAndLists) {
    EXPECT_EQ(116, body_->CreateTranslation(nullptr));
    EXPECT_EQ(116, body_->DeleteTranslation(nullptr));
    EXPECT_EQ(116, body_->ReplaceTranslations(u"headword=pear\t", nullptr));
    EXPECT_EQ(116, body_->GetLastResult());
    EXPECT_EQ(0, body_->CreateTranslation(Noun("pear", "pera").c_str()));
    EXPECT_EQ(128, body_->CreateTranslation(Noun("pear", "pera").c_str()));
    EXPECT_EQ(128, body_->GetLastResult());

    // One zero separates texts and two end the list. The zeros are added as counted strings
    // because a literal would be cut at its first zero. p3 lies past the end and lacks required
    // fields, so reading it would turn the answer into 118.
    const std::u16string list = u"translation=p1\tpartofspeech=0x00010000\tmorphology=1\t" +
                                std::u16string(1, u'\0') +
                                u"translation=p2\tpartofspeech=0x00010000\tmorphology=1\t" +
                                std::u16string(2, u'\0') + u"translation=p3\t";
    EXPECT_EQ(0, body_->ReplaceTranslations(u"headword=pear\t", list.c_str()));
    EXPECT_EQ((std::vector<std::string>{"p1|||*", "p2|||*"}), Lines(1, "pear"));
    // p2 remains in the group, so the shortened list is stored again rather than the headword
    // deleted.
    EXPECT_EQ(0, body_->DeleteTranslation(Noun("pear", "p1").c_str()));
    EXPECT_EQ((std::vector<std::string>{"p2|||*"}), Lines(1, "pear"));
}

}  // namespace
}  // namespace Vantrel
