/*
 * Checks the scanner on its own, with short texts whose candidates can be counted by hand, and
 * then the copy-on-write rule for scanners and their tokens. No model takes part: the potential
 * characters are given directly, and each candidate is compared field by field in the order it is
 * handed out.
 */
#include "mt/engine/component/scanner/scanner_rep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTTarn {
namespace {

using MTBase::CUniStr;

// The rows below fill these fields by position, so their order here must match the order of the
// values in the braces.
struct Expected {
    std::u16string left;
    char16_t character;
    std::u16string right;
    std::u16string word;
    std::u16string previous;
    std::u16string next;
    int32_t position;
    int32_t tokensRead;
};

std::u16string Units(const CUniStr& text) {
    return std::u16string(text.GetText(), static_cast<size_t>(text.GetLength()));
}

TEST(ScannerRepTest, CandidatesInTextOrder) {
    const struct {
        const char* what;
        const char16_t* text;
        std::vector<Expected> candidates;
    } cases[] = {
        {"a.b c", u"a.b c", {{u"a", u'.', u"b", u"a.b", u"", u"c", 1, 2}}},
        {"Hi. and two blanks", u"Hi.  Yes", {{u"Hi", u'.', u"", u"Hi.", u"", u"Yes", 2, 2}}},
        {"end. alone", u"end.", {{u"end", u'.', u"", u"end.", u"", u"", 3, 1}}},
        {"x TAB y", u"x\ty", {{u"x", u'\t', u"", u"x", u"", u"y", 1, 2}}},
        {"a leading TAB", u"\tab", {{u"", u'\t', u"", u"\t", u"", u"ab", 0, 2}}},
        {"a TAB after blanks", u"a  \tb", {{u"", u'\t', u"", u"", u"a", u"b", 3, 3}}},
        {"three periods in one token",
         u"so... yes",
         {{u"so", u'.', u"..", u"so...", u"", u"yes", 2, 2},
          {u"so.", u'.', u".", u"so...", u"", u"yes", 3, 0},
          {u"so..", u'.', u"", u"so...", u"", u"yes", 4, 0}}},
        {"the previous word and lines",
         u"one\r\ntwo. three.\n",
         {{u"two", u'.', u"", u"two.", u"one", u"three.", 8, 3},
          {u"three", u'.', u"", u"three.", u"two.", u"", 15, 0}}},
        {"blanks only", u" \r\n ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The TAB is a candidate once, although it is both a break and a listed character:
        // ReadToken tests for a break first and leaves the loop there.
        CScannerRep scanner(c.text, u".\t");
        BoundaryCandidate candidate;
        // A count of -1 cannot come from a read, so a call that failed to set it would show.
        int32_t tokensRead = -1;
        for (const Expected& e : c.candidates) {
            ASSERT_TRUE(scanner.NextCandidate(&candidate, &tokensRead));
            EXPECT_EQ(Units(candidate.leftPart), e.left);
            EXPECT_EQ(candidate.character, e.character);
            EXPECT_EQ(Units(candidate.rightPart), e.right);
            EXPECT_EQ(Units(candidate.word), e.word);
            EXPECT_EQ(Units(candidate.previousWord), e.previous);
            EXPECT_EQ(Units(candidate.nextWord), e.next);
            EXPECT_EQ(candidate.position, e.position);
            // Counts this call's reads only. For "so... yes" the first period needs two reads, the
            // token and its next word; the other two periods come from the same token and need
            // none.
            EXPECT_EQ(tokensRead, e.tokensRead);
        }
        // The end, and again.
        EXPECT_FALSE(scanner.NextCandidate(&candidate, &tokensRead));
        EXPECT_FALSE(scanner.NextCandidate(&candidate, &tokensRead));
    }
}

// The text has periods at 1, 4 and 7. After the first is taken, the clone shares the tokens "a."
// and "b." with the original, so "b." is the body at risk.
TEST(ScannerRepTest, ACopySharesNothingItChanges) {
    CScannerRep original(u"a. b. c.", u".\t");
    BoundaryCandidate candidate;
    int32_t tokensRead = 0;
    ASSERT_TRUE(original.NextCandidate(&candidate, &tokensRead));
    MTBase::CBodyHandle<CScannerRep> copy(original.Clone());
    // A second handle on the same body makes it shared, which forces MakePrivate to clone; with
    // one handle it would return the body itself.
    MTBase::CBodyHandle<CScannerRep> shared(copy);
    CScannerRep* own = MakePrivate(&shared);
    ASSERT_NE(own, copy.Get());
    ASSERT_TRUE(own->NextCandidate(&candidate, &tokensRead));
    EXPECT_EQ(candidate.position, 4);
    ASSERT_TRUE(own->NextCandidate(&candidate, &tokensRead));
    EXPECT_EQ(candidate.position, 7);
    // The shared tokens were copied before their positions were taken.
    ASSERT_TRUE(copy->NextCandidate(&candidate, &tokensRead));
    // Had `own` advanced the shared "b." token, this call would skip 4 and give 7.
    EXPECT_EQ(candidate.position, 4);
    ASSERT_TRUE(original.NextCandidate(&candidate, &tokensRead));
    EXPECT_EQ(candidate.position, 4);
}

}  // namespace
}  // namespace MTTarn
