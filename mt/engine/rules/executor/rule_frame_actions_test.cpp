#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/recording_inflector.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "mt/engine/rules/tree/group_node.h"
#include "platform/testing/finishes_in_child.h"

namespace {

using MTBase::CVarDyn;
namespace NT = MTBase::RuleNodeType;
namespace RV = MTBase::RuleValue;

// A clause "look (it)" as the root's last child; the verb word is a test
// node whose headword (query 147) is "look".
class RuleFrameActionsTest : public RuleRunFixture {
  protected:
    RuleFrameActionsTest() {
        verbWord = MakeTestNode(NT::WordNode, "look");
        TestRep(verbWord).attrs[MTBase::kAttrQueryHeadword] = CVarDyn::ConstructStr("look");
        CTreeNode object = MakeTestGroup(
            NT::Object, {MakeTestGroup(NT::NounPhrase, {MakeTestNode(NT::WordNode, "it")})},
            RV::SX_Direct);
        clause = MakeTestGroup(
            NT::Statement,
            {MakeTestGroup(NT::VerbPhrase, {MakeTestGroup(NT::VerbBar, {verbWord}), object})});
        tree = MakeTestTree("A");
        tree.AppendChild(clause);
    }
    // Runs `body` as a kind-10 procedure over the tree; the printed text.
    std::string RunBody(const std::string& body) {
        Add("procedure 10 main\n" + body + "\n  Return\n");
        handle.Create(0, english.lexicon, spanish.lexicon, &record, &cache, nullptr);
        handle->SetRuleTracer(tracer);
        platform::DebugSinkCapture output;
        EXPECT_TRUE(handle->BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
        EXPECT_EQ(handle->Resume(0), kRunEnded);
        EXPECT_EQ(handle->GetStatus(), 0) << body;
        return output.Text();
    }

    RecordingLexicon english{1000, 1001, " oneself"};
    RecordingLexicon spanish{1001, 1000};
    CTreeNode verbWord;
    CTreeNode clause;
    MTBase::CReferentStack* tracer = nullptr;
};

TEST_F(RuleFrameActionsTest, MatchVerb) {
    struct Case {
        const char* body;
        const char* printed;
    };
    for (const Case& c : {
             Case{"  InitFrame\n  MatchVerb \"look\"\n  print\n", "1"},
             Case{"  InitFrame\n  MatchVerb \"see\"\n  print\n", "0"},
             // A finished clause is not matched again.
             Case{"  InitFrame\n  FinishFrameRule\n  InitFrame\n  MatchVerb \"look\"\n  print\n",
                  "0"},
             // Without a frame (the walker is not on a clause).
             Case{"  DescendInto\n  InitFrame\n  MatchVerb \"look\"\n  print\n", "0"},
             // The reflexive marker stripped: the verb must be reflexive.
             Case{"  InitFrame\n  MatchVerb \"look oneself\"\n  print\n", "0"},
         }) {
        EXPECT_EQ(RunBody(c.body), c.printed) << c.body;
    }
    TestRep(verbWord).attrs[MTBase::kAttrQueryAttrBit] = CVarDyn::ConstructInt(7);
    EXPECT_EQ(RunBody("  InitFrame\n  MatchVerb \"look oneself\"\n  print\n"), "1");
    // PreventLexical on the verb refuses it.
    TestRep(verbWord).attrs[MTBase::RuleAttr::PreventLexical] = CVarDyn::ConstructInt(RV::True);
    EXPECT_EQ(RunBody("  InitFrame\n  MatchVerb \"look\"\n  print\n"), "0");
}

TEST_F(RuleFrameActionsTest, ValuesTakenWithAndWithoutAFrame) {
    struct Case {
        const char* body;
        const char* printed;
    };
    const std::string push = "  PushConstant \"a\"\n  PushConstant \"b\"\n  PushConstant \"c\"\n";
    for (const Case& c : {
             // Without a frame Make and MakeAdverb pop their value, AddObj
             // drops its two.
             Case{"  Make 1051\n  MakeAdverb \"x\"\n  print\n", "a"},
             Case{"  AddObj 1051\n  print\n", "a"},
             // The frame's tests push false without a frame.
             Case{"  Obj 1051\n  print\n  Adv \"x\"\n  print\n  Particle \"x\"\n  print\n"
                  "  print\n  print\n  print\n",
                  "000cba"},
         }) {
        EXPECT_EQ(RunBody(push + c.body), c.printed) << c.body;
    }
    // Repeated AddObj without a frame never overflows the five values.
    std::string many;
    for (int i = 0; i < 4; ++i) many += push + "  AddObj 1051\n  AddObj 1051\n";
    EXPECT_EQ(RunBody(many), "");
}

TEST_F(RuleFrameActionsTest, ObjectsAndTheVerb) {
    // Obj puts the walker on the object; GotoVerb on the verb's word.
    EXPECT_EQ(RunBody("  InitFrame\n  Obj 1051\n  print\n  PushSynthAttr . - 0\n  print\n"
                      "  GotoVerb\n  PushSynthAttr . - 0\n  print\n"),
              "1itlook");
    // Make with a preposition turns the object into a prepositional one.
    RunBody("  InitFrame\n  PushConstant 1051\n  Make \"a\"\n");
    const CTreeNode object = clause.GetFirstChild().GetLastChild();
    EXPECT_EQ(object.GetFirstChild().GetNodeType(), NT::PrepositionPhrase);
    // Groups without a label of their own show their head's.
    EXPECT_EQ(TestTreeShape(object), "a(a(a),it(it))");
}

TEST_F(RuleFrameActionsTest, ARuleCannotMakeTheVerbBarItsOwnPrimary) {
    // The bar taken into a register and set as its own primary reference:
    // refused, so GotoVerb still reaches the verb's word.
    EXPECT_EQ(RunBody("  DescendInto\n  DescendInto\n  SetNodeRack . 0\n  SetPrimaryRef 0\n"
                      "  AscendToParent\n  AscendToParent\n  InitFrame\n  GotoVerb\n"
                      "  PushSynthAttr . - 0\n  print\n"),
              "look");
}

TEST_F(RuleFrameActionsTest, LoopingPrimaryReferencesStopTheRunAsDamagedCode) {
    // References that loop, as no rule can make them: the bar's primary is
    // the bar, and so is the primary of the adverb after it.
    CTreeNode bar = clause.GetFirstChild().GetFirstChild();
    CTreeNode adverb = MakeTestGroup(NT::AdverbPhrase, {MakeTestNode(NT::WordNode, "x")});
    adverb.SetAttrValue(MTBase::CNodeAddress(), MTBase::RuleAttr::Word,
                        CVarDyn::ConstructStr("now"));
    bar.InsertAfter(MakeTestGroup(NT::AdverbGroup, {adverb}));
    for (const CTreeNode& looping : {bar, adverb}) {
        static_cast<CGroupNode*>(looping.GetRep())->refs[0] = looping;
    }
    for (const char* body : {"  InitFrame\n  GotoVerb\n",
                             "  InitFrame\n  PushConstant \"now\"\n  MakeAdverb \"soon\"\n"}) {
        Add(std::string("procedure 10 main\n") + body + "  Return\n");
        EXPECT_TRUE(platform::testing::FinishesInChild(60, [&] {
            return Run("main") == kRunEnded && handle->GetStatus() == kRuleExecBadCode;
        })) << body;
    }
    for (const CTreeNode& looping : {bar, adverb}) {
        static_cast<CGroupNode*>(looping.GetRep())->refs[0].Release();
    }
}

TEST_F(RuleFrameActionsTest, ChangeVerbIsTraced) {
    MTBase::CReferentStack stack;
    tracer = &stack;
    RunBody("  ChangeVerb \"see\"\n  InitFrame\n  BeginRule 4\n  ChangeVerb \"see\"\n");
    ASSERT_NE(stack.GetTop(), nullptr);
    ASSERT_EQ(stack.GetTop()->entries.GetSize(), 1u);  // not without a frame
    const MTBase::CReferentEntry& entry = stack.GetTop()->entries.GetAt(0);
    EXPECT_STREQ(entry.ruleSet.GetText(), "main");
    EXPECT_EQ(entry.rule, 4);
    EXPECT_STREQ(entry.nodeLabel.GetText(), "look");
}

TEST_F(RuleFrameActionsTest, FinishFrameRuleCommitsAndEndsTheFrame) {
    // With a verb frame the clause is finished and the frame gone.
    RunBody("  InitFrame\n  FinishFrameRule\n  Obj 1051\n  print\n");
    ASSERT_EQ(handle->GetFinishedVerbs().GetSize(), 1u);
    EXPECT_TRUE(handle->GetFinishedVerbs().GetAt(0).node.IsSame(clause));
    EXPECT_EQ(handle->GetCurrentFrame()->verbFrame, nullptr);
    // Without a frame it only commits: the rule's lists are emptied.
    RunBody("  AddPunctuation 1\n  FinishFrameRule\n");
    EXPECT_EQ(handle->GetCurrentFrame()->createdNodes.GetSize(), 0u);
    EXPECT_EQ(handle->GetFinishedVerbs().GetSize(), 0u);
}

}  // namespace
