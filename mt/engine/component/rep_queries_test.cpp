/*
 * Checks the component's dictionary queries over the scratch body: listing a headword's
 * translations, stepping to the neighbouring headwords, and the lookup that picks a word or a
 * phrase path. Queries go in as tab-ended name=value fields, and the result code stays readable
 * through GetLastResult. The C forms take the buffer's capacity in length and hand back the units
 * used or needed, so the tests set length again before a call that needs the full capacity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/component/testing/scratch_body.h"

namespace Vantrel {
namespace {

// The cast keeps a byte above 0x7F from being sign-extended: 0xE9 becomes unit 0x00E9, not 0xFFE9.
std::u16string Wide(const std::string& bytes) {
    std::u16string out;
    for (const char c : bytes) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// Cuts a filled buffer into its texts. A text of n units takes n + 2 with its two NULs, so one of
// 3 units at index 0 puts the next at index 5. Each text must end in a NUL, as the string
// constructor reads up to it.
std::vector<std::u16string> ListIn(const char16_t* out, uint32_t length) {
    std::vector<std::u16string> items;
    for (uint32_t i = 0; i < length;) {
        items.emplace_back(out + i);
        i += static_cast<uint32_t>(items.back().size()) + 2;
    }
    return items;
}

using EntryQueries = testing::ScratchBody;

TEST_F(EntryQueries, FindTranslationsListsEveryDictionaryInTheSessionsOrder) {
    const std::u16string tail = u"\tpartofspeech=0x00020000\tmorphology=0x00000001\t";
    const std::vector<std::u16string> mainFirst = {
        u"headword=walk\ttranslation=caminar" + tail + u"domain=0x00000000\t",
        u"headword=walk\ttranslation=paseo\tpartofspeech=0x00010000\tmorphology=0x00000001\t"
        u"domain=0x00000000\t",
        u"headword=walk\ttranslation=caminar" + tail + u"domain=0x00000001\t",
    };
    EXPECT_EQ(mainFirst, body_->FindTranslations3(u"headword=walk\t"));
    EXPECT_EQ(0, body_->GetLastResult());
    // Only the third entry has domain 1, so it must come first once dictionary 1 leads the order.
    const std::vector<uint32_t> demoFirst = {1, 0};
    ASSERT_EQ(0, body_->SetDomainPriority3(demoFirst));
    const std::vector<std::u16string> found = body_->FindTranslations3(u"headword=walk\t");
    ASSERT_EQ(3u, found.size());
    EXPECT_EQ(mainFirst[2], found[0]);

    EXPECT_EQ((std::vector<std::u16string>{
                  u"partofspeech=0x00010000\tmorphology=0x00000000\tdomain=0x00000000\t"}),
              body_->FindTranslations3(u"headword=zorblat\t"))
        << "the placeholder of a word found nowhere";
    EXPECT_EQ(0, body_->GetLastResult());
    // The query reads headword=, so a text with only word= gets an empty list and 118.
    EXPECT_TRUE(body_->FindTranslations3(u"word=walk\t").empty());
    EXPECT_EQ(118, body_->GetLastResult());
}

TEST_F(EntryQueries, HeadwordsAreSteppedThroughForwardsAndBackwards) {
    // The word need not be a headword itself: "hou" lies between "hot" and "house". Past the last
    // headword the answer is an empty text, still with result 0.
    const struct {
        std::string word;
        std::u16string next;
        std::u16string previous;
    } cases[] = {
        {"house", u"headword=how\t", u"headword=hot\t"},  // the headword after it
        {"hou", u"headword=house\t", u"headword=hot\t"},
        {"zzz", u"", u"headword=your\t"},  // the last headword
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.next, body_->GetEntryDetails3(Wide("word=" + c.word + "\t"))) << c.word;
        EXPECT_EQ(0, body_->GetLastResult()) << c.word;
        // This query fails with 118, so the 0 read after the next call cannot be left over from an
        // earlier one.
        body_->FindTranslations3(u"word=walk\t");
        EXPECT_EQ(c.previous, body_->BrowseDictionary3(Wide("word=" + c.word + "\t"))) << c.word;
        EXPECT_EQ(0, body_->GetLastResult()) << c.word;
    }

    // The C form needs the text and two NULs.
    const std::u16string text = u"headword=house\t";
    char16_t out[32];
    // One unit short: the text has 15 units, 16 are offered and 17 are needed. The refused call
    // stores 17 in length, which the second call then uses as its capacity.
    uint32_t length = static_cast<uint32_t>(text.size()) + 1;
    EXPECT_EQ(109, body_->GetEntryDetails(u"word=hou\t", out, &length));
    EXPECT_EQ(text.size() + 2, length);
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(0, body_->GetEntryDetails(u"word=hou\t", out, &length));
    EXPECT_EQ(text, std::u16string(out));
    EXPECT_EQ(0, out[text.size() + 1]);
    length = 32;
    EXPECT_EQ(0, body_->BrowseDictionary(u"word=a\t", out, &length));
    EXPECT_EQ(2u, length) << "nothing before the first headword: an empty text";

    ASSERT_EQ(0, body_->UnloadAllLanguagePairs3());
    EXPECT_EQ(u"", body_->GetEntryDetails3(u"word=house\t"));
    EXPECT_EQ(121, body_->GetLastResult());
    length = 32;
    EXPECT_EQ(121, body_->BrowseDictionary(u"word=house\t", out, &length));
    EXPECT_EQ(0u, length);
    // Without a pair this query answers 118, where the stepping queries answer 121.
    EXPECT_TRUE(body_->FindTranslations3(u"headword=walk\t").empty());
    EXPECT_EQ(118, body_->GetLastResult());
}

TEST_F(EntryQueries, LookupWordTranslationsTakesTheWordOrThePhrasePath) {
    char16_t out[512];
    uint32_t length = 512;
    ASSERT_EQ(0, body_->LookupWordTranslations(u"phrase=buy\t", out, &length));
    const std::vector<std::u16string> items = ListIn(out, length);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(
        u"headword=buy\tphrase=buy\ttranslation=comprar\tpartofspeech=20000\tmorphology=33\t"
        u"domain=0x00000000\t",
        items[0]);
    EXPECT_EQ((std::vector<std::string>{"word:buy"}), record_->lookups);

    // The log is emptied so that it holds the next lookup only; the space in the text sends that
    // one down the phrase path.
    record_->lookups.clear();
    length = 512;
    body_->LookupWordTranslations(u"phrase=look after\t", out, &length);
    EXPECT_EQ((std::vector<std::string>{"phrase:look after"}), record_->lookups);

    const struct {
        const char16_t* entry;
        int code;
    } refused[] = {{u"phrase=zorblat\t", 123}, {u"word=buy\t", 118}};
    for (const auto& c : refused) {
        // The mark shows that a refusal with 123 or 118 writes neither the buffer nor the length.
        out[0] = u'x';
        length = 512;
        EXPECT_EQ(c.code, body_->LookupWordTranslations(c.entry, out, &length));
        EXPECT_EQ(c.code, body_->GetLastResult());
        EXPECT_EQ(u'x', out[0]) << "the buffer is left alone";
        EXPECT_EQ(512u, length);
    }
    length = 10;
    EXPECT_EQ(109, body_->LookupWordTranslations(u"phrase=buy\t", out, &length));
    EXPECT_EQ(items[0].size() + 2, length);
    ASSERT_EQ(0, body_->UnloadAllLanguagePairs3());
    EXPECT_EQ(121, body_->LookupWordTranslations(u"phrase=buy\t", out, &length));
}

}  // namespace
}  // namespace Vantrel
