/*
 * Builds small procedures in the intermediate form, emits them and checks the byte code, either
 * against expected bytes or by decoding it. Some cases go through CIrProcedure, whose BuildImage
 * or BuildFrameImage returns an image; others drive a CProcedureImageBuilder directly to reach a
 * single tuple or limit. Jump operands hold placeholders until Finish or Serialize has resolved
 * them, so Walk, which checks jump targets, is called after that step. The pattern-fail counter,
 * the compile state and the trace hook are process-wide, so counts are compared with a value read
 * beforehand, and the key file pointer and the hook are put back after use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "mt/engine/rules/compiler/emit/emit_test_values.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/image/rule_opcodes.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

using IrTest::Code;
using IrTest::List;
using IrTest::Pos;
using IrTest::Rule;
using IrTest::Tuple;

// Decodes the whole code: every instruction must decode and list, and
// every jump must land on an instruction start. The instructions in order.
std::vector<RuleInstruction> Walk(const CProcedureImage& image) {
    std::vector<RuleInstruction> out;
    std::set<size_t> starts;
    size_t at = 0;
    while (at < image.GetCodeLength()) {
        RuleInstruction instruction;
        // A decoding failure ends the walk at once: without a decoded length there is no next
        // offset to continue from. The instructions found so far are returned, and their jumps go
        // unchecked.
        if (!DecodeRuleInstruction(image.GetCode(), image.GetCodeLength(), at, instruction)) {
            ADD_FAILURE() << "no instruction at " << at << " opcode " << int(image.GetCode()[at]);
            return out;
        }
        EXPECT_NE(image.DisassembleAt(static_cast<uint32_t>(at)).GetLength(), 0u);
        starts.insert(at);
        out.push_back(instruction);
        at = instruction.next;
    }
    // Jumps are checked in a second pass because most of the layout's branches lead forward, to
    // offsets that are not yet in `starts` while decoding.
    for (const RuleInstruction& instruction : out) {
        for (size_t k = 0; k < instruction.count; ++k) {
            if (instruction.operands[k].type == 'J') {
                EXPECT_TRUE(starts.count(instruction.operands[k].value))
                    << "jump to " << instruction.operands[k].value;
            }
        }
    }
    return out;
}

std::vector<uint8_t> Opcodes(const std::vector<RuleInstruction>& instructions) {
    std::vector<uint8_t> opcodes;
    for (const RuleInstruction& instruction : instructions) opcodes.push_back(instruction.opcode);
    return opcodes;
}

TEST(ProcedureImageBuilderTest, EmptyProcedureAndOneRuleLayout) {
    CIrProcedure empty;
    empty.SetKind(kTraversalProcedure);
    empty.SetName("Empty");
    auto image = empty.BuildImage();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->Serialize().GetLength(), 0u);
    // With no rules the layout comes down to its closing Return, opcode 193.
    EXPECT_EQ(Code(*image), std::vector<uint8_t>{193});
    EXPECT_EQ(image->GetTraversalKind(), kTraversalProcedure);

    CIrProcedure procedure;
    // The test and the action name the same position, 1.1. It is the pattern's only one, so it
    // takes rack slot 0, and the MoveNode below is written with that slot instead of the position.
    procedure.AddRule(
        Rule({List({Tuple(22, 108, Pos({1, 1}))})}, List({Tuple(182, 0, Pos({1, 1}))})));
    image = procedure.BuildImage();
    ASSERT_NE(image, nullptr);
    image->Finish();
    ASSERT_EQ(image->state, 0);
    // Offsets: 0 BeginRule; 3 the test; 11 its fail jump; 14 PushRuleAllowed;
    // 17 JumpIfFalse RuleDone; 20 Jump RuleProduction; 23 PatternFail:
    // Jump RuleDone; 26 RuleProduction: SetNodeRack; 31 MoveNode;
    // 33 RuleSucceed; 34 RuleDone: Return.
    const std::vector<uint8_t> expected = {
        217, 0,  0,                   // BeginRule 0
        22,  2,  1, 1, 0, 0, 108, 0,  // GroupNode 1.1, address 0, Statement
        191, 23, 0,                   // JumpIfFalse PatternFail_k
        211, 0,  0,                   // PushRuleAllowed 0
        191, 34, 0,                   // JumpIfFalse RuleDone_0
        189, 26, 0,                   // Jump RuleProduction_0
        189, 34, 0,                   // Jump RuleDone_0
        192, 2,  1, 1, 0,             // SetNodeRack 1.1 slot 0
        182, 0,                       // MoveNode slot 0
        195,                          // RuleSucceed
        193,                          // Return
    };
    // The bytes can be compared whole although k of PatternFail_k depends on what ran earlier in
    // the process: label names never reach the code, only the offsets they resolve to.
    EXPECT_EQ(Code(*image), expected);
    Walk(*image);
}

TEST(ProcedureImageBuilderTest, PatternFailLabelsAreDistinctAcrossProcedures) {
    const auto build = [] {
        CIrProcedure procedure;
        procedure.AddRule(
            Rule({List({Tuple(22, 1, Pos({1, 1}))}), List({Tuple(23, 2, Pos({1, 1}))})}, List({})));
        procedure.AddRule(Rule({List({Tuple(25, 2, Pos({1}))})}, List({})));
        return procedure.BuildImage();
    };
    // Other tests in the process advance the same counter, so only the difference counts: two
    // alternatives in the first rule and one in the second make 3 per build.
    const int32_t before = RuleCompileState().patternFailCounter;
    auto first = build();
    EXPECT_EQ(RuleCompileState().patternFailCounter, before + 3);
    auto second = build();
    EXPECT_EQ(RuleCompileState().patternFailCounter, before + 6);
    first->Finish();
    ASSERT_EQ(first->state, 0);
    // Each test fails to the start of the next alternative or rule: three
    // different places.
    std::set<uint16_t> failTargets;
    const std::vector<RuleInstruction> code = Walk(*first);
    // The fail jump directly follows its test, so the target is read from instruction i + 1; the
    // loop bound stops one short of the end to keep that index valid.
    for (size_t i = 0; i + 1 < code.size(); ++i)
        if (RuleOpcodeTable[code[i].opcode].kind == RuleOpcodeKind::kTest)
            failTargets.insert(code[i + 1].operands[0].value);
    EXPECT_EQ(failTargets.size(), 3u);
}

TEST(ProcedureImageBuilderTest, TuplesByMode) {
    CProcedureImageBuilder builder;
    // SetAttr is a production's: nothing in a pattern.
    builder.EmitTuple(CEmitContext{Tuple(19, 5, Pos({1, 1})), 1, 0, 1});
    EXPECT_EQ(builder.GetCodeLength(), 0u);
    builder.EmitTuple(CEmitContext{Tuple(19, 5, Pos({1, 1})), 0, 0, 1});
    EXPECT_EQ(Code(builder), (std::vector<uint8_t>{19, 0, 0, 5, 0, 0, 0, 0, 0}));
    // A test in a production has the position {1} and no fail jump.
    builder.Reset();
    // Reset has emptied the code, so the expected bytes start at offset 0 again. The tuple's own
    // position 1.2 leaves no trace in them.
    builder.EmitTuple(CEmitContext{Tuple(25, 4, Pos({1, 2})), 0, 0, 1});
    EXPECT_EQ(Code(builder), (std::vector<uint8_t>{25, 0, 4, 0}));

    // Slots: 0xFF off the rack, 0 with an empty rack.
    CProcedureImageBuilder slots;
    // The pattern puts only 1.1 on the rack, so the action's 1.5 is absent and gets 0xFF. The next
    // rule has no condition and therefore an empty rack, where both of its actions get 0, even the
    // one that names 1.5 again.
    slots.EmitRule(Rule({List({Tuple(22, 1, Pos({1, 1}))})}, List({Tuple(182, 0, Pos({1, 5}))})),
                   0);
    slots.EmitRule(Rule({}, List({Tuple(182, 0, Pos({1, 5})), Tuple(199, 0, Pos({1, 1}))})), 1);
    // EmitRule does not write the procedure's closing Return. Without this byte RuleDone_1 would
    // lie past the last instruction, and Walk would report the jump to it as not landing on an
    // instruction start.
    slots.PushByte(193);
    slots.Finish();
    std::vector<uint8_t> slotBytes;
    for (const RuleInstruction& instruction : Walk(slots))
        if (instruction.opcode == 182 || instruction.opcode == 199)
            slotBytes.push_back(static_cast<uint8_t>(instruction.operands[0].value));
    EXPECT_EQ(slotBytes, (std::vector<uint8_t>{0xFF, 0, 0}));

    // PushProdSynth needs its node in the rack.
    CProcedureImageBuilder synth;
    // The rule has no condition, so 1.2 cannot be on the rack. Where opcode 182 above is still
    // written with a substitute slot, 208 sets the status.
    synth.EmitRule(Rule({}, List({Tuple(208, 3, Pos({1, 2}))})), 0);
    EXPECT_EQ(synth.state, kBuilderNotInRack);
}

TEST(ProcedureImageBuilderTest, VerbFrameLayout) {
    CIrProcedure procedure;
    procedure.SetKind(kTraversalVerbFrame);
    CIrNodeRef particle = Tuple(101, 0, Pos({1}));
    particle.SetConstant(procedure.GetOperands(), CVarDyn::ConstructStr("up"));
    CIrNodeRef object = Tuple(102, 0, Pos({1}));
    // 1051 is the constant that FixParticleTests looks for in Obj slots when the pattern also has
    // a Particle test; 1052 below is the control that must keep its opcode.
    object.SetConstant(procedure.GetOperands(), CVarDyn::ConstructInt(1051));
    CIrNodeRef otherObject = Tuple(102, 0, Pos({1}));
    otherObject.SetConstant(procedure.GetOperands(), CVarDyn::ConstructInt(1052));
    procedure.AddRule(
        Rule({List({particle, object, otherObject})}, List({Tuple(97, 0, Pos({1}))})));
    auto image = procedure.BuildFrameImage();
    ASSERT_NE(image, nullptr);
    image->Finish();
    ASSERT_EQ(image->state, 0);
    const std::vector<uint8_t> opcodes = Opcodes(Walk(*image));
    // 22, 190 and 193 are the Statement test and its way out, 106 is InitFrame, and 217 begins the
    // rule. Its three tests follow, each with a 191: 101, then 108 for the slot with 1051, then
    // 102 for the slot with 1052. 211, 191, 189, 189 close the rule's head. In the production only
    // 97 comes from the rule's own action list. Of the two final 193s, the first ends the
    // production and the second gives the jump past the production a place to land.
    const std::vector<uint8_t> expected = {22,  190, 193, 106, 217, 101, 191, 108, 191, 102, 191,
                                           211, 191, 189, 189, 103, 107, 97,  104, 193, 193};
    EXPECT_EQ(opcodes, expected);
    // The procedure's own rule is left as it was.
    EXPECT_EQ(procedure.GetRule(0).condition.GetAt(0).GetAt(1).GetOpcode(), 102);
    EXPECT_EQ(procedure.GetRule(0).actions.Count(), 1u);
}

TEST(ProcedureImageBuilderTest, Failures) {
    // A jump to a label nobody defines.
    CIrProcedure procedure;
    CIrNodeRef jump = Tuple(189, 0, Pos({1}));
    jump.SetConstant(procedure.GetOperands(), CVarDyn::ConstructStr("Nowhere"));
    procedure.AddRule(Rule({}, List({jump})));
    auto image = procedure.BuildImage();
    // Building succeeds here, since labels are looked up only when the branches are resolved; the
    // undefined one shows in the state after Serialize.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Serialize().GetLength(), 0u);
    EXPECT_EQ(image->state, kBuilderUndefinedLabel);

    // More than 32 pattern positions in one rule.
    CIrNodeListRef wide;
    // Runs k from 1 to 33, each a different position, which is one more than the 32 rack slots.
    for (uint8_t k = 1; k <= kBuilderMaxRack + 1; ++k) wide.Append(Tuple(22, 1, Pos({1, k})));
    CIrProcedure big;
    big.AddRule(Rule({wide}, List({})));
    // The second oversized rule arrives with the status already set, so it must be skipped without
    // disturbing the result.
    big.AddRule(Rule({wide}, List({})));
    image = big.BuildImage();
    // The builder's limit status also reaches the procedure, so a caller can see the failure
    // without asking the image.
    EXPECT_EQ(big.state, kIrTooMany);
    EXPECT_EQ(image->Serialize().GetLength(), 0u);

    // Too many branches.
    std::vector<std::string> traced;
    // The hook is a plain function pointer, so its lambda can capture nothing; a static pointer is
    // how it reaches the local vector.
    static std::vector<std::string>* sink;
    sink = &traced;
    const DynTraceHook previous =
        DynSetTraceHook([](const char* text) { sink->emplace_back(text); });
    CProcedureImageBuilder builder;
    // Counts from 0 up to and including 32,000, so the last call is branch 32,001 and the first
    // over the limit. Passing it also empties the branch list, hence the count of 0 below.
    for (uint32_t i = 0; i <= kBuilderMaxLabels; ++i) builder.EmitBranch(189, "L");
    // The previous hook goes back before `traced` leaves scope, because `sink` would then point to
    // a dead vector.
    DynSetTraceHook(previous);
    EXPECT_EQ(builder.state, kIrTooMany);
    EXPECT_EQ(builder.GetBranchCount(), 0u);
    EXPECT_EQ(traced.back(), "branch list too large");
}

TEST(ProcedureImageBuilderTest, PropertyKeyLines) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    CRuleCompileState& compile = RuleCompileState();
    compile.propertyKeyFile = file;
    compile.ruleSetName = "Nouns";
    compile.headerKeyword = "Procedure";

    CIrProcedure procedure;
    CIrNodeRef headword = Tuple(17, 147, Pos({1, 1}));
    headword.SetConstant(procedure.GetOperands(), CVarDyn::ConstructStr("house"));
    CIrNodeRef literal = Tuple(26, 61, Pos({1, 1}));
    literal.SetConstant(procedure.GetOperands(), CVarDyn::ConstructStr("  x "));
    CIrNodeRef other = Tuple(17, 144, Pos({1, 1}));
    procedure.AddRule(Rule({List({headword, literal, other})}, List({})));
    auto image = procedure.BuildImage();
    // Cleared before the file is closed, so that a later build in this process does not write to a
    // closed stream.
    compile.propertyKeyFile = nullptr;

    std::fflush(file);
    // A stream open for update needs a flush or a reposition between writing and reading, and the
    // reading has to start at the first line.
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    // Three tests give two lines: the 17 with 147 is written in quotes, the 26 with 61 loses its
    // outer blanks and has no quotes, and the 17 with 144 writes nothing.
    EXPECT_EQ(text, "Nouns\t\"house\"\tProcedure\nNouns\tx\tProcedure\n");
}

// Every instruction the emitter writes decodes, in patterns and in
// productions.
TEST(ProcedureImageBuilderTest, EveryEmittedInstructionDecodes) {
    CIrProcedure procedure;
    // Rule_0 is the label of the one rule built here, so this jump can be resolved and Finish
    // leaves the state at 0.
    CIrNodeRef target = Tuple(189, 0, Pos({1}));
    target.SetConstant(procedure.GetOperands(), CVarDyn::ConstructStr("Rule_0"));
    CIrNodeListRef tests;
    CIrNodeListRef actions;
    for (int opcode = 0; opcode < 256; ++opcode) {
        CIrNodeRef tuple = Tuple(static_cast<uint8_t>(opcode), 3, Pos({1, 1}));
        // Each tuple gets a second position and a constant index whether or not its opcode uses
        // them, so that one loop can serve all opcodes.
        tuple.SetSecondPosition(Pos({1, 2}));
        tuple.SetConstantIndex(1);
        // A branch needs a label that exists, so all three jump opcodes are replaced by the jump
        // to Rule_0.
        if (opcode >= 189 && opcode <= 191) tuple = target;
        // The rack of a production is the pattern's.
        if (opcode != 208 && opcode != 209) tests.Append(tuple);
        actions.Append(tuple);
    }
    // The tests repeat the same few positions, so more than 250 of them still fit in the 32 rack
    // slots. The pattern also puts 1.1 on the rack, which 208 in the actions depends on.
    procedure.AddRule(Rule({tests}, actions));
    auto image = procedure.BuildImage();
    ASSERT_NE(image, nullptr);
    image->Finish();
    ASSERT_EQ(image->state, 0);
    const std::vector<uint8_t> opcodes = Opcodes(Walk(*image));
    // Every written opcode is among those the decoder knows, and the
    // pattern-only forms appear.
    for (uint8_t opcode : {17, 22, 27, 176, 177, 203, 218, 208, 209, 213, 220})
        EXPECT_NE(std::find(opcodes.begin(), opcodes.end(), opcode), opcodes.end()) << int(opcode);
}

}  // namespace
}  // namespace MTBase
