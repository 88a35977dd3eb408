// Node addresses: resolving a path from a node and building one between two
// nodes.
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/tree_node.h"

using MTBase::CNodePath;
using MTBase::CNodePathBody;

namespace {

CTreeNodeRep* ChildNumber(CTreeNodeRep* node, uint32_t n) {
    CTreeNodeRep* child = node->firstChild.GetRep();
    for (uint32_t i = 1; i < n && child != nullptr; ++i) child = child->nextSibling.GetRep();
    return child;
}

CTreeNodeRep* ChildOfType(CTreeNodeRep* node, int32_t type) {
    CTreeNodeRep* child = node->firstChild.GetRep();
    while (child != nullptr && child->GetNodeType() != type) child = child->nextSibling.GetRep();
    return child;
}

CTreeNodeRep* AncestorOfType(CTreeNodeRep* node, int32_t type) {
    for (CTreeNodeRep* up = node->parent.GetRep(); up != nullptr; up = up->parent.GetRep()) {
        const int32_t upType = up->GetNodeType();
        if (upType == MTBase::RuleNodeType::Root) return nullptr;
        if (upType == type) return up;
    }
    return nullptr;
}

// The first child of type `type` of `node`, then of its primary reference,
// and so on. The primary references are followed with a cycle check
// (Brent's): `mark` is the node seen at the last power-of-two step, and
// meeting it again means the references go round.
CTreeNodeRep* PrimaryChildOfType(CTreeNodeRep* node, int32_t type) {
    CTreeNode current(node);
    CTreeNodeRep* mark = node;
    uint32_t steps = 0;
    uint32_t power = 1;
    for (;;) {
        CTreeNodeRep* found = ChildOfType(current.GetRep(), type);
        if (found == nullptr) return nullptr;
        CTreeNode next = current.GetPrimaryRef();
        if (next.IsEmpty()) return found;
        current = next;
        if (current.GetRep() == mark) return nullptr;
        if (++steps == power) {
            mark = current.GetRep();
            power *= 2;
            steps = 0;
        }
    }
}

}  // namespace

CTreeNodeRep* CTreeNode::ResolvePath(const CNodePath& path) const {
    CTreeNodeRep* node = body_;
    const CNodePathBody* steps = path.GetBody();
    if (steps == nullptr) return node;
    const uint32_t count = path.GetStepCount();
    for (uint32_t i = 0; i < count && i < CNodePathBody::kMaxSteps && node != nullptr; ++i) {
        const MTBase::CNodePathStep& step = steps->steps[i];
        switch (step.kind) {
            case MTBase::kNodeStepItem:
                node = ChildNumber(node, step.ItemNumber());
                break;
            case MTBase::kNodeStepChild:
                node = ChildOfType(node, step.arg);
                break;
            case MTBase::kNodeStepParent:
                node = node->parent.GetRep();
                break;
            case MTBase::kNodeStepAncestor:
                node = AncestorOfType(node, step.arg);
                break;
            case kNodeStepPrimaryChild:
                node = PrimaryChildOfType(node, step.arg);
                break;
            default:
                break;
        }
    }
    return node;
}

CTreeNode CTreeNode::GetNodeAt(const CNodePath& path) const {
    return CTreeNode(ResolvePath(path));
}

CNodePath CTreeNode::PathTo(const CTreeNode& other) const {
    CNodePath path;
    CTreeNodeRep* from = body_;
    CTreeNodeRep* to = other.body_;
    if (from == nullptr || to == nullptr) return path;
    int32_t fromDepth = GetDepth();
    int32_t toDepth = other.GetDepth();
    // The child numbers of the target side, collected bottom up.
    std::vector<uint32_t> childNumbers;
    uint32_t parentSteps = 0;
    while (from != nullptr && to != nullptr && from != to) {
        if (fromDepth >= toDepth) {
            ++parentSteps;
            from = from->parent.GetRep();
            --fromDepth;
        }
        if (fromDepth + 1 <= toDepth) {
            childNumbers.push_back(static_cast<uint32_t>(CTreeNode(to).GetChildIndex()));
            to = to->parent.GetRep();
            --toDepth;
        }
    }
    // A path that does not fit is refused rather than cut or wrapped.
    if (parentSteps + childNumbers.size() > MTBase::CNodePathBody::kMaxSteps) return path;
    for (const uint32_t number : childNumbers) {
        if (number > MTBase::CNodePathStep::kMaxItemNumber) return path;
    }
    for (uint32_t i = 0; i < parentSteps; ++i) path.AppendStep(MTBase::kNodeStepParent, 0);
    for (auto it = childNumbers.rbegin(); it != childNumbers.rend(); ++it) {
        path.AppendStep(MTBase::kNodeStepItem, static_cast<uint8_t>(*it >> 8),
                        static_cast<uint8_t>(*it));
    }
    return path;
}
