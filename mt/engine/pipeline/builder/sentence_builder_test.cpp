/*
 * Checks the builder's handles and body over real sample lexicons: the starting values, the
 * sharing of one body, and a failed allocation. Ownership is followed through two counts, the
 * body's refcount for its handles and the lexicon's refCount for the references held on it. Each
 * test opens its own lexicon handle first, so a lexicon count of 1 means that no builder still
 * holds it.
 */
#include "mt/engine/pipeline/builder/sentence_builder.h"

#include <gtest/gtest.h>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"
#include "mt/engine/pipeline/testing/token_cutter.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace {

using MTBase::CAlignmentRecord;
using MTBase::CLexicon;
using MTBase::testing::DescribeChildren;
using MTBase::testing::kEnglishCode;
using MTBase::testing::kSpanishCode;
using MTBase::testing::SampleLexicons;
using MTBase::testing::Str;

class SentenceBuilderTest : public ::testing::Test {
  protected:
    SampleLexicons lexicons_{VANTREL_TEST_DATA_DIR};
};

TEST_F(SentenceBuilderTest, ANewBuilderHoldsAnEmptyRootAndItsLexicon) {
    CLexicon lexicon = lexicons_.Open("ESGEN", kEnglishCode, kSpanishCode);
    // The counts below are read through the body, so the test must stop here if the lexicon did
    // not open.
    ASSERT_NE(lexicon.GetBody(), nullptr);
    CAlignmentRecord record;
    {
        // The inner scope ends the builder's life before the lexicon's count is read again.
        CSentenceBuilder builder =
            CSentenceBuilder::Create(kEnglishCode, kSpanishCode, lexicon, &record);
        ASSERT_NE(builder.GetRep(), nullptr);
        EXPECT_EQ(builder.state, 0);
        const CSentenceBuilderRep& rep = *builder.GetRep();
        EXPECT_EQ(rep.refcount, 1);
        EXPECT_EQ(rep.sourceLanguage, kEnglishCode);
        EXPECT_EQ(rep.targetLanguage, kSpanishCode);
        EXPECT_EQ(rep.root.GetNodeType(), MTBase::RuleNodeType::Root);
        EXPECT_EQ(rep.root.GetChildCount(), 0);
        EXPECT_EQ(rep.isQuestion, 0);
        EXPECT_EQ(rep.finalPunctuation, ' ');
        EXPECT_EQ(rep.allCaps, 0);
        EXPECT_EQ(rep.firstWord, 1);
        EXPECT_EQ(rep.unitTexts.GetSize(), 0u);
        EXPECT_EQ(rep.alignment, &record);
        EXPECT_EQ(rep.GetLexiconSourceLanguage(), kEnglishCode);
        EXPECT_EQ(rep.GetLexiconTargetLanguage(), kSpanishCode);
        // One reference is the test's own handle, the other the copy in the builder's body.
        EXPECT_EQ(lexicon.GetBody()->refCount, 2);
        EXPECT_TRUE(builder.GetTree().IsSame(rep.root));
        EXPECT_EQ(builder.GetTokenCursors().GetCount(), 0u);
    }
    // Released without tokenising: the lexicon's count is as before.
    EXPECT_EQ(lexicon.GetBody()->refCount, 1);

    // Without a lexicon the lexicon's codes read 999.
    CSentenceBuilder bare =
        CSentenceBuilder::Create(kEnglishCode, kSpanishCode, CLexicon(), nullptr);
    EXPECT_EQ(bare.GetRep()->GetLexiconSourceLanguage(), 999);
    EXPECT_EQ(bare.GetRep()->GetLexiconTargetLanguage(), 999);
}

TEST_F(SentenceBuilderTest, HandlesShareTheBody) {
    CLexicon lexicon = lexicons_.Open("ESGEN", kEnglishCode, kSpanishCode);
    CAlignmentRecord record;
    // The cutter and the builder get the same record, because Tokenise reads the token offsets
    // from it.
    MTBase::CStrTripleList tokens = MTBase::testing::CutTokens("the dog .", &record);
    CSentenceBuilder first = CSentenceBuilder::Create(kEnglishCode, kSpanishCode, lexicon, &record);
    first.GetRep()->Tokenise(tokens);
    // This handle holds the root itself, not the builder, which is why the tree can still be read
    // at the end of the test.
    const CTreeNode tree = first.GetTree();
    // The full stop makes no node of its own here: three tokens give two word nodes between Start
    // and End, hence the child count of 4 below.
    ASSERT_EQ(DescribeChildren(tree), (std::vector<std::string>{"Start", "W:the", "W:dog", "End"}));

    CSentenceBuilder second;
    second.Assign(first);
    EXPECT_EQ(second.GetRep(), first.GetRep());
    EXPECT_EQ(first.GetRep()->refcount, 2);
    // Assigning a handle to itself, or one that already shares the body, returns before any
    // counting, so the count must stay at 2.
    second.Assign(second);
    second = first;
    EXPECT_EQ(first.GetRep()->refcount, 2);
    // Dropping one of two handles takes the count from 2 to 1 and leaves the body, its tree and
    // its lexicon reference in place for the other.
    first.Release();
    EXPECT_EQ(first.GetRep(), nullptr);
    EXPECT_EQ(second.GetRep()->refcount, 1);
    EXPECT_EQ(second.GetTree().GetChildCount(), 4);
    EXPECT_EQ(Str(second.GetTreeText(false)), Str(tree.GetDebugText(0)));
    EXPECT_EQ(Str(second.GetTreeText(true)), Str(tree.GetDebugText(1)));
    EXPECT_EQ(lexicon.GetBody()->refCount, 2);
    // The last release destroys the body, which gives back its lexicon reference: 2 falls to 1.
    second.Release();
    EXPECT_EQ(lexicon.GetBody()->refCount, 1);
    // The tree outlives the builder while a handle holds its root.
    EXPECT_EQ(tree.GetChildCount(), 4);
}

TEST_F(SentenceBuilderTest, AFailedAllocationLeavesAnEmptyHandle) {
    CLexicon lexicon = lexicons_.Open("ESGEN", kEnglishCode, kSpanishCode);
    CSentenceBuilder builder;
    {
        // The fault is limited to this scope, and the lexicon is opened before it, so that the
        // builder's body is the one allocation expected to fail.
        MTBase::ScopedDynHeapFault fault;
        // The failed handle is a temporary assigned to an equally empty one, so this also checks
        // that Assign copies the state when neither side has a body.
        builder = CSentenceBuilder::Create(kEnglishCode, kSpanishCode, lexicon, nullptr);
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(builder.state, MTBase::kObjectStateNoMemory);
    EXPECT_EQ(builder.GetRep(), nullptr);
    EXPECT_TRUE(builder.GetTree().IsEmpty());
    EXPECT_EQ(builder.GetTreeText(true).GetLength(), 0u);
    EXPECT_EQ(builder.GetTokenCursors().GetCount(), 0u);
    EXPECT_EQ(lexicon.GetBody()->refCount, 1);
    // Releasing a handle without a body must do nothing.
    builder.Release();
    EXPECT_EQ(builder.GetRep(), nullptr);
}

}  // namespace
