#include "mt/engine/core/tree_node.h"

#include <cstdint>

#include "mt/libraries/mtbase/small_block_pool.h"

namespace {

// Bodies waiting to be dismantled, linked through their previous-sibling
// pointers (a body without holders sits in no chain, so the pointer is
// free), and whether a release further up the stack is already working
// through them.
struct CReleaseQueue {
    CTreeNodeRep* head = nullptr;
    bool draining = false;
};

thread_local CReleaseQueue tReleaseQueue;

}  // namespace

void CTreeNode::ReleaseHandle() {
    Release();
}

void* CTreeNodeRep::operator new(std::size_t size) noexcept {
    if (size > UINT32_MAX) return nullptr;
    uint32_t usable = 0;
    return MTBase::CMTAllocator::Allocate(static_cast<uint32_t>(size), &usable);
}

void CTreeNodeRep::operator delete(void* block) noexcept {
    MTBase::CMTAllocator::Free(block);
}

void CTreeNodeRep::Collect(CTreeNodeRep* body) {
    CReleaseQueue& queue = tReleaseQueue;
    body->prevSibling = queue.head;
    queue.head = body;
    if (queue.draining) return;
    queue.draining = true;
    while (queue.head != nullptr) {
        CTreeNodeRep* next = queue.head;
        queue.head = next->prevSibling;
        next->prevSibling = nullptr;
        Dismantle(next);
    }
    queue.draining = false;
}

void CTreeNodeRep::Dismantle(CTreeNodeRep* body) {
    // Only the children's parent links hold the body. Each child leaves the
    // chain with its next-sibling link handed to the body's first-child
    // link, so no chain is ever released link by link.
    while (CTreeNodeRep* child = body->firstChild.body_) {
        CTreeNode& first = body->firstChild;
        first.body_ = child->nextSibling.body_;
        first.status = child->nextSibling.status;
        child->nextSibling.body_ = nullptr;
        child->nextSibling.status = 0;
        if (first.body_ != nullptr) first.body_->prevSibling = nullptr;
        --body->childCount;
        child->parent.body_ = nullptr;
        child->parent.status = 0;
        --body->refcount;
        // The first-child link's reference on the child.
        if (--child->refcount == static_cast<uint32_t>(child->childCount)) Collect(child);
    }
    // The count is 0 now; links the body still has (none in a sound tree)
    // are released by its destructor onto the queue.
    delete body;
}
