/*
 * Exercises the server's part-of-speech and attribute queries by handle against a sample
 * installation, both for refused input and for real lists. Sessions come from Bound with a source
 * and a target language, and each query goes through the server, so its result depends on that
 * session's languages and on list caches that all sessions share. The cache test swaps in a
 * counting builder and reads hits and misses from the counter. That makes the order of its
 * requests part of the test, since each miss pushes out an older list.
 */
#include <gtest/gtest.h>

#include <string>

#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/server/testing/sample_server.h"

namespace MTBase::testing {
namespace {

using DescriptorsTest = SampleServerTest;

using testing::Narrow;
// An overload for the narrow strings the server answers. It copies by length, so the result does
// not depend on a terminating zero.
std::string Narrow(const CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

constexpr int32_t kNoun = 1;
constexpr int32_t kVerb = 3;

// Covers both edges of the accepted range 1-21: 0 and 22 lie just outside it. The refused handles
// are -1 and h + 1, the number after the one open session. A query must answer its default for
// either kind of bad input and leave the good session's error at 0.
TEST_F(DescriptorsTest, BadHandlesAndPartsOfSpeechGiveTheDefaults) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& server = Server();
    const struct {
        int32_t h;
        int32_t pos;
    } cases[] = {{h, 0}, {h, 22}, {h, -1}, {-1, kNoun}, {h + 1, kNoun}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.pos));
        const CStrPair descriptor = server.GetAttributeDescriptor(c.h, c.pos);
        EXPECT_EQ(descriptor.first.GetLength() + descriptor.second.GetLength(), 0U);
        EXPECT_EQ(server.GetAttributeCount(c.h, c.pos), 0);
        const CStrIntFlag attribute = server.GetAttribute(c.h, c.pos, 0);
        EXPECT_EQ(attribute.text.GetLength(), 0U);
        EXPECT_EQ(attribute.value, 0);
        EXPECT_EQ(attribute.flag, 0);
        EXPECT_FALSE(server.IsPartOfSpeechForSource(c.h, c.pos));
        EXPECT_EQ(server.GetAttributeValueCount(c.h, Wide("Haus"), c.pos, 1), 0);
        // The default flag of a value item is 255, unlike the attribute item above, whose flag
        // defaults to 0.
        EXPECT_EQ(server.GetAttributeValue(c.h, Wide("Haus"), c.pos, 1, 0).flag, 255);
        // Refused input answers 0, which differs from 0xFF, the answer for a valid request where
        // no class fits.
        EXPECT_EQ(server.CheckAttribute(c.h, Wide("walk"), c.pos, 0), 0);
        EXPECT_EQ(server.GetAttributeValueNameCount(c.h, Wide("walk"), c.pos, 1, 0), 0);
        EXPECT_EQ(server.GetAttributeValueName(c.h, Wide("walk"), c.pos, 1, 0, 0).GetLength(), 0U);
    }
    EXPECT_EQ(server.GetPartOfSpeechCount(), 21);
    EXPECT_EQ(server.GetLastError(h), 0);
}

TEST_F(DescriptorsTest, ListsOfTheSampleInstallation) {
    CVantrelServer& server = Server();
    const int32_t english = Bound(kEnglishId, kSpanishId);
    EXPECT_EQ(Narrow(server.GetAttributeDescriptor(english, kNoun).first), "Noun");

    // The attributes of a part of speech; the item at the count is empty.
    const int32_t count = server.GetAttributeCount(english, kNoun);
    CArrayDyn<CStrIntFlag> built;
    // Builds the same list directly, without server or cache, to have an independent count and
    // last item to compare with.
    EXPECT_EQ(BuildWordAttrDescriptor(kNoun, 1000, 1001, kEnglishId, built), count);
    ASSERT_GT(count, 0);
    EXPECT_EQ(Narrow(server.GetAttribute(english, kNoun, count - 1).text),
              Narrow(built.GetAt(static_cast<uint32_t>(count - 1)).text));
    const CStrIntFlag past = server.GetAttribute(english, kNoun, count);
    EXPECT_EQ(past.text.GetLength(), 0U);
    EXPECT_EQ(past.value, 0);
    EXPECT_EQ(past.flag, 0);

    // Every form of a headword.
    EXPECT_EQ(server.GetAttributeValueNameCount(english, Wide("walk"), kVerb, 1, 0), 5);
    EXPECT_EQ(Narrow(server.GetAttributeValueName(english, Wide("walk"), kVerb, 1, 0, 4)),
              "walking");
    EXPECT_EQ(server.GetAttributeValueName(english, Wide("walk"), kVerb, 1, 0, 5).GetLength(), 0U);

    // The inflection choices of a German noun by gender, and its class.
    const int32_t german = Bound(kGermanId, kEnglishId);
    // Index 0 is the single choice, so index 1 below is the first one past the end and must give
    // the default item with flag 255.
    ASSERT_EQ(server.GetAttributeValueCount(german, Wide("Haus"), kNoun, 1), 1);
    const CStrFlag choice = server.GetAttributeValue(german, Wide("Haus"), kNoun, 1, 0);
    EXPECT_EQ(Narrow(choice.text), "Haus, H\xE4user");
    EXPECT_EQ(choice.flag, 1);
    const CStrFlag none = server.GetAttributeValue(german, Wide("Haus"), kNoun, 1, 1);
    EXPECT_EQ(none.text.GetLength(), 0U);
    EXPECT_EQ(none.flag, 255);
    EXPECT_EQ(server.CheckAttribute(german, Wide("Lampe"), kNoun, 2), 6) << "its pattern: -n";
    EXPECT_EQ(server.CheckAttribute(german, Wide("Lampe"), kNoun, 4), 0xFF) << "no pattern fits";

    // The same word in another source language is another key: German's
    // table gives its own forms, not the English list cached above.
    const int32_t germanForms =
        server.GetAttributeValueNameCount(german, Wide("walk"), kVerb, 1, 0);
    // The English list cached above has exactly 5 forms, so a count over 5 cannot have come from
    // it.
    EXPECT_GT(germanForms, 5);
    EXPECT_EQ(server.GetLastError(english) + server.GetLastError(german), 0);
}

TEST_F(DescriptorsTest, CapitalisedPartOfSpeechOnlyForGermanNouns) {
    CVantrelServer& server = Server();
    const int32_t german = Bound(kGermanId, kEnglishId);
    const int32_t english = Bound(kEnglishId, kGermanId);
    const int32_t spanish = Bound(kSpanishId, kEnglishId);
    EXPECT_TRUE(server.IsPartOfSpeechForSource(german, kNoun));
    EXPECT_FALSE(server.IsPartOfSpeechForSource(german, 2));
    EXPECT_FALSE(server.IsPartOfSpeechForSource(english, kNoun));
    EXPECT_FALSE(server.IsPartOfSpeechForSource(spanish, kNoun));
    const struct {
        int32_t id;
        uint8_t flag;
    } flags[] = {{kEnglishId, 0}, {kSpanishId, 1}, {kGermanId, 1}, {12, 1},
                 {16, 1},         {22, 1},         {99, 0}};
    for (const auto& c : flags) EXPECT_EQ(server.GetLanguageFlag(c.id), c.flag) << c.id;
}

// Counts list builds, which equal cache misses. It outlives a test, so the test sets it to 0
// before its first query.
int builderCalls = 0;

// Stands in for the server's attribute list builder: it counts the call and passes it on, so the
// lists stay real.
int32_t CountingBuilder(uint8_t pos, int32_t source, int32_t target, uint32_t ui,
                        CArrayDyn<CStrIntFlag>& list) {
    ++builderCalls;
    return BuildWordAttrDescriptor(pos, source, target, ui, list);
}

// GetAttributeCount and GetAttribute both go through GetAttrList, so they share cached lists and
// either can cause a build or profit from one.
TEST_F(DescriptorsTest, TheCacheKeepsTheTwentyNewestLists) {
    CVantrelServer& server = Server();
    server.SetAttrListBuilder(CountingBuilder);
    builderCalls = 0;
    const int32_t h = Bound(kEnglishId, kSpanishId);
    // 21 parts of speech are 21 keys: the first is pushed out.
    for (int32_t pos = 1; pos <= 21; ++pos) server.GetAttributeCount(h, pos);
    EXPECT_EQ(builderCalls, 21);
    // Part of speech 1 was pushed out by 21, so this is build 22. Caching it again pushes out 2,
    // which is why the loop below starts at 3: asking for 2 would build once more.
    server.GetAttribute(h, 1, 0);
    EXPECT_EQ(builderCalls, 22);
    // Parts of speech 3-21 and 1 are the twenty newest now.
    for (int32_t pos = 3; pos <= 21; ++pos) server.GetAttribute(h, pos, 0);
    server.GetAttributeCount(h, 1);
    EXPECT_EQ(builderCalls, 22);

    // Another interface language or direction is another key.
    server.SetSessionUiLanguage(h, kSpanishId);
    server.GetAttributeCount(h, 1);
    EXPECT_EQ(builderCalls, 23);
    // Part of speech 21 is still cached for English to Spanish. Only a key that includes the
    // target language makes this build 24.
    const int32_t german = Bound(kEnglishId, kGermanId);
    server.GetAttributeCount(german, 21);
    EXPECT_EQ(builderCalls, 24);
}

}  // namespace
}  // namespace MTBase::testing
