/*
 * Moves a cursor, made of a current node and a state, by following the tree's own links. No stack
 * or list of visited nodes is kept, so a step sees the tree as it is at that moment. Advance goes
 * down through MoveToFirstChild and sideways or up through AdvancePast. Both Advance and
 * AdvancePast compare with the limit, while Retreat and AscendToParent follow parent links without
 * that check.
 */
#include "mt/engine/rules/tree/tree_walker.h"

// A start node is taken without a check that it lies below the root. With an empty root and no
// start node the walker stands inside no node.
CTreeWalker::CTreeWalker(const CTreeNode& root, const CTreeNode& start) : limit_(root) {
    if (root.IsEmpty()) status = kWalkMisuse;
    if (!start.IsEmpty()) {
        current_ = start;
        state_ = kWalkInsideNode;
    } else {
        Restart();
    }
}

// Changes nothing when there is no child, so the caller decides which state follows.
bool CTreeWalker::MoveToFirstChild() {
    CTreeNode first = current_.GetFirstChild();
    if (first.IsEmpty()) return false;
    current_ = first;
    state_ = kWalkOnNode;
    return true;
}

CTreeNode CTreeWalker::GetCurrentNode() const {
    return state_ == kWalkOnNode ? current_ : CTreeNode();
}

void CTreeWalker::SetCurrent(const CTreeNode& node) {
    current_ = node;
    state_ = kWalkOnNode;
}

void CTreeWalker::Restart() {
    current_ = limit_;
    if (!MoveToFirstChild()) state_ = kWalkInsideNode;
}

CTreeNode CTreeWalker::Resolve(const MTBase::CTreePos& ref) const {
    uint8_t levels[MTBase::CTreePos::kMaxLevels];
    const uint8_t count = ref.GetLevelCount();
    for (uint8_t i = 0; i < count; ++i) levels[i] = ref.GetLevel(i);
    return Resolve(levels, count);
}

CTreeNode CTreeWalker::Resolve(const uint8_t* levels, uint8_t count) const {
    if (state_ != kWalkOnNode) return CTreeNode();
    CTreeNodeRep* node = current_.GetRep();
    for (uint8_t i = 0; i < count && node != nullptr; ++i) {
        // The first step counts among the current node's siblings, so it goes down no level. {1,
        // 2} stays on the node, goes to its first child, then one sibling on.
        if (i > 0) node = node->firstChild.GetRep();
        for (uint8_t n = levels[i]; n > 1 && node != nullptr; --n) {
            node = node->nextSibling.GetRep();
        }
    }
    return CTreeNode(node);
}

void CTreeWalker::DescendInto() {
    if (state_ == kWalkInsideNode) {
        status = kWalkMisuse;
        return;
    }
    if (!MoveToFirstChild()) state_ = kWalkInsideNode;
}

void CTreeWalker::AscendToParent() {
    if (state_ == kWalkInsideNode) {
        state_ = kWalkOnNode;
    } else {
        current_ = current_.GetParent();
    }
}

void CTreeWalker::Insert(const CTreeNode& node) {
    // A handle of its own keeps the node alive while the links change, even if `node` refers to a
    // handle that the change rewrites.
    const CTreeNode inserted(node);
    if (inserted.IsEmpty()) return;
    if (state_ == kWalkInsideNode) {
        current_.PrependChild(inserted);
        if (!current_.GetFirstChild().IsSame(inserted)) return;
    } else {
        current_.InsertAfter(inserted);
        if (!current_.GetNextSibling().IsSame(inserted)) return;
    }
    current_ = inserted;
    state_ = kWalkOnNode;
}

void CTreeWalker::StepForward() {
    if (state_ == kWalkInsideNode) {
        MoveToFirstChild();
    } else if (state_ == kWalkOnNode) {
        CTreeNode next = current_.GetNextSibling();
        if (next.IsEmpty()) {
            // The last sibling stays current, so Insert can append after it and Retreat can return
            // to it.
            state_ = kWalkAfterNode;
        } else {
            current_ = next;
        }
    }
}

void CTreeWalker::Retreat() {
    if (state_ == kWalkAfterNode) {
        state_ = kWalkOnNode;
    } else if (state_ == kWalkOnNode) {
        CTreeNode prev = current_.GetPrevSibling();
        if (prev.IsEmpty()) {
            // Inside the parent, an Insert now lands before the child just left.
            current_ = current_.GetParent();
            state_ = kWalkInsideNode;
        } else {
            current_ = prev;
        }
    }
}

CTreeNode CTreeWalker::TakeNode(const MTBase::CTreePos& ref) {
    CTreeNode node = Resolve(ref);
    if (node.IsEmpty()) return node;
    // Steps off first, because Retreat needs the sibling and parent links that Unlink takes away.
    if (node.IsSame(current_)) Retreat();
    node.Unlink();
    return node;
}

bool CTreeWalker::Advance() {
    CTreeNodeRep* node = current_.GetRep();
    switch (state_) {
        case kWalkOnNode:
            if (node == nullptr) return false;
            if (MoveToFirstChild()) return true;
            return AdvancePast(node);
        case kWalkInsideNode:
            // Inside a node the traversal has already visited it: its first
            // child comes next, or what follows it. Inside the limit (or no
            // node) nothing follows: the traversal never visits the limit.
            if (MoveToFirstChild()) return true;
            if (node == nullptr || node == limit_.GetRep()) return false;
            state_ = kWalkOnNode;
            return AdvancePast(node);
        case kWalkAfterNode:
            if (node == nullptr || node->parent.GetRep() == nullptr ||
                node->parent.GetRep() == limit_.GetRep()) {
                return false;
            }
            current_ = current_.GetParent();
            state_ = kWalkOnNode;
            return true;
        default:
            return false;
    }
}

bool CTreeWalker::AdvancePast(CTreeNodeRep* node) {
    if (node->nextSibling.GetRep() != nullptr) {
        current_.Assign(node->nextSibling);
        return true;
    }
    // Climb to the first ancestor below the limit with a next sibling;
    // without one the walker stays on the top-level node.
    const CTreeNodeRep* limit = limit_.GetRep();
    // With root: a (a1, a2), b, the climb from a2 reaches a, whose sibling b is next. Without b it
    // ends on a, because a's parent is the limit.
    while (node != nullptr && node != limit && node->parent.GetRep() != limit) {
        node = node->parent.GetRep();
        if (node != nullptr && node->nextSibling.GetRep() != nullptr) {
            current_.Assign(node->nextSibling);
            return true;
        }
    }
    // The walker has now left the deep node for its top-level ancestor. A loop must end at false:
    // another Advance would enter any children of this node again.
    current_.Attach(node);
    return false;
}
