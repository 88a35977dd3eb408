/*
 * Exercises the life of a rule run through small procedures written as text: refusal, loading,
 * starting positions, keyed rule sets, closing and handle counting. Tests add procedures to the
 * fixture's db, get an executor from Make or go through Run, and then check the return value
 * together with the status, trace state or captured output. Where a test needs to look between the
 * steps, it calls BeginProcedure, Resume and FinishRun itself.
 */
#include "mt/engine/rules/executor/rule_executor.h"

#include <gtest/gtest.h>

#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "platform/debug_sink.h"

namespace {

using MTBase::testing::TraceCapture;

class RuleExecutorTest : public RuleRunFixture {};

// Returns at once, so what a test sees comes from beginning and closing the run and not from the
// rules.
const char* const kPlain = R"(
procedure 10 main
  Return
)";

TEST_F(RuleExecutorTest, BeginProcedureRefusesWithStatus10) {
    Add(kPlain);
    struct Case {
        const char* what;
        bool withDb;
        const char* name;
        bool withRoot;
    };
    for (const Case& c :
         {Case{"no database", false, "main", true}, Case{"empty name", true, "", true},
          Case{"no root", true, "main", false}}) {
        // Made anew for each case, so that the status checked below comes from this case's
        // refusal.
        CRuleExecutor& executor = Make();
        EXPECT_FALSE(executor.BeginProcedure(MTBase::CTokenCursorList(), c.withDb ? &db : nullptr,
                                             c.name, c.withRoot ? tree : CTreeNode(), 0))
            << c.what;
        EXPECT_EQ(executor.GetStatus(), 10) << c.what;
    }
    CRuleExecutor& executor = Make();
    ASSERT_TRUE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    // The first call moved the trace state to 1, and that alone is enough for the refusal; the
    // arguments are the same valid ones.
    EXPECT_FALSE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    EXPECT_EQ(executor.GetStatus(), 10);
}

TEST_F(RuleExecutorTest, MissingOrDamagedProcedureIs5001) {
    TraceCapture trace;
    CRuleExecutor& executor = Make();
    EXPECT_FALSE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "absent", tree, 0));
    EXPECT_EQ(executor.GetStatus(), 5001);
    ASSERT_FALSE(TraceCapture::Messages().empty());
    EXPECT_EQ(TraceCapture::Messages().back(), "Ruleset not found: absent");
    // The non-zero status makes Resume answer without interpreting. The trace state is still 0
    // because BeginProcedure returned before setting it.
    EXPECT_EQ(executor.Resume(0), kRunEnded);
    EXPECT_EQ(executor.GetTraceState(), 0);

    // A record that cannot be read counts as missing.
    const uint8_t broken[] = {10, 'm', 0, 0, 0};
    db.StoreRuleSetBinary("broken", MTBase::CBlockDyn(broken, sizeof broken));
    CRuleExecutor& second = Make();
    EXPECT_FALSE(second.BeginProcedure(MTBase::CTokenCursorList(), &db, "broken", tree, 0));
    EXPECT_EQ(second.GetStatus(), 5001);
}

TEST_F(RuleExecutorTest, ExecutorsShareCachedImageUntilTheDatabaseChanges) {
    Add(kPlain);
    EXPECT_EQ(Run("main"), kRunEnded);
    EXPECT_EQ(Run("main"), kRunEnded);
    // Two runs cost one read, so the second executor took its image from the cache.
    EXPECT_EQ(db.GetBinaryReads(), 1);
    Add("procedure 12 other\n  Return\n");  // one more change
    EXPECT_EQ(Run("main"), kRunEnded);
    // Adding an unrelated procedure is enough to have main read again: the cached image depends on
    // the state of the whole database, not just on its own record.
    EXPECT_EQ(db.GetBinaryReads(), 2);
}

TEST_F(RuleExecutorTest, UnsupportedTraversalKind) {
    TraceCapture trace;
    // Kind 11 loads normally but matches no case in CRuleFrame::StartTraversal; the frame's status
    // then travels into the executor through TakeFrameStatus.
    Add("procedure 11 main\n  Return\n");
    CRuleExecutor& executor = Make();
    EXPECT_FALSE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    EXPECT_EQ(executor.GetStatus(), 1);
    EXPECT_EQ(TraceCapture::Messages().back(), "not supported yet!");
}

TEST_F(RuleExecutorTest, StartPositions) {
    // Kind 18 starts on the deepest last descendant with both walkers on
    // it; kind 12 with the pattern walker on the first child and the scan
    // walker one step before it (inside the root).
    Add("procedure 18 up\n  Return\n");
    Add("procedure 12 down\n  Return\n");
    CRuleExecutor& up = Make();
    ASSERT_TRUE(up.BeginProcedure(MTBase::CTokenCursorList(), &db, "up", tree, 0));
    EXPECT_TRUE(up.GetCurrentFrame()->pattern.GetCurrentNode().IsSame(FindTestNode(tree, "B1")));
    // PlaceWalkers skips the step back for the bottom-up kind, so both walkers share a node here,
    // unlike in the kind 12 run below.
    EXPECT_TRUE(up.GetCurrentFrame()->scan.GetCurrentNode().IsSame(FindTestNode(tree, "B1")));
    CRuleExecutor& down = Make();
    ASSERT_TRUE(down.BeginProcedure(MTBase::CTokenCursorList(), &db, "down", tree, 0));
    EXPECT_TRUE(down.GetCurrentFrame()->pattern.GetCurrentNode().IsSame(FindTestNode(tree, "A")));
    EXPECT_EQ(down.GetCurrentFrame()->scan.GetState(), kWalkInsideNode);
}

TEST_F(RuleExecutorTest, KeyedRulesOfAStageRunInNameOrder) {
    TestRep(FindTestNode(tree, "A1")).headwords = {"walk"};
    TestRep(FindTestNode(tree, "B1")).headwords = {"run"};
    db.AddKeyedRule("b", "walk", 2);
    db.AddKeyedRule("a", "run", 2);
    // Registered for stage 3, so the call for stage 2 must leave it out even though its key "run"
    // is in the tree.
    db.AddKeyedRule("c", "run", 3);
    for (const char* name : {"a", "b", "c"}) {
        Add(std::string("procedure 10 ") + name + "\n  PushConstant \"" + name +
            "\"\n  print\n  Return\n");
    }
    Add("procedure 10 main\n  CallKeyedRules 2\n  PushConstant \"main\"\n  print\n  Return\n");
    platform::DebugSinkCapture output;
    EXPECT_EQ(Run("main"), kRunEnded);
    EXPECT_EQ(handle->GetStatus(), 0);
    // The keys give b (from walk) and a (from run). They are pushed as b, then a, so a prints
    // first, returns to b, and b returns to main, which prints last.
    EXPECT_EQ(output.Text(), "abmain");
}

TEST_F(RuleExecutorTest, FinishRunWritesAntecedentsOnlyAfterACleanRun) {
    Add(kPlain);
    // Its single instruction ends the run with status 5, giving a run that finishes without being
    // clean.
    Add("procedure 10 bad\n  @26\n");
    const CTreeNode antecedent = FindTestNode(tree, "B");
    MTBase::CPronounFeatures features;
    features.person = 1049;

    CRuleExecutor& early = Make();
    EXPECT_FALSE(early.FinishRun());  // nothing has run

    CRuleExecutor& failed = Make();
    ASSERT_TRUE(failed.BeginProcedure(MTBase::CTokenCursorList(), &db, "bad", tree, 0));
    // Goes into the executor's working table; the record must not show it unless FinishRun writes
    // it back.
    failed.GetWorkingAntecedents().Store(features, antecedent);
    EXPECT_EQ(failed.Resume(0), kRunEnded);
    EXPECT_EQ(failed.GetStatus(), 5);
    // True means only that the run was closed, not that it succeeded.
    EXPECT_TRUE(failed.FinishRun());
    EXPECT_EQ(failed.GetTraceState(), 3);
    EXPECT_TRUE(record.GetAntecedentTable1().FindLatest(features).IsEmpty());

    CRuleExecutor& clean = Make();
    ASSERT_TRUE(clean.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    clean.GetWorkingAntecedents().Store(features, antecedent);
    EXPECT_EQ(clean.Resume(0), kRunEnded);
    // The trace state is 2 by now, so this call returns before reaching the interpreter.
    EXPECT_EQ(clean.Resume(0), kRunEnded);  // a finished run stays finished
    EXPECT_EQ(clean.GetTraceState(), 2);
    EXPECT_TRUE(clean.FinishRun());
    EXPECT_TRUE(record.GetAntecedentTable1().FindLatest(features).IsSame(antecedent));
}

TEST_F(RuleExecutorTest, HandlesShareTheExecutor) {
    CRuleExecutor& executor = Make();
    CRuleExecutorHandle other(handle);
    EXPECT_EQ(executor.refCount, 2);
    handle.Release();
    EXPECT_EQ(other->refCount, 1);
    // Self-assignment must neither free the executor nor raise its count.
    other = other;
    EXPECT_EQ(other->refCount, 1);
}

}  // namespace
