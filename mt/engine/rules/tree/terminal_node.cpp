/*
 * Derives both the node type and the debug label from one flag, where any non-zero value means
 * start.
 */
#include "mt/engine/rules/tree/terminal_node.h"

#include "mt/engine/core/rule_keywords.h"

int32_t CTerminalNode::GetNodeType() const {
    return start != 0 ? MTBase::RuleNodeType::Start : MTBase::RuleNodeType::End;
}

MTBase::CStrDyn CTerminalNode::GetDebugText(int32_t) {
    return MTBase::CStrDyn(start != 0 ? "START" : "END");
}
