/*
 * Checks the entry services on an installed body, in both directions: records become entries and
 * then texts again, and looked-up words become groups and then texts. The comparisons are made on
 * whole entry texts, so a change in field order or number format shows up here. A second fixture
 * swaps in a server with fixed dictionary names and order to test the choice of a target
 * dictionary.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/component/entries/entry_text.h"
#include "mt/engine/component/testing/installed_body.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

namespace Vantrel {
namespace {

using MTBase::CDictEntryRecord;
using MTBase::CStrDyn;

std::string Bytes(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

CDictEntryRecord Record(const char* text) {
    return CDictEntryRecord::ConstructFromText(text);
}

class EntryServices : public testing::InstalledBody {
  protected:
    void SetUp() override {
        // Must run first, since the language pair is set on the body it prepares.
        InstalledBody::SetUp();
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(9, 10));
    }
    // The entry texts of the entries that records make, one group each.
    std::vector<std::string> RoundTrip(const std::vector<CDictEntryRecord>& records,
                                       bool withGender) {
        CDictEntryGroupList groups;
        for (const CDictEntryRecord& record : records) {
            // Dictionary 2 is the source of the domain=0x00000002 in the expected texts.
            CDictEntryGroup group{2, {}};
            group.entries.entries.Add(body_->EntryFromRecord(record, withGender));
            groups.Add(group);
        }
        std::vector<CStrDyn> texts;
        body_->EntryGroupsToTexts(groups, texts);
        std::vector<std::string> out;
        for (const CStrDyn& text : texts) out.push_back(Bytes(text));
        return out;
    }
    // The entry texts of a word's groups, and the groups' dictionaries.
    std::vector<std::string> TextsOfWord(const char* word, std::vector<int32_t>* dictionaries) {
        // The helper takes a single word, so only the first slot is examined.
        const auto slots = body_->LookupWord(MTBase::CWStrDyn(word));
        CDictEntryGroupList groups;
        EXPECT_TRUE(body_->CollectEntryGroups(slots.GetAt(0), groups));
        for (uint32_t i = 0; i < groups.GetSize(); ++i)
            dictionaries->push_back(groups.GetAt(i).dictionary);
        std::vector<CStrDyn> texts;
        body_->EntryGroupsToTexts(groups, texts);
        std::vector<std::string> out;
        for (const CStrDyn& text : texts) out.push_back(Bytes(text));
        return out;
    }
};

TEST_F(EntryServices, RecordsBecomeEntriesAndEntriesTexts) {
    // The first two records spell the same entry differently: 0x00010000 is 65536, and morphology
    // 0x102 is cut to 2. The word, date, domain and gender of the first leave no trace. "Verb" has
    // no leading digit and reads as 0.
    const std::vector<std::string> texts =
        RoundTrip({Record("word=houses\theadword=house\ttranslation=casa\tpartofspeech=0x00010000\t"
                          "morphology=0x102\tcomment=c\tphrase=the house\tinclusion=+x\tuser=u\t"
                          "date=5\tdomain=7\tgender=1\t"),
                   Record("headword=house\ttranslation=casa\tpartofspeech=65536\tmorphology=2\t"
                          "comment=c\tphrase=the house\tinclusion=+\tuser=u\t"),
                   Record("headword=go\tpartofspeech=Verb\t")},
                  false);
    // The fields follow the record's own order, not the order in which EntryGroupsToTexts sets
    // them: comment comes after domain.
    const std::string house =
        "headword=house\tphrase=the house\ttranslation=casa\tpartofspeech=0x00010000\t"
        "morphology=0x00000002\tdomain=0x00000002\tcomment=c\tuser=u\t";
    EXPECT_EQ((std::vector<std::string>{house, house,
                                        "headword=go\tpartofspeech=0x00000000\t"
                                        "morphology=0x00000000\tdomain=0x00000002\t"}),
              texts);

    // The inclusion is not written to the texts, so it is checked on the entry's body.
    const MTBase::CDictEntry entry = body_->EntryFromRecord(Record("inclusion=+x\t"), false);
    ASSERT_NE(nullptr, entry.GetRep());
    EXPECT_EQ('+', entry.GetRep()->inclusion);
    EXPECT_EQ(0, body_->EntryFromRecord(Record("headword=a\t"), false).GetRep()->inclusion);
    EXPECT_EQ(1, body_->ApiToEnginePartOfSpeech(0x00010000));
    // A value with no engine counterpart gives 0.
    EXPECT_EQ(0, body_->ApiToEnginePartOfSpeech(0x00010001));
}

// Covers a gender added to other attributes, one already present, one not asked for, one written
// in hexadecimal and one out of range.
TEST_F(EntryServices, TheGenderJoinsTheAttributesOnlyWhenAsked) {
    const struct {
        const char* record;
        bool withGender;
        const char* attribute;
    } cases[] = {
        {"headword=Frau\tattribute=+Count=2\tgender=2\t", true, "+Count=2+Feminine"},
        {"headword=Frau\tattribute=+Feminine\tgender=2\t", true, "+Feminine"},
        {"headword=Frau\tattribute=+Count=2\tgender=2\t", false, "+Count=2"},
        {"headword=Kind\tgender=0x3\t", true, "+Neuter"},
        {"headword=Kind\tgender=5\t", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const std::vector<std::string> texts = RoundTrip({Record(c.record)}, c.withGender);
        ASSERT_EQ(1U, texts.size());
        // Parsed back into a record, so that single fields can be compared without the rest of the
        // text.
        const CDictEntryRecord back = Record(texts[0].c_str());
        EXPECT_EQ(c.attribute, Bytes(back.Get(MTBase::kEntryAttribute)));
        // The gender survives only as an attribute, even when the record gave it as a field.
        EXPECT_EQ("", Bytes(back.Get(MTBase::kEntryGender)));
    }
}

TEST_F(EntryServices, AWordsEntriesComeInGroupsPerDictionary) {
    std::vector<int32_t> dictionaries;
    const std::vector<std::string> house = TextsOfWord("houses", &dictionaries);
    // Stops here on an empty result, with which the loop below would pass without checking
    // anything.
    ASSERT_FALSE(house.empty());
    for (const std::string& text : house) {
        // The inflected "houses" must be answered under its headword.
        EXPECT_NE(std::string::npos, text.find("headword=house\t")) << text;
        EXPECT_NE(std::string::npos, text.find("translation=casa\t")) << text;
        EXPECT_NE(std::string::npos, text.find("partofspeech=0x00010000\t")) << text;
    }
    std::vector<int32_t> enabled;
    for (const int32_t d : body_->EnabledDictionaries()) enabled.push_back(d);
    // A group may come only from a dictionary that is enabled in the session.
    for (const int32_t d : dictionaries) {
        EXPECT_NE(enabled.end(), std::find(enabled.begin(), enabled.end(), d)) << d;
    }

    // A word no dictionary knows: one placeholder for dictionary 0.
    dictionaries.clear();
    // The placeholder has no headword, so that field is missing; its engine part of speech 1 is
    // written as 0x00010000.
    EXPECT_EQ((std::vector<std::string>{"partofspeech=0x00010000\tmorphology=0x00000000\t"
                                        "domain=0x00000000\t"}),
              TextsOfWord("zqxv", &dictionaries));
    EXPECT_EQ(std::vector<int32_t>{0}, dictionaries);
}

// A real server whose dictionaries the test names: 0 "Alpha" and 1, 2
// "Beta"; 0 and 2 enabled.
class CNamedDictionariesServer : public CVantrelServer {
  public:
    int32_t GetDictionaryCount(int32_t) override { return 3; }
    MTBase::CDictInfo GetDictionaryInfo(int32_t, int32_t i) override {
        MTBase::CDictInfo info;
        // An index out of range gets an empty name.
        if (i >= 0 && i < 3) info.name = i == 0 ? "Alpha" : "Beta";
        return info;
    }
    MTBase::CArrayDyn<MTBase::CIntPair> GetDictionaryOrder(int32_t) override {
        MTBase::CArrayDyn<MTBase::CIntPair> order;
        // Index and enabled flag: 2 is on, 1 is off, 0 is on, and the order differs from the
        // numbering on purpose of the last check below.
        order.Add({2, 1});
        order.Add({1, 0});
        order.Add({0, 1});
        return order;
    }
};

class TargetDictionary : public EntryServices {
  protected:
    void SetUp() override {
        // Set before the base set-up, so that the body prepared there gets this server.
        createServer_ = [] { return new CNamedDictionariesServer; };
        EntryServices::SetUp();
    }
};

// Domain 2 is "Beta", and the first "Beta" is 1, which is found although it is disabled. Domain 1
// fails because it is disabled itself, and 7 because it is not in the order at all.
TEST_F(TargetDictionary, AnEarlierDictionaryOfTheSameNameWins) {
    const struct {
        int32_t domain;
        bool found;
        int32_t target;
    } cases[] = {{2, true, 1}, {0, true, 0}, {1, false, -1}, {7, false, -1}};
    for (const auto& c : cases) {
        // The -1 must survive a failed search, which shows that the target is left alone.
        int32_t target = -1;
        EXPECT_EQ(c.found, body_->FindTargetDictionary(c.domain, target)) << c.domain;
        EXPECT_EQ(c.target, target) << c.domain;
    }
    EXPECT_EQ((std::vector<int32_t>{2, 0}), body_->EnabledDictionaries());
}

}  // namespace
}  // namespace Vantrel
