/*
 * Checks that parentheticals can be cut out of a sentence tree and put back in the right place. A
 * test builds a tree from a text, lets SplitParentheticals move its leaves into segments, in some
 * cases edits the main segment the way rules could, then runs MergeParentheticals and compares the
 * root's children as short strings. The positions stored by the split are what the merge uses to
 * find where a parenthetical belongs, so both calls must work on the same segment list, split
 * first.
 */
#include "mt/engine/pipeline/segments/sentence_segments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
using MTBase::testing::DescribeChildren;
using Nodes = std::vector<std::string>;
namespace Global = MTBase::RuleGlobal;
namespace Value = MTBase::RuleValue;

class SentenceSegmentsTest : public ::testing::Test {
  protected:
    // The builder behind the returned tree is replaced by the next call, so a test finishes with
    // one tree before it asks for another.
    CTreeNode Tree(const char* text) { return trees_.Tree(text); }

    MTBase::testing::SampleSentenceTrees trees_{VANTREL_TEST_DATA_DIR};
};

TEST_F(SentenceSegmentsTest, SplitCutsParentheticalsIntoTheirOwnSegments) {
    struct Case {
        const char* text;
        std::vector<Nodes> segments;  // parentheticals first, the main segment last
        // First is the position of the leaf before the '(' and last that of the ')', with Start at
        // 0: in "the dog ( house ) is big", dog is 2 and ')' is 5. The main segment has -1 for
        // both.
        std::vector<std::pair<int32_t, int32_t>> positions;
    };
    // Some parentheses must survive the split: a lone s or S and the number 123 stay in the main
    // segment, while 000, abc and the single letter b are cut. A cut parenthetical loses its
    // parentheses and gets its own Start and End.
    const Case cases[] = {
        {"the dog ( house ) is big",
         {{"Start", "W:house", "End"}, {"Start", "W:the", "W:dog", "W:is", "W:big", "End"}},
         {{2, 5}, {-1, -1}}},
        {"the dog ( s ) is big",
         {{"Start", "W:the", "W:dog", "P:(", "W:s", "P:)", "W:is", "W:big", "End"}},
         {{-1, -1}}},
        {"the dog ( S ) is big",
         {{"Start", "W:the", "W:dog", "P:(", "W:S", "P:)", "W:is", "W:big", "End"}},
         {{-1, -1}}},
        {"a house ( 123 ) is big",
         {{"Start", "W:a", "W:house", "P:(", "N:123", "P:)", "W:is", "W:big", "End"}},
         {{-1, -1}}},
        {"a house ( 000 ) is",
         {{"Start", "N:000", "End"}, {"Start", "W:a", "W:house", "W:is", "End"}},
         {{2, 5}, {-1, -1}}},
        {"a house ( abc ) is",
         {{"Start", "W:abc", "End"}, {"Start", "W:a", "W:house", "W:is", "End"}},
         {{2, 5}, {-1, -1}}},
        {"a ( b ) house ( c d ) is",
         {{"Start", "W:b", "End"},
          {"Start", "W:c", "W:d", "End"},
          {"Start", "W:a", "W:house", "W:is", "End"}},
         {{1, 4}, {5, 9}, {-1, -1}}},
        // An unmatched '(' stays, with everything after it in order.
        {"the dog ( is big",
         {{"Start", "W:the", "W:dog", "P:(", "W:is", "W:big", "End"}},
         {{-1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CTreeNode root = Tree(c.text);
        std::vector<SentenceSegment> segments;
        SplitParentheticals(root, 0, segments);
        // The leaves are moved, not copied: after the split the root is empty, even when nothing
        // was cut and the main segment is the sole one.
        EXPECT_EQ(root.GetChildCount(), 0);
        // Fatal on purpose, because the loop below uses one index for the segments and both
        // expected lists.
        ASSERT_EQ(segments.size(), c.segments.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(DescribeChildren(segments[i].root), c.segments[i]);
            EXPECT_EQ(segments[i].first, c.positions[i].first);
            EXPECT_EQ(segments[i].last, c.positions[i].second);
            const bool main = i + 1 == segments.size();
            EXPECT_EQ(segments[i].root.GetRootValue(Global::Parenthetical).ToInt(),
                      main ? Value::False : Value::True);
        }
    }
}

TEST_F(SentenceSegmentsTest, MergePutsEachParentheticalAfterItsAnchor) {
    struct Case {
        const char* text;
        Nodes merged;
    };
    // The merged tree differs from the tokenised one: the parenthetical keeps its own Start and
    // End between the restored parentheses.
    const Case cases[] = {
        // After the node that carries the word before the '('.
        {"the dog ( house ) is big",
         {"Start", "W:the", "W:dog", "P:(", "Start", "W:house", "End", "P:)", "W:is", "W:big",
          "End"}},
        // Two, each at its own anchor.
        {"a ( b ) house ( c ) is",
         {"Start", "W:a", "P:(", "Start", "W:b", "End", "P:)", "W:house", "P:(", "Start", "W:c",
          "End", "P:)", "W:is", "End"}},
        // Key 0: before the first leaf.
        {"( b ) house is",
         {"P:(", "Start", "W:b", "End", "P:)", "Start", "W:house", "W:is", "End"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CTreeNode root = Tree(c.text);
        std::vector<SentenceSegment> segments;
        SplitParentheticals(root, 0, segments);
        MergeParentheticals(segments, root, nullptr);
        EXPECT_EQ(DescribeChildren(root), c.merged);
        // The merge hands the nodes back to the root, so every segment ends up empty.
        for (const SentenceSegment& segment : segments) EXPECT_EQ(segment.root.GetChildCount(), 0);
    }
}

// Children count from 1 with Start first, so child 3 of the main segment is "dog". With position 2
// gone the merge takes the next one present, 6 for "is", and the parenthetical lands after that
// word, not before it.
TEST_F(SentenceSegmentsTest, MergeFindsTheAnchorAfterTheRulesMovedOrDroppedIt) {
    const CTreeNode root = Tree("the dog ( house ) is big");
    std::vector<SentenceSegment> segments;
    SplitParentheticals(root, 0, segments);
    const CTreeNode main = segments.back().root;
    // The rules dropped "dog" (SupplementId 2): the next position, "is", anchors.
    main.GetChild(3).Remove();
    MergeParentheticals(segments, root, nullptr);
    EXPECT_EQ(DescribeChildren(root), (Nodes{"Start", "W:the", "W:is", "P:(", "Start", "W:house",
                                             "End", "P:)", "W:big", "End"}));
    // The new parentheses carry the source positions.
    EXPECT_EQ(root.GetChild(4).GetAttrValue(CNodeAddress(), MTBase::RuleAttr::SupplementId).ToInt(),
              3);
    EXPECT_EQ(root.GetChild(8).GetAttrValue(CNodeAddress(), MTBase::RuleAttr::SupplementId).ToInt(),
              5);
}

// Word indexes in the links count from 0, one less than the leaf positions. The lost anchor at
// position 2 is word 1, which the list with key 0 contains, so word 0, "the" at position 1,
// becomes the anchor. Without the links "is" would be chosen, as in the test above.
TEST_F(SentenceSegmentsTest, AWordJoinedIntoAnotherHandsItTheAnchor) {
    const CTreeNode root = Tree("the dog ( house ) is big");
    std::vector<SentenceSegment> segments;
    SplitParentheticals(root, 0, segments);
    // The rules joined "dog" (word 1) into "the" (word 0) and dropped it; a
    // group of "is" (word 5) without it comes first.
    segments.back().root.GetChild(3).Remove();
    MTBase::CAlignmentInfo links;
    MTBase::CKeyedIndexList other;
    // A list that does not contain word 1 has to be passed over, even though it was added first
    // and its key 5 is the word after the parenthetical.
    other.key = 5;
    other.indexes.Add(5);
    other.indexes.Add(6);
    MTBase::CKeyedIndexList joined;
    joined.key = 0;
    joined.indexes.Add(1);
    ASSERT_TRUE(links.AddKeyedList(other));
    ASSERT_TRUE(links.AddKeyedList(joined));
    MergeParentheticals(segments, root, &links);
    EXPECT_EQ(DescribeChildren(root), (Nodes{"Start", "W:the", "P:(", "Start", "W:house", "End",
                                             "P:)", "W:is", "W:big", "End"}));
}

// The anchor "dog" is still present here, but its mark makes the merge walk on over the run of
// ShiftedRight leaves. It stops at "very", the last of the run, since "big" has no mark.
TEST_F(SentenceSegmentsTest, AShiftedLeftAnchorMovesToTheShiftedRightLeavesAfterIt) {
    const CTreeNode root = Tree("the dog ( house ) is very big");
    std::vector<SentenceSegment> segments;
    SplitParentheticals(root, 0, segments);
    const CTreeNode main = segments.back().root;
    const auto mark = [&](int32_t child, const char* text) {
        main.GetChild(child).SetAttrValue(CNodeAddress(), MTBase::RuleAttr::SpecialPronoun,
                                          CVarDyn::ConstructStr(CStrDyn(text)));
    };
    mark(3, "ShiftedLeft");   // dog
    mark(4, "ShiftedRight");  // is
    mark(5, "ShiftedRight");  // very
    MergeParentheticals(segments, root, nullptr);
    EXPECT_EQ(DescribeChildren(root), (Nodes{"Start", "W:the", "W:dog", "W:is", "W:very", "P:(",
                                             "Start", "W:house", "End", "P:)", "W:big", "End"}));
}

TEST_F(SentenceSegmentsTest, MergeIntoARootWithoutLeavesAppends) {
    const CTreeNode root = Tree("the dog ( house ) is");
    std::vector<SentenceSegment> segments;
    SplitParentheticals(root, 0, segments);
    // Stands for rules that left nothing of the main segment: there is no leaf to anchor to, yet
    // the parenthetical must not be lost.
    segments.back().root = TreeMakeRootNode();
    MergeParentheticals(segments, root, nullptr);
    EXPECT_EQ(DescribeChildren(root), (Nodes{"P:(", "Start", "W:house", "End", "P:)"}));

    // No segments: nothing changes.
    MergeParentheticals({}, root, nullptr);
    // The five children are those of the merge before: '(', Start, house, End and ')'.
    EXPECT_EQ(root.GetChildCount(), 5);
}

}  // namespace
