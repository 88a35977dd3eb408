/*
 * Checks how patch phrases are hidden from the engine and put back as translations. The tests
 * build small tables whose placeholders come from the real MakePatchPhrasePlaceholder, then run
 * one step over a text and compare the whole result. Protection and restoring are tested apart, so
 * no engine is involved and a failure points at one of the two.
 */
#include "comserver/engine/patch_phrases.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

// The padding is length - digits - 3: 8 - 3 - 3 gives two "x" at index 123, while 5 - 2 - 3 gives
// none at index 10.
TEST(PatchPhrasesTest, PlaceholdersKeepTheLengthOfLongEnoughPhrases) {
    const std::tuple<size_t, size_t, std::u16string_view> cases[] = {
        {2, 0, u"REP0"},  {12, 12, u"REPxxxxxxx12"}, {4, 0, u"REP0"},
        {5, 0, u"REPx0"}, {5, 10, u"REP10"},         {8, 123, u"REPxx123"}};
    for (const auto& [length, index, placeholder] : cases) {
        EXPECT_EQ(MakePatchPhrasePlaceholder(length, index), placeholder) << length << " " << index;
    }
}

// A table of `phrases` with their placeholders; translations "<phrase>".
PatchPhraseTable TableOf(const std::vector<std::u16string>& phrases) {
    PatchPhraseTable table;
    for (const std::u16string& phrase : phrases) {
        // The table's size before the push is the new record's position, which is the index its
        // placeholder must carry.
        table.push_back({phrase, MakePatchPhrasePlaceholder(phrase.size(), table.size()),
                         u"<" + phrase + u">"});
    }
    return table;
}

TEST(PatchPhrasesTest, ProtectionSkipsInsertedPlaceholders) {
    // The empty phrase is never searched for but still takes index 2, so "ab" gets "REP3".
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
}

TEST(PatchPhrasesTest, RestoringTakesTheLongestPlaceholderFirst) {
    std::vector<std::u16string> phrases;
    for (int i = 0; i < 13; ++i) phrases.push_back(u"phrase" + std::u16string(1, u'a' + i));
    phrases[12] = u"phrase12";  // 8 characters at index 12: "REPxxx12"
    PatchPhraseTable table = TableOf(phrases);
    ASSERT_EQ(table[1].placeholder, u"REPxxx1");
    ASSERT_EQ(table[12].placeholder, u"REPxxx12");
    // "REPxxx1x" shows that a placeholder needs no word boundary after it, and "REPxx" that a mere
    // beginning of one stays as it is.
    std::u16string text = u"REPxxx12 REPxxx1 REPxxx1x REPxx";
    RestorePatchPhrases(table, text);
    EXPECT_EQ(text, u"<phrase12> <phraseb> <phraseb>x REPxx");

    // An inserted translation is not searched again.
    table[0].translation = u"REPxxx1";
    text = u"REPxxx0";
    RestorePatchPhrases(table, text);
    EXPECT_EQ(text, u"REPxxx1");
}

}  // namespace
}  // namespace comserver
