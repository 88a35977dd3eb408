/*
 * Exercises the queries that describe an installed engine body: languages, pairs, names, engine
 * texts, parts of speech and dictionaries. The array and text calls take a capacity through a
 * pointer and write back the size used or needed, so some tests call once with too little room and
 * once with enough. Answers are plain numbers, such as 109 for too little room and 121 for no
 * active pair. Queries that need a pair are tried both before and after one is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mt/engine/component/testing/installed_body.h"

namespace Vantrel {
namespace {

using Description = testing::InstalledBody;

TEST_F(Description, LanguagesFollowTheArrayRules) {
    // The sevens make the write visible: with room for five of six languages, the refused call
    // zeroes the first slot and reports 6.
    uint32_t ids[6] = {7, 7, 7, 7, 7, 7};
    uint32_t count = 5;
    EXPECT_EQ(109, body_->GetLanguages(ids, &count));
    EXPECT_EQ(6u, count);
    EXPECT_EQ(0u, ids[0]);
    count = 6;
    EXPECT_EQ(0, body_->GetLanguages(ids, &count));
    EXPECT_EQ((std::vector<uint32_t>{9, 12, 7, 16, 22, 10}), std::vector<uint32_t>(ids, ids + 6));
    // A null array answers 18 here and zeroes the count, whereas GetLanguagePairs answers 116 to a
    // null array.
    EXPECT_EQ(18, body_->GetLanguages(nullptr, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(18, body_->GetLastResult());
    int languages = 0;
    EXPECT_EQ(0, body_->GetLanguageCount(&languages));
    EXPECT_EQ(6, languages);
}

TEST_F(Description, PairsAreCountedInIntsAndTheShortSessionIsReleased) {
    const int sessions = SessionsInUse();
    int pairCount = 0;
    EXPECT_EQ(0, body_->GetLanguagePairCount(&pairCount));
    // Stops the test when there are no pairs, since the size minus one below would wrap to the
    // largest uint32_t.
    ASSERT_GT(pairCount, 0);
    std::vector<int> pairs(2 * pairCount);
    // Capacity counts ints, two for each pair, so three pairs need 6, and a capacity of 5 is
    // refused with 6 written back. The call after it passes that count on unchanged as its
    // capacity.
    uint32_t count = static_cast<uint32_t>(pairs.size()) - 1;
    EXPECT_EQ(109, body_->GetLanguagePairs(pairs.data(), &count));
    EXPECT_EQ(2u * pairCount, count);
    EXPECT_EQ(0, body_->GetLanguagePairs(pairs.data(), &count));
    bool englishSpanish = false;
    for (int i = 0; i < pairCount; ++i)
        englishSpanish |= pairs[2 * i] == 9 && pairs[2 * i + 1] == 10;
    EXPECT_TRUE(englishSpanish);
    EXPECT_EQ(116, body_->GetLanguagePairs(nullptr, &count));
    EXPECT_EQ(sessions, SessionsInUse());
}

TEST_F(Description, LanguageNames) {
    struct Case {
        int ui;
        int language;
        std::u16string name;
        int code;
    };
    // Language 99 and interface language 8 both yield an empty name; only the last result, 0
    // against 112, tells them apart.
    const Case cases[] = {
        {9, 12, u"French", 0}, {7, 7, u"Deutsch", 0}, {10, 10, u"espa\u00F1ol", 0},
        {9, 0, u"None", 0},    {9, 99, u"", 0},       {8, 9, u"", 112},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, body_->GetLanguageName3(c.ui, c.language)) << c.ui << " " << c.language;
        EXPECT_EQ(c.code, body_->GetLastResult3()) << c.ui << " " << c.language;
    }
    char16_t out[16];
    uint32_t length = 16;
    EXPECT_EQ(0, body_->GetLanguageName(7, 12, out, &length)) << "always the English name";
    EXPECT_EQ(u"French", std::u16string(out));
}

TEST_F(Description, EngineTextsFitExactlyOrReportTheirLength) {
    // Eight units hold the seven letters of the name and its terminator, which the reported length
    // includes.
    char16_t out[8];
    uint32_t length = 8;
    EXPECT_EQ(0, body_->GetEngineName(7, out, &length));
    EXPECT_EQ(u"Vantrel", std::u16string(out));
    EXPECT_EQ(8u, length);
    length = 7;
    EXPECT_EQ(109, body_->GetEngineName(9, out, &length));
    EXPECT_EQ(8u, length);
    // The buffer still held the name from the first call, so a zero here shows that the refusal
    // empties it.
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(116, body_->GetCopyright(9, nullptr, &length));
    EXPECT_FALSE(body_->GetCopyright3(9).empty());
    EXPECT_EQ(u"3.1", body_->GetEngineVersion3());
    int value = -1;
    EXPECT_EQ(0, body_->QueryStringValue(u"anything", &value));
    EXPECT_EQ(0, value);
    EXPECT_EQ(116, body_->QueryStringValue(nullptr, &value));
}

TEST_F(Description, PairNeedingOperationsAnswer121BeforeAPair) {
    char16_t text[16];
    uint32_t values[32];
    int count = 0;
    uint32_t capacity = 16;
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"GetPartOfSpeechCount", [&] { return body_->GetPartOfSpeechCount(&count); }},
        {"GetPartsOfSpeech", [&] { return body_->GetPartsOfSpeech(values, &capacity); }},
        {"GetPartOfSpeechName",
         [&] { return body_->GetPartOfSpeechName(9, 0x10000, text, &capacity); }},
        {"GetDictionaryCount", [&] { return body_->GetDictionaryCount(0, &count); }},
        {"GetDictionaryNames", [&] { return body_->GetDictionaryNames(0, text, &capacity); }},
        {"GetDictionaryIds", [&] { return body_->GetDictionaryIds(0, values, &capacity); }},
        {"GetDictionaryName", [&] { return body_->GetDictionaryName(9, 0, text, &capacity); }},
        {"CheckActivePairA", [&] { return body_->CheckActivePairA(1, 2); }},
        {"CheckActivePairB", [&] { return body_->CheckActivePairB(1); }},
    };
    for (const auto& [name, call] : calls) {
        capacity = 16;
        EXPECT_EQ(121, call()) << name;
        EXPECT_EQ(121, body_->GetLastResult()) << name;
    }
    // Asking for the pair itself is no error without one: it answers 0 and replaces both -1 seeds
    // with 0.
    int source = -1;
    int target = -1;
    EXPECT_EQ(0, body_->GetActiveLanguagePair(&source, &target));
    EXPECT_EQ(0, source);
    EXPECT_EQ(0, target);
}

TEST_F(Description, WithAPairPartsOfSpeechAndDictionariesAreListed) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    const int sessions = SessionsInUse();
    uint32_t codes[19];
    uint32_t count = 19;
    ASSERT_EQ(0, body_->GetPartsOfSpeech(codes, &count));
    EXPECT_EQ(19u, count);
    // A code carries its number above the low 16 bits, so 1u << 16 is the 0x00010000 used for
    // nouns in entry texts. The expected order 1, 6, 2 is not numeric.
    EXPECT_EQ((std::vector<uint32_t>{1u << 16, 6u << 16, 2u << 16}),
              std::vector<uint32_t>(codes, codes + 3));
    int posCount = 0;
    EXPECT_EQ(0, body_->GetPartOfSpeechCount(&posCount));
    EXPECT_EQ(19, posCount);
    EXPECT_EQ(u"Noun", body_->GetPartOfSpeechName3(9, 1u << 16));
    EXPECT_EQ(u"", body_->GetPartOfSpeechName3(9, 20u << 16));
    EXPECT_EQ(0, body_->GetLastResult3());
    EXPECT_EQ(u"", body_->GetPartOfSpeechName3(3, 1u << 16));
    EXPECT_EQ(112, body_->GetLastResult3());
    EXPECT_EQ(sessions, SessionsInUse());

    char16_t names[256];
    uint32_t length = 256;
    EXPECT_EQ(102, body_->GetDictionaryNames(1, names, &length));
    length = 256;
    ASSERT_EQ(0, body_->GetDictionaryNames(0, names, &length));
    int dictionaries = 0;
    EXPECT_EQ(0, body_->GetDictionaryCount(0, &dictionaries));
    ASSERT_GT(dictionaries, 0);
    // Reading the buffer as a terminated string stops at the first zero, so this takes the first
    // name only.
    const std::u16string first(names);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, body_->GetDictionaryName3(12, 0));
    uint32_t ids[16];
    uint32_t idCount = 16;
    EXPECT_EQ(0, body_->GetDictionaryIds(0, ids, &idCount));
    EXPECT_EQ(static_cast<uint32_t>(dictionaries), idCount);
    EXPECT_EQ(0u, ids[0]);
    EXPECT_EQ(0, body_->CheckActivePairA(0, 0));
}

}  // namespace
}  // namespace Vantrel
