// Linking and unlinking nodes.
#include <unordered_set>
#include <vector>

#include "mt/engine/core/tree_node.h"

namespace {

// Whether `node` holds other nodes: children or references.
bool HoldsNodes(CTreeNodeRep* node) {
    if (node->childCount != 0) return true;
    // A body may list held nodes that are empty handles; these keep nothing alive.
    for (const CTreeNode& held : node->GetHeldNodes()) {
        if (!held.IsEmpty()) return true;
    }
    return false;
}

// Whether `from` keeps one of `targets` alive (CTreeNode::KeepsAlive).
bool KeepsAnyAlive(CTreeNodeRep* from, const std::vector<const CTreeNodeRep*>& targets) {
    // Such a node can reach only itself, so the search and its set are not needed.
    if (!HoldsNodes(from)) {
        for (const CTreeNodeRep* target : targets) {
            if (from == target) return true;
        }
        return false;
    }
    // The open nodes are kept in a vector, not in recursive calls, so deep trees do not use up the
    // stack. `seen` lets a shared node be visited once and ends the search when references form a
    // ring.
    std::vector<CTreeNodeRep*> open = {from};
    std::unordered_set<const CTreeNodeRep*> seen = {from};
    while (!open.empty()) {
        CTreeNodeRep* node = open.back();
        open.pop_back();
        // The test also covers `from` itself, so a node counts as keeping itself alive.
        for (const CTreeNodeRep* target : targets) {
            if (node == target) return true;
        }
        const auto reach = [&](CTreeNodeRep* next) {
            if (next != nullptr && seen.insert(next).second) open.push_back(next);
        };
        // Parent links are not followed, though they count too; only children and held nodes are
        // searched.
        for (CTreeNodeRep* child = node->firstChild.GetRep(); child != nullptr;
             child = child->nextSibling.GetRep()) {
            reach(child);
        }
        for (const CTreeNode& held : node->GetHeldNodes()) reach(held.GetRep());
    }
    return false;
}

// Whether `node` keeps `parent` or one of its ancestors alive: linking
// `node` under `parent` would then close a loop. A node without children
// or references keeps only itself alive, which spares the climb when
// building deep chains.
bool ClosesLoopUnder(CTreeNodeRep* node, const CTreeNodeRep* parent) {
    if (node == parent) return true;
    if (!HoldsNodes(node)) return false;
    std::vector<const CTreeNodeRep*> ancestors;
    // The whole chain is gathered first so that one search from `node` can test for all of it.
    for (const CTreeNodeRep* up = parent; up != nullptr; up = up->parent.GetRep()) {
        ancestors.push_back(up);
    }
    return KeepsAnyAlive(node, ancestors);
}

// The checks and the taking out that come before linking `inserted` next
// to `body` (under its parent, which must then exist) or under it: false
// when nothing is to be done.
bool ReadyToLink(const CTreeNodeRep* body, CTreeNode& inserted, bool nextTo) {
    CTreeNodeRep* added = inserted.GetRep();
    if (body == nullptr || added == nullptr || added == body) return false;
    // A node without a parent cannot have siblings, so nothing can be linked next to it.
    if (nextTo && body->parent.IsEmpty()) return false;
    // This comes before the node is taken out, so a refused insertion leaves it where it was.
    if (ClosesLoopUnder(added, nextTo ? body->parent.GetRep() : body)) return false;
    // Remove, unlike Unlink, lets the old ancestors drop their references to the node.
    if (!added->parent.IsEmpty()) inserted.Remove();
    return true;
}

}  // namespace

bool CTreeNode::KeepsAlive(const CTreeNodeRep* other) const {
    if (body_ == nullptr || other == nullptr) return false;
    return KeepsAnyAlive(body_, {other});
}

void CTreeNode::InsertBefore(const CTreeNode& node) {
    CTreeNode self(*this);  // `node` or this handle may be a link changed below
    CTreeNode inserted(node);
    CTreeNodeRep* body = self.body_;
    CTreeNodeRep* added = inserted.body_;
    if (!ReadyToLink(body, inserted, true)) return;

    // The neighbours are read only now because taking the node out may have changed them. With
    // children 1, 2, 3, moving 2 before 3 makes 1 the previous sibling.
    CTreeNodeRep* parentBody = body->parent.body_;
    CTreeNodeRep* prev = body->prevSibling;
    ++parentBody->childCount;
    // The new node takes its count on `body` before the link that led to `body` is turned to the
    // new node. Sibling links carry status 0, while the parent link copies the status of the
    // parent link of `body`.
    added->nextSibling.Attach(body);
    added->nextSibling.status = 0;
    added->parent.Assign(body->parent);
    added->prevSibling = prev;
    body->prevSibling = added;
    if (prev != nullptr) {
        prev->nextSibling.Attach(added);
        prev->nextSibling.status = 0;
    } else {
        parentBody->firstChild.Assign(inserted);
    }
}

void CTreeNode::InsertAfter(const CTreeNode& node) {
    CTreeNode self(*this);
    CTreeNode inserted(node);
    CTreeNodeRep* body = self.body_;
    CTreeNodeRep* added = inserted.body_;
    if (!ReadyToLink(body, inserted, true)) return;

    ++body->parent.body_->childCount;
    // The next sibling must be held here before the link from `body` is redirected below, which
    // gives up its own count on it.
    added->nextSibling.Assign(body->nextSibling);
    added->nextSibling.status = 0;
    added->parent.Assign(body->parent);
    added->prevSibling = body;
    // `prevSibling` is a bare pointer without a count, so each change of neighbours must set it by
    // hand.
    if (CTreeNodeRep* next = body->nextSibling.body_) next->prevSibling = added;
    body->nextSibling.Attach(added);
    body->nextSibling.status = 0;
}

void CTreeNode::PrependChild(const CTreeNode& node) {
    CTreeNode self(*this);
    CTreeNode inserted(node);
    CTreeNodeRep* body = self.body_;
    CTreeNodeRep* added = inserted.body_;
    if (!ReadyToLink(body, inserted, false)) return;

    if (body->firstChild.body_ != nullptr) {
        // A handle of its own is needed, since the insertion changes the `firstChild` link.
        CTreeNode first(body->firstChild);
        first.InsertBefore(inserted);
        return;
    }
    body->childCount = 1;
    body->firstChild.Assign(inserted);
    added->parent.Assign(self);
    added->prevSibling = nullptr;
    added->nextSibling.Release();
    added->nextSibling.status = 0;
}

void CTreeNode::AppendChild(const CTreeNode& node) {
    if (body_ == nullptr || node.body_ == nullptr) return;
    // If `node` is already the last child, it would be inserted after itself, which is refused,
    // and the order stays.
    CTreeNode last = GetLastChild();
    if (last.IsEmpty()) {
        PrependChild(node);
    } else {
        last.InsertAfter(node);
    }
}

void CTreeNode::AppendChild(const CTreeNode& node, CTreeNode& last) {
    if (body_ == nullptr || node.body_ == nullptr) return;
    // `last` is only a hint: it is used if it is still a child of this node with no sibling after
    // it. Otherwise the last child is looked up.
    const CTreeNodeRep* previous = last.body_;
    if (previous != nullptr && previous->parent.body_ == body_ &&
        previous->nextSibling.body_ == nullptr) {
        last.InsertAfter(node);
    } else {
        AppendChild(node);
    }
    // This is set even when the insertion was refused; the test above rejects a handle that does
    // not fit on the next call.
    last = node;
}

void CTreeNode::Unlink() {
    CTreeNode self(*this);
    CTreeNodeRep* body = self.body_;
    if (body == nullptr || body->parent.body_ == nullptr) return;
    // The parent link is released below, so this handle keeps the parent's body while its links
    // are changed.
    const CTreeNode parentHandle(body->parent);
    CTreeNodeRep* parentBody = parentHandle.body_;
    body->parent.Release();
    body->parent.status = 0;
    --parentBody->childCount;
    CTreeNodeRep* prev = body->prevSibling;
    CTreeNodeRep* next = body->nextSibling.body_;
    if (parentBody->firstChild.body_ == body) {
        // The successor gets its new holder here or in the branch below before this node gives up
        // its own link to it.
        parentBody->firstChild.Assign(body->nextSibling);
    } else if (prev != nullptr) {
        prev->nextSibling.Attach(next);
        prev->nextSibling.status = 0;
    }
    if (next != nullptr) next->prevSibling = prev;
    body->nextSibling.Release();
    body->nextSibling.status = 0;
    // A detached node has no previous sibling; a stale pointer here would
    // outlive the sibling it names.
    body->prevSibling = nullptr;
}

void CTreeNode::Remove() {
    CTreeNode self(*this);
    // The parent must be read before Unlink clears the link.
    CTreeNode ancestor = self.GetParent();
    self.Unlink();
    while (!ancestor.IsEmpty()) {
        // Every ancestor is told, not just the parent, because one higher up may also refer to the
        // node.
        ancestor.RemoveReference(self);
        ancestor = ancestor.GetParent();
    }
}
