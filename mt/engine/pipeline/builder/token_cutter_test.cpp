// The stand-in token cutter that tests and benchmarks feed the builder with.
#include "mt/engine/pipeline/testing/token_cutter.h"

#include <gtest/gtest.h>

#include "mt/engine/pipeline/testing/sentence_fixture.h"

namespace {

using MTBase::testing::Firsts;
using Lines = std::vector<std::string>;

// The table checks only the text of the cut tokens; the kind tags and offsets that go with them
// are checked once, on a separate sentence after the loop.
TEST(TokenCutterTest, CutsWordsMarksQuotesAndTags) {
    const struct {
        const char* text;
        Lines tokens;
    } cases[] = {
        {"", {}},
        {"Dr. Smith's \"new\" car (US$1.50, 3/4)?",
         {"Dr.", "Smith's", "\"-", "new", "-\"", "car", "(", "US$1.50", ",", "3/4", ")", "?"}},
        {"\xBF"
         "Dr.?",
         {"\xBF", "Dr", ".", "?"}},
        {"'Go' and/or <b>run</b>.", {"'-", "Go", "-'", "and/or", "<b>", "run", "</b>", "."}},
        {"<a href", {"<a href"}},
    };
    for (const auto& c : cases) {
        MTBase::CAlignmentRecord record;
        EXPECT_EQ(Firsts(MTBase::testing::CutTokens(c.text, &record)), c.tokens) << c.text;
    }
    MTBase::CAlignmentRecord record;
    // The leading blank makes no token but still counts in the offsets: "Go" starts at 1, "<i>" at
    // 4, "(" at 7, "x" at 8 and ")" at 9.
    const MTBase::CStrTripleList tokens = MTBase::testing::CutTokens(" Go <i>(x)", &record);
    EXPECT_EQ(MTBase::testing::Thirds(tokens), (Lines{"", "AngleBracketTag", "", "", ""}));
    const MTBase::CArrayDyn<int32_t>& starts = record.GetAlignmentInfo().sourceUnitStarts;
    // The size has to hold before the loop reads by index, so a wrong one ends the test here.
    ASSERT_EQ(starts.GetSize(), 5u);
    for (const auto& [i, offset] : {std::pair{0, 1}, {1, 4}, {2, 7}, {3, 8}, {4, 9}}) {
        EXPECT_EQ(starts.GetAt(i), offset) << i;
    }
}

}  // namespace
