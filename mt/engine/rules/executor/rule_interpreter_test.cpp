#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "platform/debug_sink.h"
#include "platform/testing/finishes_in_child.h"

namespace {

using MTBase::testing::TraceCapture;

class RuleInterpreterTest : public RuleRunFixture {
  protected:
    ~RuleInterpreterTest() override { SetRuleOperationBudget(5000000); }

    std::string Visits() const {
        std::string joined;
        for (const std::string& name : TestNodeVisits()) joined += name + " ";
        return joined;
    }

    CRuleFrame* Current() const { return handle->GetCurrentFrame(); }
};

// One rule whose test never holds: every pass asks the node once.
std::string Walker(int kind) {
    return "procedure " + std::to_string(kind) +
           " main\nrule 1\n  HasAttr . - 90 1 0\nproduce\nend\n  Return\n";
}

TEST_F(RuleInterpreterTest, PassOrderByTraversalKind) {
    struct Case {
        int kind;
        const char* visits;
    };
    for (const Case& c :
         {Case{12, "A A1 A2 B B1 "}, Case{14, "A B "}, Case{13, "B A "}, Case{18, "B1 B A2 A1 A "},
          Case{10, "B "}, Case{17, "B "}, Case{15, "A A1 A2 B B1 "}, Case{16, "B A "}}) {
        Add(Walker(c.kind));
        TestNodeVisits().clear();
        EXPECT_EQ(Run("main"), kRunEnded) << c.kind;
        EXPECT_EQ(handle->GetStatus(), 0) << c.kind;
        EXPECT_EQ(Visits(), c.visits) << c.kind;
    }
}

// A traversal ends on a tree that is or becomes empty: the root itself is
// never a pass's node, and the run ends cleanly long before the budget.
TEST_F(RuleInterpreterTest, TraversalsEndOnAnEmptyTree) {
    const char* const deleting =
        "procedure KIND main\nrule 1\n  HasAttr . - 7 1 0\nproduce\n  Delete\nend\n  Return\n";
    for (int kind : {10, 12, 13, 14, 15, 16, 17, 18}) {
        for (bool emptied : {false, true}) {
            std::string text = emptied ? deleting : Walker(kind);
            if (emptied) text.replace(text.find("KIND"), 4, std::to_string(kind));
            Add(text);
            tree = MakeTestTree(emptied ? "A" : "");
            if (emptied) TestRep(tree.GetFirstChild()).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
            TestNodeVisits().clear();
            EXPECT_TRUE(platform::testing::FinishesInChild(
                60,
                [&] {
                    const bool ended = Run("main") == kRunEnded && handle->GetStatus() == 0;
                    return ended && tree.GetChildCount() == 0 && OnlyAAsked(Visits(), emptied);
                }))
                << kind << (emptied ? " emptied" : " empty");
        }
    }
}

// Rules 1-5; only rule 4's test can hold (attribute 7 = 1), and its
// production prints "r4" and clears the attribute.
const char* const kFiveRules = R"(
procedure KIND main
rule 1
  HasAttr . - 90 1 0
produce
end
rule 2
  HasAttr . - 91 1 0
produce
end
rule 3
  HasAttr . - 92 1 0
produce
end
rule 4
  HasAttr . - 7 1 0
produce
  PushConstant "r4"
  print
  ExcludeAttr - 7 - 0
end
rule 5
  HasAttr . - 93 1 0
produce
end
  Return
)";

TEST_F(RuleInterpreterTest, RetriesAfterASuccessfulRule) {
    struct Case {
        const char* kind;
        const char* node;
        const char* visits;
    };
    // 12: the pass starts again at A with only rule 5 allowed: rule 4's
    // test holds no more, and PushRuleAllowed would refuse it anyway.
    // 13: every rule is tried again at B.
    for (const Case& c :
         {Case{"12", "A",
               "A A A A A A A A A A1 A1 A1 A1 A1 A2 A2 A2 A2 A2 B B B B B B1 B1 B1 B1 B1 "},
          Case{"13", "B", "B B B B B B B B B A A A A A "}}) {
        tree = MakeTestTree("A(A1,A2),B(B1)");
        TestRep(FindTestNode(tree, c.node)).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
        std::string text = kFiveRules;
        text.replace(text.find("KIND"), 4, c.kind);
        Add(text);
        TestNodeVisits().clear();
        EXPECT_EQ(RunClean("main"), "r4") << c.kind;
        EXPECT_EQ(Visits(), c.visits) << c.kind;
    }
}

// Rules whose tests ask the same question of the same node: within a pass
// the node is asked once, until a production has run; after it the same
// test asks again (rule 4 must not take rule 3's answer, which the
// production made stale).
TEST_F(RuleInterpreterTest, ASameTestAsksTheNodeAgainOnlyAfterAProduction) {
    TestRep(FindTestNode(tree, "B")).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
    Add(R"(
procedure 10 main
rule 1
  HasAttr . - 90 1 0
produce
end
rule 2
  HasAttr . - 90 1 0
produce
end
rule 3
  HasAttr . - 7 1 0
produce
  PushConstant "r3"
  print
  ExcludeAttr - 7 - 0
end
rule 4
  HasAttr . - 7 1 0
produce
  PushConstant "r4"
  print
end
rule 5
  HasAttr . - 90 1 0
produce
end
  Return
)");
    EXPECT_EQ(RunClean("main"), "r3");
    EXPECT_EQ(Visits(), "B B B B ");
}

TEST_F(RuleInterpreterTest, PushRuleAllowedRefusesRulesBeforeTheFirstAllowed) {
    // Rule 4 succeeds and leaves attribute 7 set: the restarted pass
    // evaluates its pattern again, but its production does not run twice.
    TestRep(FindTestNode(tree, "A")).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
    Add("procedure 14 main\nrule 4\n  HasAttr . - 7 1 0\nproduce\n  PushConstant \"r4\"\n  print\n"
        "end\n  Return\n");
    EXPECT_EQ(RunClean("main"), "r4");
    EXPECT_EQ(Visits(), "A A B ");
}

TEST_F(RuleInterpreterTest, CallRunsTheCalleeAndContinues) {
    Add("procedure 10 sub\n  PushConstant \"sub \"\n  print\n  Return\n");
    Add("procedure 10 main\n  Call \"sub\"\n  PushConstant \"main\"\n  print\n  Return\n");
    EXPECT_EQ(RunClean("main"), "sub main");
}

TEST_F(RuleInterpreterTest, CallOfAMissingProcedureStopsWith5001) {
    TraceCapture trace;
    Add("procedure 10 main\n  Call \"absent\"\n  Return\n");
    EXPECT_EQ(Run("main"), kRunEnded);
    EXPECT_EQ(handle->GetStatus(), 5001);
    EXPECT_EQ(TraceCapture::Messages().back(), "Ruleset not found: absent");
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->name.Equals("main"));
}

TEST_F(RuleInterpreterTest, ReduceSetCallerLendsItsPosition) {
    // The callee (kind 10, which alone would start at B) works where the
    // kind-16 caller stands, once per caller pass.
    Add("procedure 10 sub\n  PushSynthAttr . - 0\n  print\n  Return\n");
    Add("procedure 16 main\n  Call \"sub\"\n  Return\n");
    EXPECT_EQ(RunClean("main"), "BA");
}

TEST_F(RuleInterpreterTest, ReductionInACalledProcedureRestartsTheCallersPass) {
    // The kind-13 callee works at B for the kind-16 caller; its success
    // ends it and the caller's pass starts again at B, where the callee
    // now fails and simply returns; then the caller moves on to A.
    TestRep(FindTestNode(tree, "B")).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
    Add("procedure 13 sub\nrule 1\n  HasAttr . - 7 1 0\nproduce\n  PushSynthAttr . - 0\n"
        "  print\n  ExcludeAttr - 7 - 0\nend\n  Return\n");
    Add("procedure 16 main\n  Call \"sub\"\n  Return\n");
    EXPECT_EQ(RunClean("main"), "B");
    EXPECT_EQ(Visits(), "B B A ");
}

TEST_F(RuleInterpreterTest, OpcodesNotCarriedOutStopWith5) {
    for (const char* op : {"@26", "@57 . 1"}) {
        Add(std::string("procedure 10 main\n  ") + op + "\n  Return\n");
        EXPECT_EQ(Run("main"), kRunEnded) << op;
        EXPECT_EQ(handle->GetStatus(), 5) << op;
    }
}

TEST_F(RuleInterpreterTest, StepModeCarriesOutOneInstructionPerCall) {
    Add("procedure 10 main\n  PushConstant \"x\"\n  print\n  Return\n");
    CRuleExecutor& executor = Make(2);
    ASSERT_TRUE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    platform::DebugSinkCapture output;
    EXPECT_EQ(executor.Resume(1), kRunPaused);
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(executor.Resume(1), kRunPaused);
    EXPECT_EQ(output.Text(), "x");
    EXPECT_EQ(executor.Resume(1), kRunEnded);
    EXPECT_EQ(executor.GetStatus(), 0);
}

TEST_F(RuleInterpreterTest, OneRuleFlagStopsAfterTheFirstSuccess) {
    TestRep(FindTestNode(tree, "A1")).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
    Add("procedure 12 main\nrule 1\n  HasAttr . - 7 1 0\nproduce\nend\n  Return\n");
    EXPECT_EQ(Run("main", 1), kRunOneRule);
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->pattern.GetCurrentNode().IsSame(FindTestNode(tree, "A1")));
    EXPECT_EQ(handle->GetTraceState(), 2);
}

TEST_F(RuleInterpreterTest, BreakpointsPauseADebugRun) {
    Add("procedure 10 sub\n  PushConstant \"sub\"\n  print\n  Return\n");
    Add("procedure 10 main\n  Call \"sub\"\n  Return\n");
    CRuleExecutor& executor = Make(2);
    executor.SetBreakpoint("sub");
    ASSERT_TRUE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    platform::DebugSinkCapture output;
    EXPECT_EQ(executor.Resume(0), kRunPaused);
    EXPECT_TRUE(executor.GetCurrentFrame()->name.Equals("sub"));
    EXPECT_EQ(output.Text(), "");
}

TEST_F(RuleInterpreterTest, FirebreakPausesAtAnAllowedRule) {
    MTBase::CCommandLineWordmate line;
    line.SetSwitchValue(MTBase::kSwitchFirebreak, "T");
    MTBase::CPhysical physical("", &line);
    source = MTBase::CLexicon(&physical, 99, 98, nullptr);
    TestRep(FindTestNode(tree, "B")).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
    Add("procedure 10 main\nrule 1\n  HasAttr . - 7 1 0\nproduce\n  PushConstant \"p\"\n  print\n"
        "end\n  Return\n");
    CRuleExecutor& executor = Make(2);
    ASSERT_TRUE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    platform::DebugSinkCapture output;
    EXPECT_EQ(executor.Resume(0), kRunPaused);
    EXPECT_EQ(output.Text(), "");
    EXPECT_EQ(executor.Resume(0), kRunEnded);
    EXPECT_EQ(output.Text(), "p");
}

TEST_F(RuleInterpreterTest, BudgetStopsAfterExactlyThatManyInstructions) {
    TraceCapture trace;
    Add("procedure 10 main\ntop:\n  PushConstant \"x\"\n  print\n  Jump top\n");
    struct Case {
        int budget;
        const char* printed;
    };
    for (const Case& c : {Case{7, "xx"}, Case{8, "xxx"}}) {
        SetRuleOperationBudget(c.budget);
        platform::DebugSinkCapture output;
        EXPECT_EQ(Run("main"), kRunEnded);
        EXPECT_EQ(handle->GetStatus(), 500);
        EXPECT_EQ(output.Text(), c.printed) << c.budget;
    }
    EXPECT_EQ(TraceCapture::Messages().back(), "Engine could not finish translation of sentence");
    SetRuleOperationBudget(0);  // ignored
    EXPECT_EQ(GetRuleOperationBudget(), 8);
}

// A rule whose alternatives open with the tests `first`, `second` and
// `third`, each then asking for attribute 7, and a fourth asking for
// attribute 7 alone; its production prints "r" and clears attribute 7.
std::string FourAlternatives(const char* first, const char* second, const char* third) {
    std::string text = "procedure 12 main\nrule 1\n";
    for (const char* test : {first, second, third}) {
        text += std::string("  ") + test + "\n  HasAttr . - 7 1 0\nor\n";
    }
    return text +
           "  HasAttr . - 7 1 0\nproduce\n  PushConstant \"r\"\n  print\n"
           "  ExcludeAttr - 7 - 0\nend\n  Return\n";
}

// Once the test that opens an alternative has failed, the alternatives
// after it that open with the same instruction are passed over, yet
// counted as carried out: the run is the same, to the instruction, as
// with tests that differ and fail alike.
TEST_F(RuleInterpreterTest, AlternativesOpeningWithAFailedTestArePassedOver) {
    const std::string same =
        FourAlternatives("HasAttr . - 90 1 0", "HasAttr . - 90 1 0", "HasAttr . - 90 1 0");
    const std::string differing =
        FourAlternatives("HasAttr . - 90 1 0", "HasAttr . - 91 1 0", "HasAttr . - 92 1 0");

    const MTBase::AssembledProcedure assembled = MTBase::AssembleRuleProcedure(same);
    ASSERT_EQ(assembled.error, "");
    const uint32_t firstTest = 3;  // after BeginRule
    const MTBase::CProcedureImage::JumpPast past = assembled.image->FalseJumpPast(firstTest);
    EXPECT_EQ(past.tests, 2u);
    // The fourth alternative's test, the one for attribute 7 alone.
    const MTBase::RuleInstruction* landed = assembled.image->InstructionAt(past.to);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->operands[2].value, 7);
    const MTBase::RuleInstruction* after = assembled.image->InstructionAt(landed->next);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(assembled.image->InstructionAt(after->next)->opcode, 211);  // PushRuleAllowed
    const MTBase::AssembledProcedure other = MTBase::AssembleRuleProcedure(differing);
    EXPECT_EQ(other.image->FalseJumpPast(firstTest).tests, 0u);

    for (int budget = 1; budget <= 150; ++budget) {
        std::string printed[2];
        int32_t status[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            Add(k == 0 ? same : differing);
            tree = MakeTestTree("A(A1,A2),B(B1)");
            TestRep(tree.GetFirstChild()).attrs[7] = MTBase::CVarDyn::ConstructInt(1);
            SetRuleOperationBudget(budget);
            platform::DebugSinkCapture output;
            Run("main");
            status[k] = handle->GetStatus();
            printed[k] = output.Text();
        }
        EXPECT_EQ(status[0], status[1]) << budget;
        EXPECT_EQ(printed[0], printed[1]) << budget;
        if (budget == 150) {
            EXPECT_EQ(status[0], 0);
            EXPECT_EQ(printed[0], "r");
        }
    }
}

// Blocks of alternatives end in jumps that lead on to the next block, whose
// first test can be the one that just failed. A chain of jumps is taken in
// one step and a failed test's jump is followed through such a chain to the
// same test, yet every instruction passed over counts as carried out: the
// budget stops the run where it stops the run of the same program with
// each jump and repeated test in place.
TEST_F(RuleInterpreterTest, JumpChainsArePassedOverYetCounted) {
    const std::string text =
        "procedure 10 main\n"
        "  HasAttr . - 90 1 0\n  JumpIfFalse a\n  Return\n"
        "a:\n  Jump b\nb:\n  Jump c\n"
        "c:\n  HasAttr . - 90 1 0\n  JumpIfFalse d\n  Return\n"
        "d:\n  Jump e\ne:\n  PushConstant \"x\"\n  print\n  Return\n";
    const MTBase::AssembledProcedure assembled = MTBase::AssembleRuleProcedure(text);
    ASSERT_EQ(assembled.error, "");
    const MTBase::CProcedureImage::JumpPast past = assembled.image->FalseJumpPast(0);
    EXPECT_EQ(past.tests, 1u);
    EXPECT_EQ(past.jumps, 3u);
    EXPECT_EQ(assembled.image->InstructionAt(past.to)->opcode, 185);  // PushConstant

    // In order: test, JumpIfFalse, 2 jumps, test, JumpIfFalse, jump (7),
    // PushConstant (8), print (9), Return (10).
    struct Case {
        int budget;
        const char* printed;
        int32_t status;
    };
    for (const Case& c : {Case{2, "", 500}, Case{5, "", 500}, Case{7, "", 500}, Case{8, "", 500},
                          Case{9, "x", 500}, Case{10, "x", 0}}) {
        Add(text);
        SetRuleOperationBudget(c.budget);
        platform::DebugSinkCapture output;
        EXPECT_EQ(Run("main"), kRunEnded) << c.budget;
        EXPECT_EQ(handle->GetStatus(), c.status) << c.budget;
        EXPECT_EQ(output.Text(), c.printed) << c.budget;
    }
}

TEST_F(RuleInterpreterTest, BudgetStopFreesTheFramesItCalled) {
    Add("procedure 10 loop\ntop:\n  Jump top\n");
    Add("procedure 10 middle\n  Call \"loop\"\n  Return\n");
    Add("procedure 10 main\n  Call \"middle\"\n  Return\n");
    SetRuleOperationBudget(50);
    EXPECT_EQ(Run("main"), kRunEnded);
    EXPECT_EQ(handle->GetStatus(), 500);
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(Current()->name.Equals("main"));
    EXPECT_EQ(Current()->caller, nullptr);
}

TEST_F(RuleInterpreterTest, BudgetStopAfterAPausedInnerFrameEndedKeepsTheOutermost) {
    // Paused inside "sub", resumed in run mode: "sub" ends and the loop in
    // "main" meets the budget; the unwinding must not pass the outermost.
    Add("procedure 10 sub\n  Return\n");
    Add("procedure 10 main\n  Call \"sub\"\ntop:\n  Jump top\n");
    CRuleExecutor& executor = Make(2);
    executor.SetBreakpoint("sub");
    ASSERT_TRUE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    ASSERT_EQ(executor.Resume(0), kRunPaused);
    SetRuleOperationBudget(20);
    EXPECT_EQ(executor.Resume(0), kRunEnded);
    EXPECT_EQ(executor.GetStatus(), 500);
    EXPECT_TRUE(executor.GetCurrentFrame()->name.Equals("main"));
}

TEST_F(RuleInterpreterTest, DamagedCodeStopsWith5) {
    struct Case {
        const char* what;
        const char* code;
    };
    for (const Case& c : {
             Case{"cut operand", "  bytes 185 1"},
             Case{"jump past the end", "  bytes 189 0x10 0x27"},
             Case{"register 40", "  PushProdSynth 40 - 1\n  Return"},
             Case{"register 40 in SetNodeRefAttr", "  SetNodeRefAttr 40 - 1\n  Return"},
             Case{"60 steps", "  bytes 176 60 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"},
             Case{"six pushes",
                  "  PushConstant 1\n  PushConstant 1\n  PushConstant 1\n"
                  "  PushConstant 1\n  PushConstant 1\n  PushConstant 1\n  Return"},
             Case{"pop on empty", "  JumpIfFalse end\nend:\n  Return"},
             Case{"print on empty", "  print\n  Return"},
             Case{"set on empty", "  SetSynthAttr - 1\n  Return"},
             Case{"compare one value", "  PushConstant 1\n  CompareEqual\n  Return"},
             Case{"rule allowed on a full stack",
                  "  PushConstant 1\n  PushConstant 1\n  PushConstant 1\n  PushConstant 1\n"
                  "  PushConstant 1\n  PushRuleAllowed 1\n  Return"},
             Case{"no final Return", "  PushConstant 1"},
         }) {
        TraceCapture trace;
        Add(std::string("procedure 10 main\n") + c.code + "\n");
        EXPECT_EQ(Run("main"), kRunEnded) << c.what;
        EXPECT_EQ(handle->GetStatus(), 5) << c.what;
        ASSERT_FALSE(TraceCapture::Messages().empty()) << c.what;
        EXPECT_EQ(TraceCapture::Messages().back().rfind("Damaged rule code in main at ", 0), 0u)
            << c.what;
    }
}

}  // namespace
