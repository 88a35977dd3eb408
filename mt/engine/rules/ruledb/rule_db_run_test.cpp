// The executor over a rules database on disk: procedures stored as
// binaries run, a new binary is picked up, keyed rule sets are found.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/rules/ruledb/create_rules_database.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/debug_sink.h"

namespace {

using MTBase::CRuleDB;
using MTBase::CRuleDBImp;
using MTBase::CStrDyn;

// Builds a fresh system database in a scratch folder for each test and runs its main procedure
// through the executor. Store writes binaries into the same database object that RunMain hands to
// the executor: rules_ owns it, and disk_ is only a second view of it that gives access to
// StoreRuleSetBinary.
class RulesDatabaseRunTest : public RuleRunFixture {
  protected:
    void SetUp() override {
        const CStrDyn folder((dir_.Path() + "/").c_str());
        const int32_t english = MTBase::LanguageLetterToCode('E');
        const int32_t spanish = MTBase::LanguageLetterToCode('S');
        {
            // Destroyed at the end of the scope, so that the factory opens finished files which
            // already hold the group Main that Store needs.
            CRuleDBImp made("ESGEN", english, spanish, folder);
            ASSERT_EQ(made.AddGroup("Main", ""), 0);
        }
        rules_.reset(MTBase::CreateRulesDatabase("", english, spanish, folder));
        ASSERT_NE(rules_, nullptr);
        disk_ = dynamic_cast<CRuleDBImp*>(rules_.get());
        ASSERT_NE(disk_, nullptr);
    }
    void Store(const std::string& text) {
        // The rule set is stored under the name the assembled procedure itself carries, so storing
        // another main replaces the binary of the first.
        const MTBase::AssembledProcedure procedure = MTBase::AssembleRuleProcedure(text);
        ASSERT_EQ(procedure.error, "");
        ASSERT_TRUE(disk_->StoreRuleSetBinary("Main", procedure.image->GetName(), procedure.record,
                                              10, 101));
    }
    std::string RunMain() {
        // Must exist before the procedure runs, as it collects what print writes.
        platform::DebugSinkCapture output;
        CRuleExecutor& executor = Make();
        if (!executor.BeginProcedure(MTBase::CTokenCursorList(), rules_.get(), "main", tree, 0))
            return "not begun";
        EXPECT_EQ(executor.Resume(0), kRunEnded);
        EXPECT_EQ(executor.GetStatus(), 0);
        return output.Text();
    }

    MTBase::testing::ScratchDir dir_;
    std::unique_ptr<CRuleDB> rules_;
    CRuleDBImp* disk_ = nullptr;
};

TEST_F(RulesDatabaseRunTest, StoredMainRunsAndANewBinaryIsPickedUp) {
    Store("procedure 10 main\n  PushConstant \"one\"\n  print\n  Return\n");
    EXPECT_EQ(RunMain(), "one");
    Store("procedure 10 main\n  PushConstant \"two\"\n  print\n  Return\n");
    EXPECT_EQ(RunMain(), "two");

    // The node's headword walk is the key of walker at stage 2, so CallKeyedRules 2 runs walker
    // before main prints: "w", then "main".
    TestRep(FindTestNode(tree, "A1")).headwords = {"walk"};
    Store("procedure 10 walker\n  PushConstant \"w\"\n  print\n  Return\n");
    ASSERT_EQ(disk_->AddKeyedRule("walker", "walk", 2), 0);
    Store("procedure 10 main\n  CallKeyedRules 2\n  PushConstant \"main\"\n  print\n  Return\n");
    EXPECT_EQ(RunMain(), "wmain");
}

}  // namespace
