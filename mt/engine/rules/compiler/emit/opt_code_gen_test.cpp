#include "mt/engine/rules/compiler/emit/opt_code_gen.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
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

TEST(OptCodeGenTest, EqualPatternsAskWhetherTheRuleIsAllowed) {
    // The first rule's pattern completes first; as in the plain layout the
    // second rule is tried when the first is not allowed, in every kind.
    for (uint8_t kind : {kTraversalDepth, kTraversalTop, kTraversalRightReduce}) {
        CIrProcedure procedure;
        procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1}))})}));
        procedure.AddRule(Rule({List({Tuple(22, 108, Pos({1}))})}));
        auto generator = Emit(procedure, kind);
        generator->Finish();
        ASSERT_EQ(generator->state, 0) << int(kind);
        EXPECT_EQ(Opcodes(*generator), (std::vector<uint8_t>{22, 191, 211, 190, 211, 190, 189, 189,
                                                             193, 192, 195, 192, 195}))
            << int(kind);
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
    // GroupNode 1 (held by both) first; true: GroupNode 2; true: rule 0,
    // else rule 1; false: rule 1; GroupNode 1 false: out.
    EXPECT_EQ(Opcodes(*generator),
              (std::vector<uint8_t>{22, 191, 22, 191, 211, 190, 211, 190, 189, 211, 190, 189, 189,
                                    193, 192, 192, 195, 192, 195}));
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

COptPattern Pattern(const CIrNodeListRef& tuples, int32_t rule) {
    COptPattern pattern;
    pattern.tuples = tuples;
    pattern.rule = rule;
    return pattern;
}

TEST(OptCodeGenTest, ChooseTestHoldsAndFails) {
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

    const COptPatternSet yes = set.Holds(a);
    ASSERT_EQ(yes.GetCount(), 2u);
    EXPECT_EQ(yes.GetAt(0).rule, 0);
    EXPECT_EQ(yes.GetAt(1).rule, 1);
    EXPECT_EQ(yes.GetAt(1).tuples.Count(), 1u);
    EXPECT_TRUE(yes.GetAt(1).tuples.GetAt(0).Equals(c));

    // a failed: node 1 may be missing, where NotGroupNode fails too, so
    // rule 2 still tests it.
    const COptPatternSet no = set.Fails(a);
    ASSERT_EQ(no.GetCount(), 2u);
    EXPECT_EQ(no.GetAt(1).rule, 2);
    EXPECT_TRUE(no.GetAt(1).tuples.Equals(List({notA})));

    // A punctuation test decides that the node is a punctuation node.
    COptPatternSet punct;
    punct.Append(Pattern(List({Tuple(22, kIrNodeTypePunct, Pos({3})), c}), 0));
    const COptPatternSet decided = punct.Holds(c);
    ASSERT_EQ(decided.GetCount(), 1u);
    EXPECT_EQ(decided.GetAt(0).tuples.Count(), 0u);

    // Equal sets hash alike and the cache finds them; another rule index
    // is another set.
    COptBranchCache cache;
    cache.Store(yes, 7);
    int32_t label = 0;
    EXPECT_TRUE(cache.Find(set.Holds(a), label));
    EXPECT_EQ(label, 7);
    COptPatternSet other;
    other.Append(Pattern(List({b}), 5));
    other.Append(yes.GetAt(1));
    EXPECT_FALSE(cache.Find(other, label));
    EXPECT_EQ(yes.Hash(), set.Holds(a).Hash());
    EXPECT_LT(yes.Hash(), 5003u);
}

TEST(OptCodeGenTest, AFailedTestDecidesOnlyItsExactNegation) {
    const auto onNode2 = [](uint8_t opcode, int16_t attrClass) {
        return Tuple(opcode, attrClass, Pos({2}));
    };
    // What remains of the pattern [`held`] once `failed` has failed,
    // after `first` held (empty: nothing ran before); "dropped" when the
    // pattern is ruled out.
    const auto after = [](const CIrNodeRef& first, const CIrNodeRef& failed,
                          const CIrNodeRef& held) -> std::string {
        COptPatternSet set;
        set.Append(Pattern(List({held}), 0));
        if (!first.IsEmpty()) set = set.Holds(first);
        const COptPatternSet out = set.Fails(failed);
        if (out.GetCount() == 0) return "dropped";
        return std::to_string(out.GetAt(0).tuples.Count()) + " left";
    };
    const struct {
        CIrNodeRef first;
        CIrNodeRef failed;
        CIrNodeRef held;
        const char* remains;
    } cases[] = {
        // Synthetic attribute values: the negated test holds on a missing
        // node, so it is the exact negation.
        {{}, onNode2(26, 7), onNode2(58, 7), "0 left"},
        {{}, onNode2(58, 7), onNode2(26, 7), "0 left"},
        // Node types: both forms fail on a missing node ...
        {{}, onNode2(22, 50), onNode2(54, 50), "1 left"},
        {{}, onNode2(54, 50), onNode2(22, 50), "1 left"},
        // ... until a test that held proved the node there.
        {onNode2(54, 100), onNode2(22, 50), onNode2(54, 50), "0 left"},
        {Tuple(49, 5, Pos({2})), onNode2(22, 100), onNode2(54, 100), "0 left"},
        // A test on another node proves nothing about node 2.
        {Tuple(54, 100, Pos({1})), onNode2(22, 50), onNode2(54, 50), "1 left"},
        // The failed test itself, and a test implying it, rule out.
        {{}, onNode2(25, 2), onNode2(25, 2), "dropped"},
        {{}, onNode2(25, 2), onNode2(25, 3), "1 left"},
        {{}, onNode2(22, kIrNodeTypePunct), onNode2(23, 3), "dropped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(after(c.first, c.failed, c.held), c.remains)
            << int(c.first.GetOpcode()) << " " << int(c.failed.GetOpcode()) << " "
            << int(c.held.GetOpcode());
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
