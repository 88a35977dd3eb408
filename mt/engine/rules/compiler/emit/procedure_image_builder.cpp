/*
 * Turns the intermediate rules of a procedure into the interpreter's byte code. Each rule becomes
 * its condition tests, then a production that runs once an alternative has matched. Jumps are
 * written with a zero operand and noted in branches_, labels in definitions_, and ResolveBranches
 * fills in the operands after everything has been emitted. Errors stay in the inherited state: the
 * rule loops stop at the first one, and the number of the rule it happened in is kept for
 * DescribeFailure. Frame procedures share the condition part but have their own entry test and
 * rule ending.
 */
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "mt/engine/rules/compiler/rule_compile_state.h"

namespace MTBase {
namespace {

enum : uint8_t {
    kOpGroupNode = 22,
    kOpParticle = 101,
    kOpObj = 102,
    kOpRemoveReferenced = 103,
    kOpFinishFrameRule = 104,
    kOpInitFrame = 106,
    kOpDeleteParticle = 107,
    kOpMatchParticleObject = 108,
    kOpPushSynthAttr = 176,
    kOpPushStringAttr = 177,
    kOpPushConstant = 185,
    kOpJump = 189,
    kOpJumpIfTrue = 190,
    kOpJumpIfFalse = 191,
    kOpSetNodeRack = 192,
    kOpReturn = 193,
    kOpRuleSucceed = 195,
    kOpMoveAllGroup = 200,
    kOpDefAllGroup = 202,
    kOpCompareEqual = 203,
    kOpPushRuleAllowed = 211,
    kOpBeginRule = 217,
    kOpCompareNotEqual = 218,
};

constexpr int16_t kNodeTypeStatement = 107;
constexpr int32_t kParticleObject = 1051;

bool IsSlotTest(uint8_t opcode) {
    return opcode == 99 || opcode == 101 || opcode == 102 || opcode == 108 || opcode == 110;
}

// Tells which tests are followed by JumpIfFalse inside a pattern. EmitTuple encodes 96 to 98 and
// 100 just like the slot tests 99, 101 and 102, yet only the latter get the jump.
bool FollowsWithFailJump(uint8_t opcode) {
    switch (opcode) {
        case 17:
        case 18:
        case 49:
        case 50:
        case 22:
        case 23:
        case 54:
        case 55:
        case 24:
        case 56:
        case 25:
        case 57:
        case 26:
        case 58:
        case 29:
        case 61:
        case 27:
        case 59:
        case 28:
        case 60:
        case 220:
        case 221:
            return true;
        default:
            return IsSlotTest(opcode);
    }
}

CStrDyn Text(const std::string& text) {
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

// NumberedLabel("RuleDone_", 3) gives "RuleDone_3". Branch and definition meet by this text alone,
// so prefix and number must agree on both sides.
CStrDyn NumberedLabel(const char* prefix, int32_t n) {
    return Text(prefix + std::to_string(n));
}

void CProcedureImageBuilder::Reset() {
    TruncateCode(0);
    branches_.SetCount(0);
    definitions_.SetCount(0);
    limit_ = Limit::kNone;
    // NoteFailedRule records a rule only while this is 0, so an old number would hide the next
    // failure.
    failedRule_ = 0;
}

// The text is empty while nothing has failed. No rule is named when none was noted, as when
// ResolveBranches fails after the rules are done. kIrTooMany has two causes, and limit_ tells them
// apart; without a limit it ends in the general status text.
CStrDyn CProcedureImageBuilder::DescribeFailure() const {
    if (state == 0) return CStrDyn();
    std::string text =
        failedRule_ != 0 ? "Rule " + std::to_string(failedRule_) + ": " : "The rule set: ";
    if (state == kObjectStateNoMemory) {
        text += "out of memory";
    } else if (state == kIrTooMany && limit_ == Limit::kRack) {
        text += "more than " + std::to_string(kBuilderMaxRack) + " pattern nodes";
    } else if (state == kIrTooMany && limit_ == Limit::kLabels) {
        text +=
            "the compiled code passes " + std::to_string(kBuilderMaxLabels) + " branches or labels";
    } else if (state == kImageTooLarge) {
        text += "the compiled code passes " + std::to_string(kImageMaxCode) + " bytes";
    } else {
        text += "the compiled code cannot be built (status " + std::to_string(state) + ")";
    }
    return Text(text);
}

// Must be called right after each rule, since it blames the rule passed in. Only the first failure
// is kept.
void CProcedureImageBuilder::NoteFailedRule(const CIrPatternItem& rule) {
    if (state != 0 && failedRule_ == 0) failedRule_ = rule.number;
}

void CProcedureImageBuilder::EmitBranch(uint8_t opcode, const CStrDyn& label) {
    PushByte(opcode);
    // The offset is taken after the opcode byte, so it points at the operand: a jump at 7 is
    // recorded as 8. When the list cannot take the entry, the operand is left out and the code is
    // unusable, which state records.
    if (!branches_.Append(Label{label, GetCodeLength()}, kBuilderMaxLabels, "branch list too large",
                          *this)) {
        if (state == kIrTooMany) limit_ = Limit::kLabels;
        return;
    }
    PushWord(0);
}

// Emits no bytes; the label stands for the offset of whatever is emitted next.
void CProcedureImageBuilder::DefineLabel(const CStrDyn& label) {
    if (!definitions_.Append(Label{label, GetCodeLength()}, kBuilderMaxLabels,
                             "definition list too large", *this) &&
        state == kIrTooMany)
        limit_ = Limit::kLabels;
}

// Gives the first definition, as ResolveBranches does, and -1 for an unknown label. It has to be
// asked before ResolveBranches, which empties the list.
int32_t CProcedureImageBuilder::FindLabel(const CStrDyn& label) const {
    for (uint32_t i = 0; i < definitions_.GetCount(); ++i)
        if (definitions_[i].label.Equals(label)) return definitions_[i].offset;
    return -1;
}

void CProcedureImageBuilder::ResolveBranches() {
    if (branches_.GetCapacity() == 0 || definitions_.GetCapacity() == 0 || GetCode() == nullptr ||
        state != 0)
        return;
    // The first definition of each label.
    std::unordered_map<std::string, int32_t> defined;
    for (uint32_t i = 0; i < definitions_.GetCount(); ++i) {
        const CStrDyn& label = definitions_[i].label;
        defined.emplace(std::string(label.GetText(), label.GetLength()), definitions_[i].offset);
    }
    for (uint32_t i = 0; i < branches_.GetCount(); ++i) {
        const CStrDyn& label = branches_[i].label;
        const auto found = defined.find(std::string(label.GetText(), label.GetLength()));
        if (found == defined.end()) {
            // Branches before this one are already patched, but both lists stay filled and state
            // marks the code as failed.
            state = kBuilderUndefinedLabel;
            return;
        }
        // Targets are absolute offsets in one word, low byte first: JumpIfFalse at 7 to a label at
        // 19 becomes 191, 19, 0.
        PatchWord(static_cast<uint32_t>(branches_[i].offset), static_cast<uint16_t>(found->second));
    }
    branches_.Empty();
    definitions_.Empty();
}

void CProcedureImageBuilder::EmitProcedure(CIrProcedure& procedure) {
    for (uint32_t n = 0; n < procedure.GetRuleCount() && state == 0; ++n) {
        const CIrPatternItem rule = procedure.GetRule(n);
        EmitRule(rule, n);
        NoteFailedRule(rule);
    }
    // RuleDone_ of the last rule falls on this instruction, so it is where the code arrives when
    // that rule does not match. A procedure without rules is this one byte.
    PushByte(kOpReturn);
}

// Leaves RuleDone_n undefined: the caller must define it after the production, or ResolveBranches
// fails.
void CProcedureImageBuilder::EmitRuleHead(const CIrPatternItem& rule, uint32_t n) {
    PushByte(kOpBeginRule);
    PushWord(static_cast<uint16_t>(n));
    DefineLabel(NumberedLabel("Rule_", n));
    EmitAlternatives(rule.condition, n);
    // Reached only when every alternative has failed, because a match jumps to RuleProduction_n. A
    // rule without alternatives comes straight here and its production never runs.
    EmitBranch(kOpJump, NumberedLabel("RuleDone_", n));
    DefineLabel(NumberedLabel("RuleProduction_", n));
}

void CProcedureImageBuilder::EmitRule(const CIrPatternItem& rule, uint32_t n) {
    EmitRuleHead(rule, n);
    // Has to come before the actions, whose slot operands are looked up in the rack built here.
    EmitPreamble(rule.condition, rule.actions);
    EmitActions(rule.actions);
    PushByte(kOpRuleSucceed);
    DefineLabel(NumberedLabel("RuleDone_", n));
}

void CProcedureImageBuilder::EmitAlternatives(const CIrNodeSetRef& conditions, uint32_t n) {
    // A reference to the shared compile state: numbering runs on from rule to rule, so no two
    // alternatives share a PatternFail_ label.
    int32_t& counter = RuleCompileState().patternFailCounter;
    for (uint32_t i = 0; i < conditions.Count(); ++i) {
        // Every test of the alternative fails to this one label, which is defined where the next
        // alternative starts. For rule 4 with the counter at 100 and two alternatives,
        // PatternFail_100 is the start of the second and PatternFail_101 is the jump to
        // RuleDone_4.
        const int32_t k = counter;
        const CIrNodeListRef alternative = conditions.GetAt(i);
        for (uint32_t t = 0; t < alternative.Count(); ++t)
            EmitTuple(CEmitContext{alternative.GetAt(t), 1, k, 1});
        PushByte(kOpPushRuleAllowed);
        PushWord(static_cast<uint16_t>(n));
        // A rule that is not allowed is left altogether, without trying its other alternatives.
        EmitBranch(kOpJumpIfFalse, NumberedLabel("RuleDone_", n));
        EmitBranch(kOpJump, NumberedLabel("RuleProduction_", n));
        DefineLabel(NumberedLabel("PatternFail_", k));
        ++counter;
    }
}

void CProcedureImageBuilder::EmitPreamble(const CIrNodeSetRef& conditions,
                                          const CIrNodeListRef& actions) {
    for (uint32_t i = 0; i < actions.Count(); ++i) {
        const CIrNodeRef action = actions.GetAt(i);
        // MoveAllGroup itself carries no position, so each one has its position announced here,
        // ahead of the production.
        if (action.GetOpcode() != kOpMoveAllGroup) continue;
        PushByte(kOpDefAllGroup);
        PushPosition(action.GetPrimaryPosition());
        PushByte(0);
    }
    // Collects the distinct primary positions of all alternatives, not just the matching one. The
    // production is shared by them, so its slot numbers must not depend on which one matched.
    rack_.Clear();
    for (uint32_t i = 0; i < conditions.Count(); ++i) {
        const CIrNodeListRef alternative = conditions.GetAt(i);
        for (uint32_t t = 0; t < alternative.Count(); ++t)
            rack_.AddUnique(alternative.GetAt(t).GetPrimaryPosition(), 0);
    }
    // Slots are indexes into the sorted rack, so sorting must precede both the loads below and the
    // lookups in Slot.
    rack_.Sort();
    if (rack_.state != 0) state = rack_.state;
    if (rack_.GetCount() > kBuilderMaxRack) {
        state = kIrTooMany;
        limit_ = Limit::kRack;
    }
    if (state != 0) return;
    // Loads the highest slot first: two positions give slot 1, then slot 0. The test before the
    // decrement makes an empty rack emit nothing.
    for (uint32_t s = rack_.GetCount(); s-- > 0;) {
        PushByte(kOpSetNodeRack);
        PushPosition(rack_.GetAt(s));
        PushByte(static_cast<uint8_t>(s));
    }
}

void CProcedureImageBuilder::EmitActions(const CIrNodeListRef& actions) {
    // Fail jumps belong to patterns, so an opcode that tests in a pattern is emitted here without
    // one.
    for (uint32_t i = 0; i < actions.Count(); ++i)
        EmitTuple(CEmitContext{actions.GetAt(i), 0, 0, 1});
}

// Builds no rack; slot operands come from rack_ as it stands at the call.
void CProcedureImageBuilder::EmitActionsAndReturn(const CIrNodeListRef& actions) {
    EmitActions(actions);
    PushByte(kOpReturn);
}

// Writes the level count and then one byte for each level: {1} becomes 1, 1, and an empty position
// the single byte 0.
void CProcedureImageBuilder::PushPosition(const CTreePos& position) {
    PushByte(position.GetLevelCount());
    for (uint8_t k = 0; k < position.GetLevelCount(); ++k) PushByte(position.GetLevel(k));
}

// A position outside the rack gives 0xFF rather than an error; opcodes 208 and 209 check for it
// first.
uint8_t CProcedureImageBuilder::Slot(const CTreePos& position) {
    const uint32_t slot = rack_.IndexOf(position);
    return slot == kNodeRackAbsent ? 0xFF : static_cast<uint8_t>(slot);
}

// Writes a line to a side file and adds nothing to the code. The key is the tuple's description
// after its first colon, without surrounding spaces, so "x: abc " gives "abc". Without a colon the
// key is empty and the line is still written.
void CProcedureImageBuilder::WritePropertyKey(const CIrNodeRef& tuple) {
    CRuleCompileState& compile = RuleCompileState();
    if (compile.propertyKeyFile == nullptr) return;
    const CStrDyn described = tuple.Describe(GetOperands());
    std::string text(described.GetText(), described.GetLength());
    const size_t colon = text.find(':');
    text = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    const size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    std::fprintf(compile.propertyKeyFile, "%s\t%s\t%s\n", compile.ruleSetName.GetText(),
                 text.c_str(), compile.headerKeyword.GetText());
}

// Most tuples become one instruction whose opcode is the tuple's own; 26, 58, 29 and 61 become
// three. Productions write an empty reference where a pattern writes its position. A tuple that
// has no form in its context returns early and leaves neither code nor a fail jump.
void CProcedureImageBuilder::EmitTuple(const CEmitContext& context) {
    const CIrNodeRef& tuple = context.tuple;
    const uint8_t opcode = tuple.GetOpcode();
    const bool pattern = context.inPattern != 0;
    // In productions the position {1}, written as an empty reference.
    const auto pos = [&] {
        if (pattern)
            PushPosition(tuple.GetPrimaryPosition());
        else
            PushByte(0);
    };
    // Keeps the low 16 bits, so -1 is written as 0xFFFF.
    const auto word = [&](int32_t value) { PushWord(static_cast<uint16_t>(value)); };
    const int16_t attrClass = tuple.GetClass();
    if (((opcode == 17 || opcode == 18) && attrClass == 147) ||
        (opcode == 26 && (attrClass == 0 || attrClass == 61)))
        WritePropertyKey(tuple);

    switch (opcode) {
        case 17:
        case 18:
        case 49:
        case 50:
            PushByte(opcode);
            pos();
            word(tuple.GetAddress());
            word(attrClass);
            word(tuple.GetConstantIndex());
            word(tuple.GetPartOfSpeech());
            break;
        case 19:
        case 20:
        case 21:
        case 204:
            // Action-only opcodes: inside a pattern the tuple is skipped without an error.
            if (pattern) return;
            PushByte(opcode);
            word(tuple.GetAddress());
            word(attrClass);
            word(tuple.GetConstantIndex());
            word(tuple.GetPartOfSpeech());
            if (opcode == 204) word(tuple.GetExtra());
            break;
        case 22:
        case 23:
        case 54:
        case 55:
            PushByte(opcode);
            pos();
            word(tuple.GetAddress());
            word(attrClass);
            break;
        case 24:
        case 56:
            PushByte(opcode);
            word(attrClass);
            word(tuple.GetConstantIndex());
            break;
        case 25:
        case 57:
            PushByte(opcode);
            pos();
            word(attrClass);
            break;
        case 26:
        case 58:
        case 29:
        case 61: {
            // There is no single instruction for these tests: push the attribute, push the
            // constant, compare. The negated forms 58 and 61 differ only in the compare, 218
            // instead of 203, and the fail jump then uses its result.
            const bool synth = opcode == 26 || opcode == 58;
            PushByte(synth ? kOpPushSynthAttr : kOpPushStringAttr);
            pos();
            word(tuple.GetAddress());
            word(attrClass);
            if (!synth) word(tuple.GetPartOfSpeech());
            PushByte(kOpPushConstant);
            word(tuple.GetConstantIndex());
            PushByte(opcode == 26 || opcode == 29 ? kOpCompareEqual : kOpCompareNotEqual);
            break;
        }
        case 27:
        case 59:
        case 28:
        case 60:
        case 220:
        case 221:
            PushByte(opcode);
            // Both positions are written in full even in a production, where the other tests write
            // the empty reference.
            PushPosition(tuple.GetPrimaryPosition());
            PushPosition(tuple.GetSecondPosition());
            // The length depends on the opcode: 27 and 59 carry two words after the positions, 220
            // and 221 one, 28 and 60 none.
            if (opcode != 28 && opcode != 60) word(attrClass);
            if (opcode == 27 || opcode == 59) word(tuple.GetPartOfSpeech());
            break;
        case 96:
        case 97:
        case 98:
        case 100:
        case 105:
        case 109:
        case 111:
        case 185:
        case 194:
        case 99:
        case 101:
        case 102:
        case 108:
        case 110:
            PushByte(opcode);
            word(tuple.GetConstantIndex());
            break;
        case 103:
        case 104:
        case 107:
        case 112:
        case 187:
        case 188:
        case 206:
        case 212:
        case 223:
            PushByte(opcode);
            break;
        case 176:
            PushByte(opcode);
            // Always the empty reference and address 0, whatever the tuple's position; in a
            // pattern too.
            PushByte(0);
            word(0);
            word(attrClass);
            break;
        case 177:
            PushByte(opcode);
            PushByte(0);
            word(0);
            word(attrClass);
            word(tuple.GetConstantIndex());
            break;
        case 178:
        case 179:
        case 180:
        case 181:
        case 183:
        case 186:
        case 210:
        case 214:
            PushByte(opcode);
            word(attrClass);
            break;
        case 184:
            PushByte(opcode);
            word(tuple.GetAddress());
            word(attrClass);
            break;
        case 219:
            if (pattern) return;
            PushByte(opcode);
            word(tuple.GetAddress());
            word(attrClass);
            break;
        case 205:
        case 215:
        case 216:
            if (pattern) return;
            PushByte(opcode);
            word(tuple.GetAddress());
            break;
        case 182:
        case 196:
        case 197:
        case 199:
            PushByte(opcode);
            PushByte(Slot(tuple.GetPrimaryPosition()));
            break;
        case 201:
        case 213:
            PushByte(opcode);
            PushByte(Slot(tuple.GetPrimaryPosition()));
            // This operand is a single byte, so only the low 8 bits of the class are kept.
            PushByte(static_cast<uint8_t>(attrClass));
            break;
        case 208:
        case 209:
            PushByte(opcode);
            // These opcodes need a node loaded by the preamble. The opcode byte is already out at
            // this point, so the code is incomplete and state stops the rule loop.
            if (!rack_.Contains(tuple.GetPrimaryPosition())) {
                state = kBuilderNotInRack;
                return;
            }
            PushByte(Slot(tuple.GetPrimaryPosition()));
            word(tuple.GetAddress());
            word(attrClass);
            break;
        case kOpJump:
        case kOpJumpIfTrue:
        case kOpJumpIfFalse:
            // The label name is the text of the tuple's constant. It shares one name space with
            // the generated labels and must be defined somewhere, or ResolveBranches fails.
            EmitBranch(opcode, tuple.GetConstant(GetOperands()).ToStrDyn());
            break;
        case kOpMoveAllGroup:
            PushByte(opcode);
            // The same zero byte that EmitPreamble puts after the position in DefAllGroup.
            PushByte(0);
            break;
        default:
            return;
    }
    // Comes after the whole test, including the three-instruction forms, so the jump sees the
    // final result.
    if (pattern && context.emitFailJump != 0 && FollowsWithFailJump(opcode))
        EmitBranch(kOpJumpIfFalse, NumberedLabel("PatternFail_", context.failLabel));
}

// Opens with a test that returns at once unless it holds. In empty code the test takes bytes 0 to
// 5, the jump 6 to 8 and Return byte 9, so SkipReturn is 10, where InitFrame stands.
void CProcedureImageBuilder::EmitFrameProcedure(CIrProcedure& procedure) {
    PushByte(kOpGroupNode);
    PushByte(0);
    PushWord(0);
    PushWord(static_cast<uint16_t>(kNodeTypeStatement));
    EmitBranch(kOpJumpIfTrue, "SkipReturn");
    PushByte(kOpReturn);
    DefineLabel("SkipReturn");
    PushByte(kOpInitFrame);
    for (uint32_t n = 0; n < procedure.GetRuleCount() && state == 0; ++n) {
        const CIrPatternItem rule = procedure.GetRule(n);
        EmitFrameRule(rule, n);
        NoteFailedRule(rule);
    }
    PushByte(kOpReturn);
}

void CProcedureImageBuilder::EmitFrameRule(const CIrPatternItem& source, uint32_t n) {
    // A copy, because FixParticleTests rewrites both the condition and the actions.
    CIrPatternItem rule = source;
    FixParticleTests(rule);
    EmitRuleHead(rule, n);
    PushByte(kOpRemoveReferenced);
    EmitActions(rule.actions);
    PushByte(kOpFinishFrameRule);
    // A frame rule that matched ends the whole procedure, so later rules are not tried. A failed
    // condition goes to RuleDone_n, just past this instruction.
    PushByte(kOpReturn);
    DefineLabel(NumberedLabel("RuleDone_", n));
}

// Changes a rule only if some alternative holds opcode 101. It then puts DeleteParticle ahead of
// the actions and rewrites matching Obj tests in every alternative, including those without a 101.
void CProcedureImageBuilder::FixParticleTests(CIrPatternItem& rule) {
    bool particle = false;
    for (uint32_t i = 0; i < rule.condition.Count() && !particle; ++i) {
        const CIrNodeListRef alternative = rule.condition.GetAt(i);
        for (uint32_t t = 0; t < alternative.Count() && !particle; ++t)
            particle = alternative.GetAt(t).GetOpcode() == kOpParticle;
    }
    if (!particle) return;
    CIrNodeRef remove;
    remove.SetOpcode(kOpDeleteParticle);
    CIrNodeListRef actions;
    actions.Append(remove);
    // Appended after the delete, so actions A, B become 107, A, B.
    actions.AppendAll(rule.actions);
    rule.actions = actions;
    CIrNodeSetRef condition;
    for (uint32_t i = 0; i < rule.condition.Count(); ++i) {
        CIrNodeListRef alternative = rule.condition.GetAt(i);
        for (uint32_t t = 0; t < alternative.Count(); ++t) {
            CIrNodeRef tuple = alternative.GetAt(t);
            const CVarDyn value = tuple.GetConstant(GetOperands());
            // The type is checked before the value, since the comparison with 1051 applies to
            // integer constants only.
            if (tuple.GetOpcode() != kOpObj || value.type != kVarDynInt ||
                value.value != kParticleObject)
                continue;
            // Only the opcode changes. The constant index stays, and 108 has the same encoding and
            // fail jump as 102.
            tuple.SetOpcode(kOpMatchParticleObject);
            alternative.SetAt(t, tuple);
        }
        condition.Append(alternative);
    }
    rule.condition = condition;
}

}  // namespace MTBase
