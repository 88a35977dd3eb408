/*
 * Runs small assembled procedures through CRuleExecutor::RunWithProfiler with the logs directed to
 * a fresh temporary folder, then checks the files byte for byte, the rule tracer and the
 * antecedent tables. The sentence count belongs to the process and carries over from test to test,
 * so expected numbers are derived from GetRuleSentenceNumber rather than written as constants.
 */
#include "mt/engine/rules/executor/rule_profiler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CVarDyn;

class RuleProfilerTest : public RuleRunFixture {
  protected:
    RuleProfilerTest() {
        // A writable array is needed because mkdtemp replaces the six X's in place.
        char pattern[] = "/tmp/rule_logs_XXXXXX";
        folder_ = mkdtemp(pattern);
        SetRuleLogFolder(folder_.c_str());
        line_.SetSwitchValue(MTBase::kSwitchRulesLog, "T");
        // Logging is decided through this chain: the source lexicon leads to physical_, which
        // leads to line_ and its switch.
        source = MTBase::CLexicon(&physical_, 99, 98, nullptr);
        // Rule 7 succeeds once at B, rule 1234 once at A.
        TestRep(FindTestNode(tree, "B")).attrs[7] = CVarDyn::ConstructInt(1);
        TestRep(FindTestNode(tree, "A")).attrs[8] = CVarDyn::ConstructInt(1);
        Add("procedure 13 main\nrule 7\n  HasAttr . - 7 1 0\nproduce\n  ExcludeAttr - 7 - 0\nend\n"
            "rule 1234\n  HasAttr . - 8 1 0\nproduce\n  ExcludeAttr - 8 - 0\nend\n  Return\n");
    }
    ~RuleProfilerTest() override { std::filesystem::remove_all(folder_); }

    bool RunLogged(const std::string& sentence) {
        CRuleExecutor& executor = Make();
        executor.SetRuleTracer(&tracer);
        return executor.RunWithProfiler(MTBase::CTokenCursorList(), &db, "main", tree, 0,
                                        CStrDyn(sentence.c_str()));
    }

    // A missing file reads as an empty string, so absence has to be checked with Exists.
    std::string Read(const char* name) const {
        std::ifstream in(folder_ + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const char* name) const { return std::filesystem::exists(folder_ + "/" + name); }

    std::string folder_;
    // Declared before physical_, which is built with its address and is destroyed before it.
    MTBase::CCommandLineWordmate line_;
    MTBase::CPhysical physical_{"", &line_};
    MTBase::CReferentStack tracer;
};

TEST_F(RuleProfilerTest, WithoutTheSwitchNothingIsWritten) {
    // An empty value counts as no value and replaces the "T" set by the fixture.
    line_.SetSwitchValue(MTBase::kSwitchRulesLog, "");
    const int32_t before = GetRuleSentenceNumber();
    EXPECT_TRUE(RunLogged("A sentence."));
    for (const char* name :
         {"ruleprofilerlog.txt", "vframelog.txt", "sentencelog.txt", "sentenceID.txt"}) {
        EXPECT_FALSE(Exists(name)) << name;
    }
    EXPECT_EQ(GetRuleSentenceNumber(), before);
}

TEST_F(RuleProfilerTest, SentencesAreNumberedCutAndMasked) {
    // At 100 characters the sentence exceeds the short column's limit of 80 but not the long one's
    // 4096, so just the first is cut.
    const std::string hundred(100, 'w');
    const int32_t n = GetRuleSentenceNumber();
    EXPECT_TRUE(RunLogged(hundred));
    EXPECT_TRUE(RunLogged("It's \"so\""));
    const std::string first = std::to_string(n + 1);
    const std::string second = std::to_string(n + 2);
    EXPECT_EQ(Read("sentencelog.txt"), first + "\t" + std::string(76, 'w') + "...\t" + hundred +
                                           "\n" + second + "\tIt\xB4s |so|\tIt\xB4s |so|\n");
    // The ID file holds the second number alone, where the sentence log gained a line: it is
    // overwritten from the start.
    EXPECT_EQ(Read("sentenceID.txt"), second);
    struct stat info {};
    ASSERT_EQ(stat((folder_ + "/sentencelog.txt").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RuleProfilerTest, SuccessfulRulesAreLoggedAndTraced) {
    record.SetText("The sentence.");
    EXPECT_TRUE(RunLogged("The sentence."));
    // Read after the run, because the run itself advances the count.
    const std::string n = std::to_string(GetRuleSentenceNumber());
    // Kind 13 works from B leftwards; the label is that of the scan
    // walker's node (A, one step behind B; inside the root when at A).
    EXPECT_EQ(Read("ruleprofilerlog.txt"), n + "\tmain   7\tA\n" + n + "\tmain 1234\tA\n");
    const MTBase::CReferentLevel* top = tracer.GetTop();
    ASSERT_NE(top, nullptr);
    // The label comes from the record's text set above, not from the sentence argument; both are
    // the same here.
    EXPECT_TRUE(top->label.Equals("The sentence."));
    ASSERT_EQ(top->entries.GetSize(), 2u);
    EXPECT_EQ(top->entries.GetAt(0).rule, 7);
    EXPECT_TRUE(top->entries.GetAt(0).nodeLabel.Equals("B"));
    EXPECT_EQ(top->entries.GetAt(1).rule, 1234);
    EXPECT_TRUE(top->entries.GetAt(1).nodeLabel.Equals("A"));
}

TEST_F(RuleProfilerTest, ACleanRunWritesItsAntecedentsBack) {
    Add("procedure 10 bad\n  @26\n");
    MTBase::CPronounFeatures features;
    features.person = 1047;
    const CTreeNode node = FindTestNode(tree, "A");

    // A failed run is closed too (FinishRun answers true) but keeps its
    // antecedents to itself; an executor serves one run.
    CRuleExecutor& failing = Make();
    failing.GetWorkingAntecedents().Store(features, node);
    EXPECT_TRUE(failing.RunWithProfiler(MTBase::CTokenCursorList(), &db, "bad", tree, 0, "s"));
    EXPECT_EQ(failing.GetStatus(), 5);
    EXPECT_FALSE(failing.RunWithProfiler(MTBase::CTokenCursorList(), &db, "bad", tree, 0, "s"));
    EXPECT_TRUE(record.GetAntecedentTable1().FindLatest(features).IsEmpty());

    CRuleExecutor& clean = Make();
    clean.GetWorkingAntecedents().Store(features, node);
    EXPECT_TRUE(clean.RunWithProfiler(MTBase::CTokenCursorList(), &db, "main", tree, 0, "s"));
    EXPECT_EQ(clean.GetTraceState(), 3);
    // The same features and node as in the failed case now reach the record, so it is the outcome
    // of the run that decides.
    EXPECT_TRUE(record.GetAntecedentTable1().FindLatest(features).IsSame(node));
}

}  // namespace
