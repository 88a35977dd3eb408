/*
 * Collects intermediate rules and turns them into a procedure image. Rules are appended or
 * inserted while compiling; building the image first replaces rules with optional nodes by their
 * variants, then passes the whole procedure to a builder prepared with its kind, name and
 * operands. Failures are recorded in the procedure's state, which stops the later steps.
 */
#include "mt/engine/rules/compiler/emit/ir_procedure.h"

#include <new>

#include "mt/engine/rules/compiler/emit/opt_code_gen.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/emit/rule_listing.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"

namespace MTBase {

bool CIrProcedure::Reserve(uint32_t n) {
    return rules_.Reserve(n, kIrProcedureMaxRules, "Too many rules in intermediate", *this);
}

void CIrProcedure::AddRule(const CIrPatternItem& rule) {
    // The copy is taken before Reserve because the argument may refer to an element of rules_,
    // whose storage Reserve can replace or release.
    const CIrPatternItem kept = rule;
    const bool room = Reserve(rules_.GetCount() + 1u);
    CRuleCompileState& compile = RuleCompileState();
    if (compile.listing && compile.ruleListFile != nullptr) ListRule(compile, *this);
    compile.consumedText.Release();
    if (!room) return;
    rules_[rules_.GetCount()] = kept;
    rules_.SetCount(rules_.GetCount() + 1u);
}

void CIrProcedure::InsertRuleAfter(uint32_t i, const CIrPatternItem& rule) {
    const uint32_t count = rules_.GetCount();
    if (i == 0 && count == 0) {
        AddRule(rule);
        return;
    }
    if (i >= count) return;
    const CIrPatternItem kept = rule;
    if (!Reserve(count + 1u)) return;
    // Shifts from the end so that no rule is overwritten before it has moved: with three rules and
    // i = 0, rule 2 goes to 3, then 1 to 2, and slot 1 is free.
    for (uint32_t k = count; k > i + 1; --k) rules_[k] = rules_[k - 1];
    rules_[i + 1] = kept;
    rules_.SetCount(count + 1u);
}

CIrPatternItem CIrProcedure::GetRule(uint32_t i) const {
    return i < rules_.GetCount() ? rules_[i] : CIrPatternItem();
}

// With optional nodes x and y, the first pass gives "x, y still optional", "y" and "neither"; the
// second splits the first of these, so the order ends as xy, x, y, neither. Each split removes one
// mark from both variants, so the loop ends.
void CIrProcedure::ExpandOptionals() {
    bool changed = true;
    while (changed && state == 0) {
        changed = false;
        for (uint32_t i = 0; i < rules_.GetCount() && state == 0; ++i) {
            CIrPatternItem absent = rules_[i];
            CTreePos position;
            if (!absent.condition.FindMarkedPosition(position)) continue;
            rules_[i].condition.SetMark(position, 0);
            absent.condition.RemoveOptional(position);
            absent.actions.RemoveOptional(position);
            if (rules_[i].condition.state != 0 || absent.condition.state != 0 ||
                absent.actions.state != 0) {
                state = kObjectStateNoMemory;
                return;
            }
            // If there is no room, Reserve sets the state and both loops stop on it.
            InsertRuleAfter(i, absent);
            changed = true;
        }
    }
}

std::unique_ptr<CProcedureImageBuilder> CIrProcedure::MakeBuilder(bool optimise) {
    std::unique_ptr<CProcedureImageBuilder> builder(
        optimise ? new (std::nothrow) COptCodeGen() : new (std::nothrow) CProcedureImageBuilder());
    if (builder == nullptr) {
        state = kObjectStateNoMemory;
        return nullptr;
    }
    builder->SetTraversalKind(kind_);
    builder->SetName(name_);
    builder->CopyOperandsFrom(operands_);
    return builder;
}

std::unique_ptr<CProcedureImageBuilder> CIrProcedure::BuildImage() {
    ExpandOptionals();
    if (state != 0) return nullptr;
    const bool optimise =
        RuleCompileState().optimise && kind_ != kTraversalProcedure && kind_ != kTraversalVerbFrame;
    std::unique_ptr<CProcedureImageBuilder> builder = MakeBuilder(optimise);
    if (builder == nullptr) return nullptr;
    builder->EmitProcedure(*this);
    // The builder is returned even when emitting failed, so callers check its state as well as for
    // null.
    if (builder->state != 0) state = builder->state;
    return builder;
}

std::unique_ptr<CProcedureImageBuilder> CIrProcedure::BuildFrameImage() {
    std::unique_ptr<CProcedureImageBuilder> builder = MakeBuilder();
    if (builder == nullptr) return nullptr;
    builder->EmitFrameProcedure(*this);
    if (builder->state != 0) state = builder->state;
    return builder;
}

}  // namespace MTBase
