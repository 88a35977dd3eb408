// The debug run's status texts and node queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "mt/engine/rules/testing/test_rules_object.h"

namespace {

using MTBase::CVarDyn;

std::string Text(const MTBase::CStrDyn& text) {
    return text.GetText();
}

class RuleTraceTest : public RuleRunFixture {
  protected:
    // The budget is set through a free function and outlives the executor, so a test that lowers
    // it must not leave the low value to the tests that follow.
    ~RuleTraceTest() override { SetRuleOperationBudget(5000000); }

    // A debug run of `main`, begun and not yet resumed.
    CRuleExecutor& Begin() {
        // The executor made with mode 2 waits after BeginProcedure, so a test can look at the
        // state before the first instruction and then step with Resume.
        CRuleExecutor& executor = Make(2);
        EXPECT_TRUE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
        return executor;
    }

    // The node a path from the run root reaches.
    CTreeNode At(const MTBase::CNodePath& path) const { return tree.GetNodeAt(path); }
};

TEST_F(RuleTraceTest, AtStartFinishedAndError) {
    EXPECT_EQ(Text(Make().FormatTrace()), "At Start");
    // An empty procedure name is refused. The trace state stays at 0, so the text is still "At
    // Start" in spite of the refused status.
    EXPECT_FALSE(handle->BeginProcedure(MTBase::CTokenCursorList(), &db, "", tree, 0));
    EXPECT_EQ(handle->GetStatus(), kRuleExecRefused);
    EXPECT_EQ(Text(handle.FormatTrace()), "At Start");

    Add("procedure 10 main\n  Return\n");
    EXPECT_EQ(Run("main"), kRunEnded);
    EXPECT_EQ(Text(handle.FormatTrace()), "Finished");

    // A compiled-rules run stays running (trace state 1) without frames:
    // "Error" after a clean run, "Finished" once the budget ran out.
    CTestRulesObject rules;
    rules.program = [](CRulesContextBase& c) { c.BeginRule(0); };
    ASSERT_TRUE(Make().RunCompiledRules(MTBase::CTokenCursorList(), &rules, tree));
    EXPECT_EQ(handle->GetTraceState(), 1);
    EXPECT_EQ(Text(handle.FormatTrace()), "Error");
    // With a budget of 1 the two BeginRule calls below run it out. RunCompiledRules still returns
    // true, so only the status tells that the run was cut short.
    SetRuleOperationBudget(1);
    rules.program = [](CRulesContextBase& c) {
        c.BeginRule(0);
        c.BeginRule(1);
    };
    ASSERT_TRUE(Make().RunCompiledRules(MTBase::CTokenCursorList(), &rules, tree));
    EXPECT_EQ(handle->GetStatus(), kRuleExecBudget);
    EXPECT_EQ(Text(handle.FormatTrace()), "Finished");
}

TEST_F(RuleTraceTest, ASteppedRunShowsRuleStackAndNextInstruction) {
    // The walker of a kind-10 procedure starts on the root's last child, here B, so attribute 7
    // with the value 1 makes the rule's HasAttr test true and its produce part runs.
    TestRep(FindTestNode(tree, "B")).attrs[7] = CVarDyn::ConstructInt(1);
    // Two constants are pushed before the first print so that one step has two values on the
    // stack, which is what brings out the "Stack:" part.
    Add(R"(
procedure 10 main
rule 3
  HasAttr . - 7 1 0
produce
  PushConstant 2
  PushConstant "s"
  print
  print
  PushConstant 0
  print
end
  Return
)");
    CRuleExecutor& executor = Begin();
    // Each text is taken after a step and so names the instruction still to come. The state before
    // the first step is not recorded, and the Resume that ends the run adds no text.
    std::vector<std::string> texts;
    while (executor.Resume(1) == kRunPaused) texts.push_back(Text(executor.FormatTrace()));
    // The loop stops on whatever is not a pause, so the status has to show that the run ended
    // normally.
    EXPECT_EQ(executor.GetStatus(), 0);
    const std::string rule = "Ruleset: main        Rule #3";
    // A truth shows " (True)" or " (False)"; the integer 2 and a text
    // show no suffix.
    const std::vector<std::string> expected = {
        rule + "\n1.HasAttr(,1,)",
        rule + "\nJumpIfFalse      1 (True)",
        rule + "\nPushRuleAllowed(3)",
        rule + "\nJumpIfFalse      1 (True)",
        rule + "\nJump",
        rule + "\nPushConstant(2)",
        rule + "\nPushConstant(s)      2",
        rule + "          Stack: s\nUnknown      2",
        rule + "\nUnknown      2",
        rule + "\nPushConstant(0(None))",
        rule + "\nUnknown      0 (False)",
        rule + "\nRuleSucceed",
        rule + "\nReturn",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(Text(executor.FormatTrace()), "Finished");
}

TEST_F(RuleTraceTest, OperandNodeOfTheNextInstruction) {
    // The references cover a node below the first level (1.2 is A2), one on it (1 is A) and a push
    // instruction's operand (2 is B). PushConstant has no node operand.
    Add(R"(
procedure 12 main
  ChildCount 1.2 0
  ChildCount 1 0
  PushSynthAttr 2 - 0
  PushConstant 1
  Return
)");
    // The walker of a kind-12 procedure starts on the first child here, where kind 10 starts on
    // the last.
    CRuleExecutor& executor = Begin();  // on A
    EXPECT_EQ(Text(handle.GetCurrentRuleset()), "main");
    EXPECT_TRUE(handle.GetRunRoot().IsSame(tree));
    EXPECT_TRUE(At(handle.DescribeCurrentNode()).IsSame(FindTestNode(tree, "A")));
    const char* const expected[] = {"A2", "A", "B", nullptr};
    for (const char* name : expected) {
        // The path is read before the step because it describes the next instruction. Four steps
        // use up the four expected entries and leave only Return.
        const MTBase::CNodePath path = handle.DescribeOperandNode();
        if (name == nullptr) {
            EXPECT_EQ(path.GetStepCount(), 0u);
        } else {
            EXPECT_TRUE(At(path).IsSame(FindTestNode(tree, name))) << name;
        }
        EXPECT_EQ(executor.Resume(1), kRunPaused);
    }
    // Resume(0) runs on to the end without pausing. After that there is no next instruction, so
    // the path is empty.
    EXPECT_EQ(executor.Resume(0), kRunEnded);
    EXPECT_EQ(handle.DescribeOperandNode().GetStepCount(), 0u);
}

TEST_F(RuleTraceTest, AHandleWithoutExecutorAnswersEmpty) {
    CRuleExecutorHandle none;
    // This write goes to the shared stand-by string, which the next call clears; the write through
    // a handle with an executor further down is kept.
    none.GetBreakpointName() = "main";
    EXPECT_EQ(Text(none.GetBreakpointName()), "");
    EXPECT_EQ(Text(none.FormatTrace()), "");
    EXPECT_EQ(Text(none.GetCurrentRuleset()), "");
    EXPECT_TRUE(none.GetRunRoot().IsEmpty());
    EXPECT_EQ(none.DescribeCurrentNode().GetStepCount(), 0u);
    EXPECT_EQ(none.DescribeOperandNode().GetStepCount(), 0u);

    Make(2);
    handle.GetBreakpointName() = "sub";
    EXPECT_EQ(Text(handle.GetBreakpointName()), "sub");
}

}  // namespace
