/*
 * Runs word lookups through the string-side call and through the C form and expects both to agree
 * on result codes and entries. One fixture activates a language pair first; the other uses the
 * installed body as it is, so the text operations have to refuse. Output variables are often
 * preloaded with a marker, which shows that a call really cleared them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/component/testing/installed_body.h"

namespace Vantrel {
namespace {

// The items of a list out (each followed by two NULs).
std::vector<std::u16string> ListItems(const char16_t* out, uint32_t length) {
    std::vector<std::u16string> items;
    // For "ab" and "c" the units are a b 0 0 c 0 0: after "ab" i becomes 3, and the loop's own
    // step takes it to 4, the start of "c". A single last unit starts no item.
    for (uint32_t i = 0; i + 1 < length; ++i) {
        std::u16string item(out + i);
        i += static_cast<uint32_t>(item.size()) + 1;
        items.push_back(item);
    }
    return items;
}

class WordAlternatives : public testing::InstalledBody {
  protected:
    void SetUp() override {
        InstalledBody::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the pair English to Spanish.
        ASSERT_EQ(0, body_->SetActiveLanguagePair3(9, 10));
    }
};

TEST_F(WordAlternatives, EachAlternativeIsOneEntryText) {
    // If the call appended instead of replacing, "old" would fail the prefix check below.
    std::vector<std::u16string> entries = {u"old"};
    ASSERT_EQ(0, body_->TranslateWord3(u"word=house\t", entries));
    // Without this an empty result would pass, since the loop would check nothing.
    ASSERT_FALSE(entries.empty());
    for (const std::u16string& entry : entries) {
        const std::string text(entry.begin(), entry.end());
        EXPECT_EQ(0U,
                  text.find("headword=house\ttranslation=casa\tpartofspeech=10000\tmorphology="))
            << text;
        // The index has eight digits and seven zeros are matched, so this holds for indexes below
        // 16.
        EXPECT_NE(std::string::npos, text.find("\tdomain=0x0000000")) << text;
        EXPECT_EQ('\t', text.back());
    }

    char16_t out[512];
    uint32_t length = 512;
    ASSERT_EQ(0, body_->TranslateWord(u"word=house\t", out, &length));
    EXPECT_EQ(entries, ListItems(out, length));
    // The length reported on success is the exact need; one unit less must fail and report that
    // same number, with no extra unit as the sentence ranges have.
    const uint32_t needed = length;
    length = needed - 1;
    out[0] = u'x';
    EXPECT_EQ(109, body_->TranslateWord(u"word=house\t", out, &length));
    EXPECT_EQ(needed, length);
    EXPECT_EQ(0, out[0]);
}

TEST_F(WordAlternatives, RefusalsLeaveNoEntries) {
    const struct {
        std::u16string entry;
        int code;
    } cases[] = {
        {u"", 108},
        {u"headword=house\ttranslation=casa\t", 118},
        {u"word=zqxv\t", 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
        // Each case goes through both forms, with a marker in each output to show the clearing.
        std::vector<std::u16string> entries = {u"old"};
        EXPECT_EQ(c.code, body_->TranslateWord3(c.entry, entries));
        EXPECT_TRUE(entries.empty());
        char16_t out[8] = u"x";
        uint32_t length = 8;
        EXPECT_EQ(c.code, body_->TranslateWord(c.entry.c_str(), out, &length));
        EXPECT_EQ(0U, length);
        EXPECT_EQ(0, out[0]);
        EXPECT_EQ(c.code, body_->GetLastResult());
    }
    // These refusals come before out is read or written, so it needs no initial value. The first
    // call sets length to 0, which does not matter to the next two because only the pointers are
    // tested.
    char16_t out[8];
    uint32_t length = 8;
    EXPECT_EQ(116, body_->TranslateWord(nullptr, out, &length));
    EXPECT_EQ(116, body_->TranslateWord(u"word=house\t", nullptr, &length));
    EXPECT_EQ(116, body_->GetTextTokens(nullptr, out, &length));
}

using NoActivePair = testing::InstalledBody;

TEST_F(NoActivePair, TextOperationsAnswer121) {
    std::vector<std::u16string> texts;
    std::vector<TextRange> ranges;
    EXPECT_EQ(121, body_->TranslateWord3(u"word=house\t", texts));
    EXPECT_EQ(121, body_->GetTextTokens3(u"house", texts));
    EXPECT_EQ(121, body_->GetTokenRanges3(u"house", ranges));
    EXPECT_EQ(121, body_->SegmentText3(u"house", ranges));
    TextRange out[4];
    // Counted in ints: 4 ranges of two ints each.
    uint32_t count = 8;
    EXPECT_EQ(121, body_->GetTokenRanges(u"house", out, &count));
    EXPECT_EQ(121, body_->GetLastResult());
}

}  // namespace
}  // namespace Vantrel
