/*
 * Stores the sentence's nodes under 1-based indexes and its values under 0-based ones, with range
 * checks on the value accessors.
 */
#include "mt/engine/rules/tree/root_node.h"

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/tree/tree_dump.h"

using MTBase::CVarDyn;

int32_t CRootNode::GetNodeType() const {
    return MTBase::RuleNodeType::Root;
}

int32_t CRootNode::AddRootItem(const CTreeNode& node) {
    // Counted before the add, so the first node gets 1 and 0 never names an item.
    const uint32_t index = nodeList.GetSize() + 1;
    nodeList.Add(node);
    return static_cast<int32_t>(index);
}

CTreeNode CRootNode::GetRootItem(int32_t index) {
    // Has to come before the unsigned subtraction, where index 0 would wrap to 4294967295.
    if (index < 1) return CTreeNode();
    return nodeList.GetAt(static_cast<uint32_t>(index) - 1);
}

CVarDyn CRootNode::GetRootValue(int32_t index) {
    if (index < 0 || index >= kRootValueCount) return CVarDyn();
    return values.items[index];
}

void CRootNode::SetRootValue(int32_t index, const CVarDyn& value) {
    if (index < 0 || index >= kRootValueCount) return;
    values.items[index] = value;
}

MTBase::CStrDyn CRootNode::GetDebugText(int32_t flag) {
    return TreeDump(*this, flag);
}
