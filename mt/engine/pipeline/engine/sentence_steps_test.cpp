#include "mt/engine/pipeline/engine/sentence_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"

namespace {

using MTBase::CAlignmentRecord;
using MTBase::CNodeAddress;
using MTBase::testing::DescribeChildren;
using Nodes = std::vector<std::string>;
namespace Attr = MTBase::RuleAttr;

class SentenceStepsTest : public ::testing::Test {
  protected:
    CTreeNode Tree(const char* text) { return trees_.Tree(text); }

    MTBase::testing::SampleSentenceTrees trees_{VANTREL_TEST_DATA_DIR};
};

TEST_F(SentenceStepsTest, RedundantCommasGo) {
    const std::pair<const char*, Nodes> cases[] = {
        {"the dog , , is big", {"Start", "W:the", "W:dog", "P:,", "W:is", "W:big", "End"}},
        {"the dog , , , is", {"Start", "W:the", "W:dog", "P:,", "W:is", "End"}},
        // ", ." at the end: the full stop is the root's, the comma goes.
        {"the dog is big , .", {"Start", "W:the", "W:dog", "W:is", "W:big", "End"}},
        {"the dog , is big", {"Start", "W:the", "W:dog", "P:,", "W:is", "W:big", "End"}},
    };
    for (const auto& [text, nodes] : cases) {
        SCOPED_TRACE(text);
        const CTreeNode root = Tree(text);
        CEngine20::RemoveRedundantCommas(root);
        EXPECT_EQ(DescribeChildren(root), nodes);
    }
}

TEST_F(SentenceStepsTest, AWordAfterAHyphenInsideItsUnitIsNotCapitalised) {
    // Three words of one unit "-ab-Xa-yb": at offset 0 (after a '-' that
    // starts the unit), after "-X" and after "-y".
    const CTreeNode root = Tree("Ab Xa Yb");
    CAlignmentRecord record;
    record.SetUnitList(CAlignmentRecord::kSourceUnits,
                       MTBase::testing::MakeTokens({{"-ab-Xa-yb"}}));
    MTBase::CWordIndexTable words;
    words.Add(0, 0, 0, 3);
    words.Add(1, 0, 3, 3);
    words.Add(2, 0, 6, 3);
    record.SetSourceIndexTable(words);
    for (int32_t n = 1; n <= 3; ++n) {
        MTBase::testing::ChildAt(root, n).SetAttrValue(
            CNodeAddress(), Attr::Capitalized,
            MTBase::CVarDyn::ConstructInt(MTBase::RuleValue::True));
    }
    ClearCapitalsAfterHyphens(root, record);
    std::vector<int32_t> capitalized;
    for (int32_t n = 1; n <= 3; ++n) {
        capitalized.push_back(MTBase::testing::ChildAt(root, n)
                                  .GetAttrValue(CNodeAddress(), Attr::Capitalized)
                                  .ToInt());
    }
    EXPECT_EQ(capitalized, (std::vector<int32_t>{1008, 1008, 1009}));
}

// The rules see no tags; a tag comes back beside the words it stood by in
// the source, wherever the rules put them.
TEST_F(SentenceStepsTest, TagsStandAsideWhileTheRulesRunAndComeBackBesideTheirWords) {
    using MTBase::testing::ChildAt;
    // Moves the n-th child after the m-th (counted without the tags).
    const auto moveAfter = [](int32_t n, int32_t m) {
        return [n, m](const CTreeNode& root) {
            const CTreeNode moved = ChildAt(root, n);
            ChildAt(root, m).InsertAfter(moved);
        };
    };
    const struct {
        const char* text;
        Nodes seenByRules;
        std::function<void(const CTreeNode&)> rules;
        Nodes after;
    } cases[] = {
        {"the <i> big </i> dog",
         {"Start", "W:the", "W:big", "W:dog", "End"},
         moveAfter(2, 3),
         {"Start", "W:the", "W:dog", "W:<i>", "W:big", "W:</i>", "End"}},
        // A pair wraps its words, in whatever order they come out.
        {"<b> the big </b> dog",
         {"Start", "W:the", "W:big", "W:dog", "End"},
         moveAfter(2, 3),
         {"Start", "W:<b>", "W:the", "W:dog", "W:big", "W:</b>", "End"}},
        {"the <b> big red </b> dog",
         {"Start", "W:the", "W:big", "W:red", "W:dog", "End"},
         [](const CTreeNode& root) {
             ChildAt(root, 4).InsertAfter(ChildAt(root, 2));
             ChildAt(root, 3).InsertAfter(ChildAt(root, 2));
         },
         {"Start", "W:the", "W:dog", "W:<b>", "W:red", "W:big", "W:</b>", "End"}},
        {"the <b> <i> big </i> </b> dog",
         {"Start", "W:the", "W:big", "W:dog", "End"},
         moveAfter(2, 3),
         {"Start", "W:the", "W:dog", "W:<b>", "W:<i>", "W:big", "W:</i>", "W:</b>", "End"}},
        // A pair whose words the rules all removed is left out; one that
        // wrapped no word stays, and a lone tag of a removed word goes
        // before the next word.
        {"<b> I do </b> see",
         {"Start", "W:I", "W:do", "W:see", "End"},
         [](const CTreeNode& root) {
             ChildAt(root, 2).Remove();
             ChildAt(root, 1).Remove();
         },
         {"Start", "W:see", "End"}},
        {"I <b> </b> see",
         {"Start", "W:I", "W:see", "End"},
         [](const CTreeNode&) {},
         {"Start", "W:I", "W:<b>", "W:</b>", "W:see", "End"}},
        {"<br/> I see",
         {"Start", "W:I", "W:see", "End"},
         [](const CTreeNode& root) { ChildAt(root, 1).Remove(); },
         {"Start", "W:<br/>", "W:see", "End"}},
        {"the dog <br/> runs",
         {"Start", "W:the", "W:dog", "W:runs", "End"},
         moveAfter(1, 2),
         {"Start", "W:dog", "W:the", "W:<br/>", "W:runs", "End"}},
        // Quotation marks around one word are a pair; around more they stay.
        {"the \"old\" cat",
         {"Start", "W:the", "W:old", "W:cat", "End"},
         moveAfter(2, 3),
         {"Start", "W:the", "W:cat", "P:\"-", "W:old", "P:-\"", "End"}},
        {"\"the cat\" eats",
         {"Start", "P:\"-", "W:the", "W:cat", "P:-\"", "W:eats", "End"},
         [](const CTreeNode&) {},
         {"Start", "P:\"-", "W:the", "W:cat", "P:-\"", "W:eats", "End"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CTreeNode root = Tree(c.text);
        CTagsAside tags(root);
        EXPECT_EQ(DescribeChildren(root), c.seenByRules);
        c.rules(root);
        tags.PutBack(root);
        EXPECT_EQ(DescribeChildren(root), c.after);
    }
}

}  // namespace
