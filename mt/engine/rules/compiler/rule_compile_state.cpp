/*
 * Holds the process's one compile state; including both headers lets its unique_ptr members
 * destroy types that rule_compile_state.h only declares.
 */
#include "mt/engine/rules/compiler/rule_compile_state.h"

#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"

namespace MTBase {

CRuleCompileState::CRuleCompileState() = default;
CRuleCompileState::~CRuleCompileState() = default;

CRuleCompileState& RuleCompileState() {
    // Constructed on the first call, not at program start.
    static CRuleCompileState state;
    return state;
}

}  // namespace MTBase
