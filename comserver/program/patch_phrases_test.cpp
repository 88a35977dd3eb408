/*
 * Checks the three steps of hiding phrases from the engine: naming a placeholder, putting
 * placeholders into a text, and putting translations back. TableOf numbers the phrases in list
 * order, so the expected strings change when a phrase is moved.
 */
#include "comserver/program/patch_phrases.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

TEST(PatchPhrasesTest, PlaceholdersKeepTheLengthOfLongEnoughPhrases) {
    // 12 - 2 - 3 leaves seven "x", 5 - 1 - 3 leaves one and 5 - 2 - 3 none; 2 - 1 - 3 is below
    // zero and also leaves none.
    const std::tuple<size_t, size_t, std::u16string_view> cases[] = {
        {2, 0, u"REP0"},  {12, 12, u"REPxxxxxxx12"}, {4, 0, u"REP0"},
        {5, 0, u"REPx0"}, {5, 10, u"REP10"},         {8, 123, u"REPxx123"}};
    for (const auto& [length, index, placeholder] : cases) {
        EXPECT_EQ(MakePatchPhrasePlaceholder(length, index), placeholder) << length << " " << index;
    }
}

// A table of `phrases` with their placeholders; translations "<phrase>".
PatchPhraseTable TableOf(const std::vector<std::u16string>& phrases,
                         const std::u16string& firstTranslation = u"") {
    std::vector<PatchPhrase> records;
    for (const std::u16string& phrase : phrases) {
        // The count of records so far is the position this record is about to take.
        records.push_back({phrase, MakePatchPhrasePlaceholder(phrase.size(), records.size()),
                           u"<" + phrase + u">"});
    }
    if (!firstTranslation.empty()) records[0].translation = firstTranslation;
    return PatchPhraseTable(std::move(records));
}

TEST(PatchPhrasesTest, ProtectionSkipsInsertedPlaceholders) {
    // The empty phrase matches nothing but still takes index 2, so "ab" becomes "REP3".
    const PatchPhraseTable table = TableOf({u"xx", u"New York", u"", u"ab"});
    struct Case {
        std::u16string text;
        bool applied;
        std::u16string protectedText;
    };
    const Case cases[] = {
        // "xx" inside the inserted "REPxxxx1" stays.
        {u"New York xx", true, u"REPxxxx1 REP0"},
        {u"abab", true, u"REP3REP3"},
        {u"nothing here", false, u"nothing here"},
        {u"aab", true, u"aREP3"},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(ProtectPatchPhrases(table, text), c.applied) << c.text.size();
        EXPECT_EQ(text, c.protectedText);
    }
    // The longer phrase wins where two overlap, even when the shorter one
    // starts first; a phrase's own occurrences do not overlap.
    std::u16string text = u"abcd cd aaa";
    // "bcd" is the longest and takes the "cd" inside "abcd"; the later "cd" stands alone and
    // becomes "REP0".
    EXPECT_TRUE(ProtectPatchPhrases(TableOf({u"cd", u"bcd", u"aa"}), text));
    EXPECT_EQ(text, u"aREP1 REP0 REP2a");
    EXPECT_FALSE(ProtectPatchPhrases(PatchPhraseTable(), text));
}

TEST(PatchPhrasesTest, RestoringTakesTheLongestPlaceholderFirst) {
    std::vector<std::u16string> phrases;
    for (int i = 0; i < 13; ++i) phrases.push_back(u"phrase" + std::u16string(1, u'a' + i));
    phrases[12] = u"phrase12";  // 8 characters at index 12: "REPxxx12"
    const PatchPhraseTable table = TableOf(phrases);
    ASSERT_EQ(table[1].placeholder, u"REPxxx1");
    ASSERT_EQ(table[12].placeholder, u"REPxxx12");
    // Trying "REPxxx1" first would turn the first word into "<phraseb>2". "REPxx" is no whole
    // placeholder and stays.
    std::u16string text = u"REPxxx12 REPxxx1 REPxxx1x REPxx";
    RestorePatchPhrases(table, text);
    EXPECT_EQ(text, u"<phrase12> <phraseb> <phraseb>x REPxx");

    // An inserted translation is not searched again.
    text = u"REPxxx0";
    // Record 0 now translates to the placeholder of record 1; a second search would turn it into
    // "<phraseb>".
    RestorePatchPhrases(TableOf(phrases, u"REPxxx1"), text);
    EXPECT_EQ(text, u"REPxxx1");
}

}  // namespace
}  // namespace comserver
