// CProcedureImageBuilder: lays out a procedure in the compiler's
// intermediate form (ir_procedure.h) as the byte code of a procedure image
// (rule_opcodes.h).
//
// Plain layout (EmitProcedure), for each rule n:
//   BeginRule n                        "Rule_n"
//   per alternative of the condition (k from the process-wide
//   pattern-fail counter, one per alternative):
//     each test, then JumpIfFalse "PatternFail_k"
//     PushRuleAllowed n; JumpIfFalse "RuleDone_n"; Jump "RuleProduction_n"
//                                      "PatternFail_k"
//   Jump "RuleDone_n"
//                                      "RuleProduction_n"
//   DefAllGroup per MoveAllGroup action; SetNodeRack per pattern position,
//   highest slot first; the actions; RuleSucceed
//                                      "RuleDone_n"
// and one Return after the last rule. The verb-frame layout
// (EmitFrameProcedure) tests for a Statement node first, runs InitFrame,
// and ends each production with FinishFrameRule and Return.
//
// Branches are written with two placeholder bytes and resolved by Finish
// (ResolveBranches), which Serialize calls: each branch gets the offset of
// the first definition of its label; an undefined label sets 3002 and the
// serialised record is empty. More than 32,000 branches or definitions:
// "branch list too large" / "definition list too large" to the trace
// hook and 3050. A rule whose pattern has more than 32 positions is
// refused with 3050 (the executor keeps 32 node registers). Once the
// status is not 0 no further rule is emitted; DescribeFailure then names
// the limit and the rule that passed it. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/node_rack.h"
#include "mt/engine/rules/image/procedure_image.h"

namespace MTBase {

inline constexpr uint32_t kBuilderMaxLabels = 32000;
inline constexpr uint32_t kBuilderMaxRack = 32;
inline constexpr int32_t kBuilderUndefinedLabel = 3002;
inline constexpr int32_t kBuilderNotInRack = -1;

struct CEmitContext {
    CIrNodeRef tuple;
    uint8_t inPattern = 0;     // 1 in pattern alternatives, 0 in productions
    int32_t failLabel = 0;     // k of "PatternFail_k"
    uint8_t emitFailJump = 1;  // tests in patterns jump to the fail label
};

class CProcedureImageBuilder : public CProcedureImage {
  public:
    struct Label {
        CStrDyn label;
        int32_t offset = 0;
    };

    CProcedureImageBuilder() = default;
    ~CProcedureImageBuilder() override = default;

    void Finish() override { ResolveBranches(); }
    virtual void EmitProcedure(CIrProcedure& procedure);

    void CopyOperandsFrom(const CProcedureOperands& operands) { GetOperands().Assign(operands); }
    // Code, branches and definitions back to empty, and no failure noted.
    void Reset();
    // Why the status is not 0, for a compile error: the limit passed and,
    // when known, the rule that passed it ("Rule 4: ..."); empty while the
    // status is 0.
    CStrDyn DescribeFailure() const;
    void EmitBranch(uint8_t opcode, const CStrDyn& label);
    void DefineLabel(const CStrDyn& label);
    void ResolveBranches();

    void EmitRule(const CIrPatternItem& rule, uint32_t n);
    void EmitAlternatives(const CIrNodeSetRef& conditions, uint32_t n);
    void EmitPreamble(const CIrNodeSetRef& conditions, const CIrNodeListRef& actions);
    void EmitActions(const CIrNodeListRef& actions);
    void EmitActionsAndReturn(const CIrNodeListRef& actions);
    void EmitTuple(const CEmitContext& context);

    void EmitFrameProcedure(CIrProcedure& procedure);
    void EmitFrameRule(const CIrPatternItem& rule, uint32_t n);
    // With a Particle slot test in the pattern: DeleteParticle first among
    // the actions, and Obj slots of the constant 1051 become
    // MatchParticleObject.
    void FixParticleTests(CIrPatternItem& rule);

    uint32_t GetBranchCount() const { return branches_.GetCount(); }
    // The offset of the first definition of `label`; -1 when it has none
    // (every label once Finish has resolved the branches).
    int32_t FindLabel(const CStrDyn& label) const;
    uint32_t GetDefinitionCount() const { return definitions_.GetCount(); }

  protected:
    // Notes `rule` as the one that passed a limit when the status has
    // turned non-zero and no rule is noted yet.
    void NoteFailedRule(const CIrPatternItem& rule);

  private:
    enum class Limit : uint8_t { kNone, kLabels, kRack };

    // BeginRule, the alternatives, the jump past the production and the
    // production's label.
    void EmitRuleHead(const CIrPatternItem& rule, uint32_t n);
    void PushPosition(const CTreePos& position);
    // The rack slot as a byte: 0 for an empty rack, 0xFF when absent.
    uint8_t Slot(const CTreePos& position);
    void WritePropertyKey(const CIrNodeRef& tuple);

    CNodeRack rack_;
    Limit limit_ = Limit::kNone;
    uint32_t failedRule_ = 0;
    CIrArray<Label> branches_;
    CIrArray<Label> definitions_;
};

// "Rule_3", "PatternFail_12" ...
CStrDyn NumberedLabel(const char* prefix, int32_t n);

}  // namespace MTBase
