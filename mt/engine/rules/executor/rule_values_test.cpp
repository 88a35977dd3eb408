/*
 * Runs short rule procedures written as text and checks what they print, so values are seen the
 * way a running rule sees them. The fixture builds a small tree, wraps a code fragment in a
 * procedure that prints the value left behind and returns, and hands back the captured text. A
 * table covers tests, pushes and attribute actions; separate cases cover a global write, a
 * constant index past the table and the test counter.
 */
#include <gtest/gtest.h>

#include <string>

#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "platform/debug_sink.h"

namespace {

using MTBase::CVarDyn;
using MTBase::testing::TraceCapture;

class RuleValuesTest : public RuleRunFixture {
  protected:
    // A procedure of kind 10 (its pass works at B) running `code` and
    // printing the value it leaves; the printed text.
    std::string RunPrinting(const std::string& code) {
        // Each call builds a fresh tree, so that what one case's actions change cannot reach the
        // next case.
        tree = MakeTestTree("A(A1,A2),B(B1)");
        CTestNodeRep& b = TestRep(FindTestNode(tree, "B"));
        b.attrs[7] = CVarDyn::ConstructInt(1);
        b.attrs[8] = CVarDyn::ConstructStr("x");
        tree.SetRootValue(5, CVarDyn::ConstructInt(3));
        Add("procedure 10 main\n" + code + "\n  print\n  Return\n");
        platform::DebugSinkCapture output;
        EXPECT_EQ(Run("main"), kRunEnded) << code;
        EXPECT_EQ(handle->GetStatus(), 0) << code;
        return output.Text();
    }
};

// A negated test is not the plain opposite of its partner: on the missing node 3 both HasAttr and
// NotHasAttr answer 0. ChildCount treats that node as having no children, so count 0 answers 1 and
// count 1 answers 0. Attribute pushes from it give empty text.
TEST_F(RuleValuesTest, TestsValuesAndAttributeActions) {
    struct Case {
        const char* code;
        const char* printed;
    };
    // "3" as a node reference is B's third sibling counting B: no node.
    const Case cases[] = {
        {"HasAttr . - 7 1 0", "1"},
        {"HasAttr . - 7 2 0", "0"},
        {"HasAttr 3 - 7 1 0", "0"},
        {"NotHasAttr . - 7 2 0", "1"},
        {"NotHasAttr 3 - 7 2 0", "0"},
        {"IsAttr . - 7 1 0", "1"},
        {"NotIsAttr . - 7 1 0", "0"},
        {"NotIsAttr 3 - 7 2 0", "0"},
        {"HasAttr 1.1 - 0 \"B1\" 0", "1"},  // B's first child
        {"GroupNode . - 100", "1"},
        {"GroupNode . child(100) 100", "1"},
        {"GroupNode . child(55) 100", "0"},
        {"NotGroupNode . - 101", "1"},
        {"NotGroupNode 3 - 101", "0"},
        {"PunctNode . - 0", "1"},
        {"NotPunctNode . - 0", "0"},
        {"NotPunctNode 3 - 1", "0"},
        {"ChildCount . 1", "1"},
        {"ChildCount 3 0", "1"},
        {"ChildCount 3 1", "0"},
        {"GlobalEqual 5 3", "1"},
        {"GlobalEqual 5 \"3\"", "0"},
        {"NotGlobalEqual 5 3", "0"},
        {"AgreesWith . . 1 0", "0"},
        {"NotAgreesWith . . 1 0", "1"},
        {"IsParticleOf . .", "0"},
        {"NotIsParticleOf . .", "1"},
        {"IsParticleOfAs . . 2", "0"},
        {"NotIsParticleOfAs . . 2", "1"},
        {"@30 .", "1"},
        {"@30 3", "0"},
        {"PushConstant 1\n  PushConstant \"1\"\n  CompareEqual", "0"},
        {"PushConstant 1\n  PushConstant 1\n  CompareEqual", "1"},
        {"PushConstant 1\n  PushConstant 1\n  CompareNotEqual", "0"},
        {"PushCValue \"t\"", "t"},
        {"PushGlobal 5", "3"},
        {"PushSynthAttr . - 8", "x"},
        {"PushSynthAttr 3 - 8", ""},
        {"PushStringAttr . - 7 \"n=\"", "n=1"},
        {"PushStringAttr 3 - 7 \"n=\"", ""},
        {"PushProdSynth 0 - 7", ""},
        {"PushConstant 5\n  SetSynthAttr - 9\n  PushSynthAttr . - 9", "5"},
        {"PushConstant \"k\"\n  SetGlobal 5", "k"},
        {"SetAttr - 9 4 0\n  PushSynthAttr . - 9", "4"},
        {"ExcludeAttr - 7 - 0\n  PushSynthAttr . - 7", ""},
        {"SubtractAttr - 7 - 0\n  PushSynthAttr . - 7", ""},
        {"GuessAttr - 9 4 0 3\n  PushSynthAttr . - 9", "7"},
        {"SetNodeRefAttr 0 - 9\n  PushSynthAttr . - 9", "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(RunPrinting(c.code), c.printed) << c.code;
}

// The text 3k shows two things: PushGlobal still reads the root's 3 after SetGlobal, and k stays
// on the stack below it, so the inner print takes 3 and the closing print of RunPrinting takes k.
TEST_F(RuleValuesTest, SetGlobalOnlyTraces) {
    TraceCapture trace;
    EXPECT_EQ(RunPrinting("PushConstant \"k\"\n  SetGlobal 5\n  PushGlobal 5\n  print"), "3k");
    EXPECT_EQ(TraceCapture::Messages().back(), "not yet supported");
}

TEST_F(RuleValuesTest, ConstantPastTheTableIsEmptyAndTheRunGoesOn) {
    EXPECT_EQ(RunPrinting("PushConstant #99\n  print\n  PushConstant \"on\""), "on");
    const MTBase::CProcedureImageRef image = cache.Get("main", 0, 1);
    ASSERT_FALSE(image.IsEmpty());
    // The look-up past the end leaves 3002 on the operand tables of the cached image, although the
    // run itself ended normally.
    EXPECT_EQ(image->GetOperands().state, 3002);
}

TEST_F(RuleValuesTest, TestsAreCounted) {
    // Counted tests add to the executor's test counter; the node-existence
    // test does not. Kind 10 without a Return keeps the count for reading.
    tree = MakeTestTree("A,B");
    Add("procedure 10 main\n  HasAttr . - 7 1 0\n  ChildCount . 0\n  @30 .\n  @26\n");
    Run("main");
    // HasAttr and ChildCount make the 2; @30 is the existence test and adds nothing.
    EXPECT_EQ(handle->GetTestCounter(), 2);
}

}  // namespace
