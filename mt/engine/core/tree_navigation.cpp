// Navigation over the node links.
#include "mt/engine/core/tree_node.h"

using MTBase::CStrDyn;

CTreeNode CTreeNode::GetParent() const {
    return body_ != nullptr ? body_->parent : CTreeNode();
}

CTreeNode CTreeNode::GetFirstChild() const {
    return body_ != nullptr ? body_->firstChild : CTreeNode();
}

CTreeNode CTreeNode::GetNextSibling() const {
    return body_ != nullptr ? body_->nextSibling : CTreeNode();
}

CTreeNode CTreeNode::GetPrevSibling() const {
    // The link is a bare pointer, so the handle built here adds the reference that keeps the
    // sibling alive for the caller.
    return CTreeNode(body_ != nullptr ? body_->prevSibling : nullptr);
}

CTreeNode CTreeNode::GetLastChild() const {
    if (body_ == nullptr) return CTreeNode();
    // The walk uses bare pointers and touches no reference counts; only the node answered gets a
    // handle. Its cost grows with the number of children.
    CTreeNodeRep* child = body_->firstChild.body_;
    if (child == nullptr) return CTreeNode();
    while (child->nextSibling.body_ != nullptr) child = child->nextSibling.body_;
    return CTreeNode(child);
}

CTreeNode CTreeNode::GetChild(int32_t n) const {
    if (body_ == nullptr) return CTreeNode();
    if (n <= 1) return body_->firstChild;
    CTreeNodeRep* child = body_->firstChild.body_;
    // For n = 3 the loop takes two steps from the first child. Running off the chain leaves null,
    // which becomes the empty node.
    for (int32_t i = 1; i < n && child != nullptr; ++i) child = child->nextSibling.body_;
    return CTreeNode(child);
}

CTreeNode CTreeNode::GetTopmost() const {
    // A node without a parent answers itself with its status kept, while an ancestor found below
    // gets status 0.
    if (body_ == nullptr || body_->parent.body_ == nullptr) return *this;
    CTreeNodeRep* top = body_->parent.body_;
    while (top->parent.body_ != nullptr) top = top->parent.body_;
    return CTreeNode(top);
}

int32_t CTreeNode::GetDepth() const {
    int32_t depth = 0;
    if (body_ == nullptr) return 0;
    for (CTreeNodeRep* up = body_->parent.body_; up != nullptr; up = up->parent.body_) ++depth;
    return depth;
}

namespace {

// The 1-based position of `body` among its parent's children; 0 without a
// parent.
int32_t ChildIndexOf(const CTreeNodeRep* body) {
    const CTreeNodeRep* parent = body->parent.GetRep();
    if (parent == nullptr) return 0;
    int32_t index = 1;
    // Counts the steps from the first child, so the third child is reached after two and answers
    // 3. The null test only ends the walk should the chain not contain the body.
    for (const CTreeNodeRep* child = parent->firstChild.GetRep(); child != body && child != nullptr;
         child = child->nextSibling.GetRep()) {
        ++index;
    }
    return index;
}

}  // namespace

int32_t CTreeNode::GetChildIndex() const {
    return body_ != nullptr ? ChildIndexOf(body_) : 0;
}

CStrDyn CTreeNode::GetIndexPath() const {
    CStrDyn path;
    if (body_ == nullptr) return path;
    // Built from the node upwards, each index going in front.
    for (const CTreeNodeRep* node = body_; node->parent.body_ != nullptr;
         node = node->parent.body_) {
        CStrDyn index = CStrDyn::ConstructFromLong(ChildIndexOf(node));
        // The dot goes in only when a lower index follows it. For the first child of the root's
        // third child the path is "1", then "3." goes in front and gives "3.1"; the root itself
        // adds nothing.
        if (path.GetLength() != 0) index.AppendChar('.');
        path.Insert(0, index);
    }
    return path;
}

void CTreeNode::MoveToNextSibling() {
    if (body_ == nullptr) return;
    // The link lives inside the body this handle may be letting go. Assign reads its status and
    // counts the sibling before releasing that body, so the order there matters.
    Assign(body_->nextSibling);
}

int32_t CTreeNode::GetChildCount() const {
    return body_ != nullptr ? body_->childCount : 0;
}
