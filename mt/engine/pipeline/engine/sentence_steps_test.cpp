#include "mt/engine/pipeline/engine/sentence_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"

namespace {

using MTBase::CAlignmentRecord;
using MTBase::CNodeAddress;
using MTBase::testing::DescribeChildren;
using MTBase::testing::kEnglishCode;
using MTBase::testing::kSpanishCode;
using Nodes = std::vector<std::string>;
namespace Attr = MTBase::RuleAttr;

class SentenceStepsTest : public ::testing::Test {
  protected:
    CTreeNode Tree(const char* text) {
        MTBase::CStrTripleList tokens = MTBase::testing::CutTokens(text, &record_);
        builder_ = CSentenceBuilder::Create(kEnglishCode, kSpanishCode, lexicon_, &record_);
        builder_.GetRep()->Tokenise(tokens);
        return builder_.GetTree();
    }

    MTBase::testing::SampleLexicons lexicons_{VANTREL_TEST_DATA_DIR};
    MTBase::CLexicon lexicon_ = lexicons_.Open("ESGEN", kEnglishCode, kSpanishCode);
    CAlignmentRecord record_;
    CSentenceBuilder builder_;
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

}  // namespace
