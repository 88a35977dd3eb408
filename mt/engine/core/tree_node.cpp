#include "mt/engine/core/tree_node.h"

CTreeNode::CTreeNode(CTreeNodeRep* body) : body_(body) {
    if (body_ != nullptr) ++body_->refcount;
}

CTreeNode::CTreeNode(const CTreeNode& other) : status(other.status), body_(other.body_) {
    if (body_ != nullptr) ++body_->refcount;
}

void CTreeNode::Assign(const CTreeNode& other) {
    const int32_t otherStatus = other.status;
    Attach(other.body_);
    status = otherStatus;
}

void CTreeNode::Attach(CTreeNodeRep* body) {
    if (body == body_) return;
    // Count the new body before the old one goes: the old body may be the
    // last holder of the new one.
    if (body != nullptr) ++body->refcount;
    Release();
    body_ = body;
}

void CTreeNode::Release() {
    CTreeNodeRep* body = body_;
    body_ = nullptr;
    if (body != nullptr && --body->refcount == 0) delete body;
}
