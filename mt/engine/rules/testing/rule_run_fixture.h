// Test support for the rule executor: an in-memory rules database that
// takes assembled procedures, the image cache, an alignment record and a
// tree of test nodes, and an executor made over them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/rule_assembler.h"
#include "mt/engine/rules/testing/rule_test_tree.h"
#include "platform/debug_sink.h"

class RuleRunFixture : public ::testing::Test {
  protected:
    RuleRunFixture() { TestNodeVisits().clear(); }

    // Assembles the procedure into the database (the test fails on an
    // assembly error).
    void Add(const std::string& text) { ASSERT_EQ(MTBase::AssembleInto(db, text), ""); }

    // A fresh executor (run mode `mode`) on the fixture's source lexicon.
    CRuleExecutor& Make(uint8_t mode = 0) {
        handle.Create(mode, source, MTBase::CLexicon(), &record, &cache, nullptr);
        return *handle.Get();
    }

    // Make, BeginProcedure of `name` over the tree, then Resume(0).
    int32_t Run(const char* name, uint8_t oneRule = 0) {
        CRuleExecutor& executor = Make();
        if (!executor.BeginProcedure(MTBase::CTokenCursorList(), &db, name, tree, oneRule)) {
            return -1;
        }
        return executor.Resume(0);
    }

    // Run, expecting a clean end; the text the run printed.
    std::string RunClean(const char* name) {
        platform::DebugSinkCapture output;
        EXPECT_EQ(Run(name), kRunEnded) << name;
        EXPECT_EQ(handle->GetStatus(), 0) << name;
        return output.Text();
    }

    // Whether `visits` (names joined by blanks) name only A, at least once,
    // or with `a` false nothing. A bottom-up pass tries its later rules on
    // the node it deleted, so A may be asked twice.
    static bool OnlyAAsked(const std::string& visits, bool a) {
        return a ? !visits.empty() && visits.find_first_not_of("A ") == std::string::npos
                 : visits.empty();
    }

    MTBase::CMemoryRuleDB db{0, 1};
    MTBase::CProcedureImageCache cache;
    MTBase::CAlignmentRecord record;
    MTBase::CLexicon source;
    CTreeNode tree = MakeTestTree("A(A1,A2),B(B1)");
    CRuleExecutorHandle handle;
};
