/*
 * Checks the set through its text form, which shows the order of the keys and the gaps between
 * them. The cases cover trimming, duplicates, reuse of gaps and empty input.
 */
#include "mt/engine/dictionary/entries/abbreviation.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {

namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(AbbreviationTest, AddListTrimsAndSkipsEmptyPieces) {
    CAbbreviation set(1000);
    set.AddList(" etc. | e.g.||Dr.");
    EXPECT_EQ(Str(set.ToText()), "etc.|e.g.|Dr.");
    EXPECT_TRUE(set.Contains("e.g."));
    // Only AddList trims; a lookup compares the key exactly as given.
    EXPECT_FALSE(set.Contains(" e.g."));
    set.Add("etc.");
    EXPECT_EQ(Str(set.ToText()), "etc.|e.g.|Dr.");
    EXPECT_EQ(set.CopyList().GetSize(), 3u);
}

TEST(AbbreviationTest, RemovedPlacesAreReusedAndSurviveTheTextRoundTrip) {
    CAbbreviation set(1000);
    set.AddList("a.|b.|c.");
    EXPECT_TRUE(set.Remove("b."));
    EXPECT_FALSE(set.Remove("b."));
    EXPECT_EQ(Str(set.ToText()), "a.||c.");
    EXPECT_EQ(set.CopyList().GetSize(), 2u);

    CAbbreviation copy(1000);
    copy.AddList(set.ToText());
    // The gap is lost in reading, so "c." moves from place 2 to place 1, yet the keys are the
    // same.
    EXPECT_EQ(Str(copy.ToText()), "a.|c.");

    // The new key goes into the gap left by "b." and not to the end.
    set.Add("d.");
    EXPECT_EQ(Str(set.ToText()), "a.|d.|c.");
    EXPECT_TRUE(set.Contains("d."));
}

TEST(AbbreviationTest, EmptySetsAndClear) {
    CAbbreviation set(1002);
    EXPECT_EQ(Str(set.ToText()), "");
    set.AddList("");
    set.Add("");
    EXPECT_EQ(set.CopyList().GetSize(), 0u);
    set.AddList("x.|y.");
    set.Clear();
    EXPECT_FALSE(set.Contains("x."));
    EXPECT_EQ(Str(set.ToText()), "");

    const CAbbreviation* shared = CAbbreviation::GetSharedEmpty();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, CAbbreviation::GetSharedEmpty());
    EXPECT_EQ(shared->GetLanguage(), 999);
}

}  // namespace

}  // namespace MTBase
