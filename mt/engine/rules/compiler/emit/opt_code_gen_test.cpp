#include "mt/engine/rules/compiler/emit/opt_code_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "mt/engine/rules/compiler/emit/emit_test_values.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/image/rule_opcodes.h"

namespace MTBase {
namespace {

using IrTest::Code;
using IrTest::List;
using IrTest::Pos;
using IrTest::Rule;
using IrTest::Tuple;

std::vector<uint8_t> Opcodes(const CProcedureImage& image) {
    std::vector<uint8_t> out;
    RuleInstruction instruction;
    for (size_t at = 0; at < image.GetCodeLength(); at = instruction.next) {
        if (!DecodeRuleInstruction(image.GetCode(), image.GetCodeLength(), at, instruction)) {
            ADD_FAILURE() << "no instruction at " << at;
            break;
        }
        out.push_back(instruction.opcode);
    }
    return out;
}

std::unique_ptr<COptCodeGen> Emit(CIrProcedure& procedure, uint8_t kind,
                                  uint32_t codeLimit = kImageMaxCode) {
    procedure.SetKind(kind);
    std::unique_ptr<COptCodeGen> generator(new (std::nothrow) COptCodeGen());
    generator->SetTraversalKind(kind);
    generator->SetCodeLimit(codeLimit);
    generator->EmitProcedure(procedure);
    return generator;
}

// Rule r tests node 1 for node type 200 + r and moves it.
void AddDistinctRules(CIrProcedure& procedure, int count) {
    for (int r = 0; r < count; ++r)
        procedure.AddRule(Rule({List({Tuple(22, static_cast<int16_t>(200 + r), Pos({1}))})},
                               List({Tuple(182, 0, Pos({1}))})));
}

TEST(OptCodeGenTest, OneRuleLayout) {
    CIrProcedure procedure;
    procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1}))})}, List({Tuple(182, 0, Pos({1}))})));
    auto generator = Emit(procedure, kTraversalDepth);
    ASSERT_EQ(generator->state, 0);
    EXPECT_EQ(generator->FindLabel("PatternBranch_101"), 10);
    EXPECT_EQ(generator->FindLabel("PatternBranch_100"), 19);
    EXPECT_EQ(generator->FindLabel("BreakOut_0"), 22);
    EXPECT_EQ(generator->FindLabel("Rule_Production_0"), 23);
    generator->Finish();
    ASSERT_EQ(generator->state, 0);
    const std::vector<uint8_t> expected = {
        22,  1,  1, 0, 0, 108, 0,  // GroupNode 1, address 0, Statement
        191, 19, 0,                // JumpIfFalse PatternBranch_100
        211, 0,  0,                // PatternBranch_101: PushRuleAllowed 0
        190, 23, 0,                // JumpIfTrue Rule_Production_0
        189, 22, 0,                // Jump BreakOut_0
        189, 22, 0,                // PatternBranch_100: Jump BreakOut_0
        193,                       // BreakOut_0: Return
        192, 1,  1, 0,             // Rule_Production_0: SetNodeRack 1 slot 0
        182, 0,                    // MoveNode slot 0
        195,                       // RuleSucceed
    };
    EXPECT_EQ(Code(*generator), expected);
}

TEST(OptCodeGenTest, EqualPatternsByTraversalKind) {
    // The first rule's pattern completes first; outside RightReduce the
    // second rule is tried when the first is not allowed.
    const struct {
        uint8_t kind;
        std::vector<uint8_t> opcodes;
    } cases[] = {
        {kTraversalDepth, {22, 191, 211, 190, 211, 190, 189, 189, 193, 192, 195, 192, 195}},
        {kTraversalTop, {22, 191, 211, 190, 211, 190, 189, 189, 193, 192, 195, 192, 195}},
        {kTraversalRightReduce, {22, 191, 189, 189, 193, 192, 195, 192, 195}},
    };
    for (const auto& c : cases) {
        CIrProcedure procedure;
        procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1}))})}));
        procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1}))})}));
        auto generator = Emit(procedure, c.kind);
        generator->Finish();
        ASSERT_EQ(generator->state, 0) << int(c.kind);
        EXPECT_EQ(Opcodes(*generator), c.opcodes) << int(c.kind);
    }
}

TEST(OptCodeGenTest, SharedTestsAndCachedBranches) {
    // Both rules need GroupNode 1 Statement; the first also node 2. The
    // common test is emitted once.
    CIrProcedure procedure;
    procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1})), Tuple(22, 50, Pos({2}))})}));
    procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1}))})}));
    auto generator = Emit(procedure, kTraversalDepth);
    generator->Finish();
    ASSERT_EQ(generator->state, 0);
    // GroupNode 1 (held by both) first; true: GroupNode 2; true: node 2's
    // existence, rule 0, else rule 1; false: rule 1; GroupNode 1 false:
    // out.
    EXPECT_EQ(Opcodes(*generator),
              (std::vector<uint8_t>{22,  191, 22,  191, 30,  191, 211, 190, 211, 190, 189,
                                    211, 190, 189, 189, 193, 192, 192, 195, 192, 195}));
    EXPECT_EQ(generator->GetCode()[5], 108);
}

TEST(OptCodeGenTest, BlocksOf32) {
    CIrProcedure procedure;
    AddDistinctRules(procedure, 33);
    auto generator = Emit(procedure, kTraversalDepth);
    ASSERT_EQ(generator->state, 0);
    EXPECT_EQ(generator->GetBlockSize(), 32u);
    EXPECT_EQ(generator->GetAttemptCount(), 1u);
    const int32_t first = generator->FindLabel("BreakOut_0");
    const int32_t second = generator->FindLabel("BreakOut_32");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(generator->FindLabel("BreakOut_1"), -1);
    // The second block is the last rule's test alone; then Return.
    EXPECT_EQ(generator->GetCode()[first], 22);
    EXPECT_EQ(generator->GetCode()[second], 193);
    // Each block numbers its labels on from the same counter.
    EXPECT_GE(generator->FindLabel("PatternBranch_164"), first);
    generator->Finish();
    EXPECT_EQ(generator->state, 0);
}

TEST(OptCodeGenTest, RetriesWithSmallerBlocks) {
    const struct {
        int rules;
        uint32_t limit;
        uint32_t attempts;
        uint32_t lastBlock;
        int32_t status;
    } cases[] = {
        {33, kImageMaxCode, 1, 32, 0},
        {33, 40, 6, 1, kImageTooLarge},  // 32, 16, 8, 4, 2, 1
        {3, 40, 2, 1, kImageTooLarge},   // 3, 1
        {0, 40, 1, 0, 0},
    };
    for (const auto& c : cases) {
        CIrProcedure procedure;
        AddDistinctRules(procedure, c.rules);
        auto generator = Emit(procedure, kTraversalDepth, c.limit);
        EXPECT_EQ(generator->GetAttemptCount(), c.attempts) << c.rules;
        EXPECT_EQ(generator->GetBlockSize(), c.lastBlock) << c.rules;
        EXPECT_EQ(generator->state, c.status) << c.rules;
    }
    // A retry starts from empty code and the same label numbers: the
    // result equals an emission that needed no retry.
    CIrProcedure big;
    AddDistinctRules(big, 2);
    auto fits = Emit(big, kTraversalDepth);
    ASSERT_EQ(fits->state, 0);
    const uint32_t length = fits->GetCodeLength();
    auto tight = Emit(big, kTraversalDepth, length);
    EXPECT_EQ(tight->state, 0);
    EXPECT_EQ(tight->GetAttemptCount(), 1u);
}

TEST(OptCodeGenTest, ExistenceChecks) {
    const auto node2 = Tuple(22, 50, Pos({2}));
    const auto child = Tuple(22, 50, Pos({2, 1}));
    const auto node1 = Tuple(22, 108, Pos({1}));
    // Each alternative answers for itself: a rule matched through an
    // alternative that never names node 2 does not need it.
    const struct {
        CIrPatternItem rule;
        uint32_t alternative;
        bool unchecked;
    } cases[] = {
        {Rule({List({node1, node2})}), 0, true},
        {Rule({List({node1, node2, child})}), 0, false},
        {Rule({List({node1})}), 0, false},
        {Rule({List({child})}), 0, false},
        {Rule({List({node1, node2}), List({node1})}), 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COptCodeGen::HasUncheckedNodes(c.rule, c.alternative), c.unchecked);

    // Node 2 tested only on itself: checked before PushRuleAllowed; its
    // failure skips to the next pattern.
    CIrProcedure procedure;
    procedure.AddRule(Rule({List({Tuple(54, 50, Pos({2}))})}));
    auto generator = Emit(procedure, kTraversalDepth);
    ASSERT_EQ(generator->state, 0);
    EXPECT_EQ(Opcodes(*generator),
              (std::vector<uint8_t>{54, 191, 30, 191, 211, 190, 189, 189, 193, 192, 195}));
    const int32_t skip = generator->FindLabel("Skip_Success_102");
    ASSERT_GT(skip, 0);
    EXPECT_EQ(generator->GetCode()[skip], 189);
    // The check itself: opcode 30, a one-level reference to node 2.
    const uint8_t* code = generator->GetCode();
    const auto* check = std::find(code + 5, code + generator->GetCodeLength(), uint8_t{30});
    EXPECT_EQ(check[1], 1);
    EXPECT_EQ(check[2], 2);

    // With a test on its child, node 2 gets no check.
    CIrProcedure withChild;
    withChild.AddRule(Rule({List({Tuple(54, 50, Pos({2})), child})}));
    generator = Emit(withChild, kTraversalDepth);
    const std::vector<uint8_t> opcodes = Opcodes(*generator);
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), uint8_t{30}), 0);

    // A test decided only because its complement failed: the node may be
    // missing (both forms fail then), so its existence is tested; a test
    // that ran and held needs no check.
    CIrProcedure inferred;
    inferred.AddRule(Rule({List({child})}));
    inferred.AddRule(Rule({List({Tuple(54, 50, Pos({2, 1}))})}));
    generator = Emit(inferred, kTraversalDepth);
    generator->Finish();
    ASSERT_EQ(generator->state, 0);
    EXPECT_EQ(Opcodes(*generator), (std::vector<uint8_t>{22, 191, 211, 190, 189, 30, 191, 211, 190,
                                                         189, 193, 192, 195, 192, 195}));
    const uint8_t* inferredCode = generator->GetCode();
    const auto* childCheck =
        std::find(inferredCode + 8, inferredCode + generator->GetCodeLength(), uint8_t{30});
    EXPECT_EQ(childCheck[1], 2);
    EXPECT_EQ(childCheck[2], 2);
    EXPECT_EQ(childCheck[3], 1);

    // RightReduce: a missing node lets the next pattern be tried.
    CIrProcedure reduce;
    reduce.AddRule(Rule({List({node1, node2})}));
    reduce.AddRule(Rule({List({node1})}));
    generator = Emit(reduce, kTraversalRightReduce);
    generator->Finish();
    ASSERT_EQ(generator->state, 0);
    EXPECT_EQ(Opcodes(*generator), (std::vector<uint8_t>{22, 191, 22, 191, 30, 191, 189, 189, 189,
                                                         189, 193, 192, 192, 195, 192, 195}));
}

COptPattern Pattern(const CIrNodeListRef& tuples, int32_t rule) {
    COptPattern pattern;
    pattern.tuples = tuples;
    pattern.rule = rule;
    return pattern;
}

TEST(OptCodeGenTest, ChooseTestAndRestrict) {
    const auto a = Tuple(22, 108, Pos({1}));
    const auto notA = Tuple(54, 108, Pos({1}));
    const auto b = Tuple(22, 50, Pos({2}));
    const auto c = Tuple(23, 3, Pos({3}));
    COptPatternSet set;
    set.Append(Pattern(List({b}), 0));
    set.Append(Pattern(List({a, c}), 1));
    set.Append(Pattern(List({notA}), 2));
    // a: held by one, its complement by another (3), each contradicting
    // the other form: 1 + 1 + 3 + 3 = 8 against b's 1 + 3 = 4.
    EXPECT_TRUE(set.ChooseTest().Equals(a));

    const COptPatternSet yes = set.Restrict(a, true);
    ASSERT_EQ(yes.GetCount(), 2u);
    EXPECT_EQ(yes.GetAt(0).rule, 0);
    EXPECT_EQ(yes.GetAt(1).rule, 1);
    EXPECT_EQ(yes.GetAt(1).tuples.Count(), 1u);
    EXPECT_TRUE(yes.GetAt(1).tuples.GetAt(0).Equals(c));

    const COptPatternSet no = set.Restrict(notA, false);
    ASSERT_EQ(no.GetCount(), 2u);
    EXPECT_EQ(no.GetAt(1).rule, 2);
    EXPECT_EQ(no.GetAt(1).tuples.Count(), 0u);

    // A punctuation test decides that the node is a punctuation node.
    COptPatternSet punct;
    punct.Append(Pattern(List({Tuple(22, kIrNodeTypePunct, Pos({3})), c}), 0));
    const COptPatternSet decided = punct.Restrict(c, true);
    ASSERT_EQ(decided.GetCount(), 1u);
    EXPECT_EQ(decided.GetAt(0).tuples.Count(), 0u);

    // Equal sets hash alike and the cache finds them; another rule index
    // is another set.
    COptBranchCache cache;
    cache.Store(yes, 7);
    int32_t label = 0;
    EXPECT_TRUE(cache.Find(set.Restrict(a, true), label));
    EXPECT_EQ(label, 7);
    COptPatternSet other;
    other.Append(Pattern(List({b}), 5));
    other.Append(yes.GetAt(1));
    EXPECT_FALSE(cache.Find(other, label));
    EXPECT_EQ(yes.Hash(), set.Restrict(a, true).Hash());
    EXPECT_LT(yes.Hash(), 5003u);
}

TEST(OptCodeGenTest, BuildImageOptimisesRuleProceduresOnly) {
    CRuleCompileState& compile = RuleCompileState();
    const bool saved = compile.optimise;
    compile.optimise = true;
    compile.ruleSetName = "Jos\xB4 rules";
    for (uint8_t kind : {kTraversalDepth, kTraversalProcedure}) {
        CIrProcedure procedure;
        procedure.SetKind(kind);
        procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1}))})}));
        auto image = procedure.BuildImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(dynamic_cast<COptCodeGen*>(image.get()) != nullptr, kind == kTraversalDepth);
    }
    EXPECT_TRUE(compile.ruleSetName.EqualsText("Jos' rules"));
    compile.optimise = saved;
}

}  // namespace
}  // namespace MTBase
