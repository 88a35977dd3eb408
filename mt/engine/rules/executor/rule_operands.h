// How the interpreter reads node-reference operands (N): the steps as a
// tree position, and the node they name from a walker.
#pragma once

#include "mt/engine/rules/image/rule_opcodes.h"
#include "mt/engine/rules/tree/tree_walker.h"
#include "mt/libraries/objectstate/tree_pos.h"

// The position an N operand names (no steps: the current node).
MTBase::CTreePos RuleReferencePos(const MTBase::RuleOperand& ref);
// The node an N operand names from the walker; empty when none.
CTreeNode ResolveRuleReference(const CTreeWalker& walker, const MTBase::RuleOperand& ref);
