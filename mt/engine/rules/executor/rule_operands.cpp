/*
 * Reads the operand's path up to `steps`, either building a position level by level or asking the
 * walker for the node, and leaves the path untouched when there are no steps.
 */
#include "mt/engine/rules/executor/rule_operands.h"

MTBase::CTreePos RuleReferencePos(const MTBase::RuleOperand& ref) {
    MTBase::CTreePos pos;
    if (ref.steps > 0) {
        pos.SetSingle(ref.path[0]);
        for (uint8_t i = 1; i < ref.steps; ++i) pos.PushLevel(ref.path[i]);
    }
    return pos;
}

CTreeNode ResolveRuleReference(const CTreeWalker& walker, const MTBase::RuleOperand& ref) {
    if (ref.steps == 0) return walker.GetCurrentNode();
    return walker.Resolve(ref.path, ref.steps);
}
