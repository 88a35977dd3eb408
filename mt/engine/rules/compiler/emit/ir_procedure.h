// CIrPatternItem: one rule in the compiler's intermediate form, its
// condition (a tuple set: alternatives of tests) and its actions (a tuple
// list). CIrProcedure: the procedure under construction, its rules in
// order of addition with the operand tables their tuples index.
//
// A procedure holds at most 32,000 rules. Making room for n rules:
//   n over 32,000: "Too many rules in intermediate" to the trace hook,
//   status 3050, every rule released;
//   n within the capacity: nothing;
//   else the storage grows (ir_array.h); memory short: status 3000 and every
//   rule released.
// AddRule and InsertRuleAfter add nothing when that fails. Not
// thread-safe: the procedure belongs to the compile in progress.
#pragma once

#include <cstdint>
#include <memory>

#include "mt/engine/rules/compiler/ir_node_set.h"
#include "mt/engine/rules/image/procedure_operands.h"

namespace MTBase {

class CProcedureImageBuilder;

inline constexpr uint32_t kIrProcedureMaxRules = 32000;

struct CIrPatternItem {
    int32_t status = 0;
    CIrNodeSetRef condition;
    CIrNodeListRef actions;
    // The rule's place in its rule set, from 1 (the variants of its
    // optional nodes share it); 0 when unknown. Compile errors name it.
    uint32_t number = 0;
};

class CIrProcedure : public CObjectState {
  public:
    void SetName(const CStrDyn& name) { name_ = name; }
    const CStrDyn& GetName() const { return name_; }
    void SetKind(uint8_t kind) { kind_ = kind; }
    uint8_t GetKind() const { return kind_; }
    CProcedureOperands& GetOperands() { return operands_; }

    bool Reserve(uint32_t n);
    // Appends a copy of the rule (condition and actions shared); lists it
    // first when the compile state's listing is on (rule_listing.h), and
    // empties the compile state's consumed text in every case.
    void AddRule(const CIrPatternItem& rule);
    // Inserts a copy right after rule i; with i 0 on an empty procedure
    // AddRule; nothing for i at or past the count otherwise.
    void InsertRuleAfter(uint32_t i, const CIrPatternItem& rule);
    uint32_t GetRuleCount() const { return rules_.GetCount(); }
    // Rule i; past the end an empty rule.
    CIrPatternItem GetRule(uint32_t i) const;

    // Every rule with optional pattern nodes becomes one rule per choice
    // of present and absent nodes, the present variant first at every
    // level (2^k rules for k nodes), in place.
    void ExpandOptionals();
    // Expands, then emits the rules: with the optimising emitter
    // (opt_code_gen.h) when the compile state's optimise flag is set and
    // this is a rule procedure (not a call or verb-frame procedure), else
    // with the plain builder. The builder's
    // status, when not 0, becomes the procedure's. Null when the expansion
    // failed (the procedure's status says why) or no builder could be made
    // (status 3000).
    std::unique_ptr<CProcedureImageBuilder> BuildImage();
    // The verb-frame layout of the rules as they stand (no expansion).
    std::unique_ptr<CProcedureImageBuilder> BuildFrameImage();

    // A builder with this procedure's kind, name and operand tables (the
    // optimising emitter when `optimise`, else the plain one); null, with
    // status 3000, when memory is short.
    std::unique_ptr<CProcedureImageBuilder> MakeBuilder(bool optimise = false);

    // The last number the rule listing wrote; restarts with the first rule.
    uint16_t ruleNumber = 0;

  private:
    CStrDyn name_;
    uint8_t kind_ = 0;
    CProcedureOperands operands_;
    CIrArray<CIrPatternItem> rules_;
};

}  // namespace MTBase
