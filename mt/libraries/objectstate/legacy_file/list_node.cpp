/*
 * Relinks nodes in place without allocating or owning them.
 */
#include "mt/libraries/objectstate/legacy_file/list_node.h"

namespace MTBase {

void T_LIST_NODE::Unlink() {
    if (next_ != nullptr) next_->prev_ = prev_;
    if (prev_ != nullptr) prev_->next_ = next_;
    next_ = nullptr;
    prev_ = nullptr;
}

void T_LIST_NODE::InsertAfter(T_LIST_NODE* anchor, T_LIST_NODE* node) {
    if (anchor == nullptr || node == nullptr || anchor == node) return;
    // Must come before anchor->next_ is read: if node already follows anchor, it would otherwise
    // be linked to itself.
    node->Unlink();
    node->next_ = anchor->next_;
    node->prev_ = anchor;
    if (anchor->next_ != nullptr) anchor->next_->prev_ = node;
    anchor->next_ = node;
}

T_LIST_NODE* T_LIST_NODE::LastNode(T_LIST_NODE* node) {
    if (node == nullptr) return nullptr;
    while (node->next_ != nullptr) node = node->next_;
    return node;
}

}  // namespace MTBase
