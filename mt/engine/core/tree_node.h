// CTreeNode: the handle of a parse-tree node; CTreeNodeRep: the base of every
// node body.
//
// Contract:
// - This is the engine's one parse-tree node handle. It sits in the engine
//   core so that values below the parse tree (antecedent tables, alignment
//   records) can hold nodes; the parse tree completes both classes here, in
//   place (the other base fields, the virtual operations, releasing whole
//   trees, the small-object allocator). No other node handle is defined.
// - A handle is {status, body}. The body counts every handle that points at
//   it in `refcount` (a plain unsigned count: the engine admits one call at a
//   time); the handle that drops the last reference deletes the body.
// - A handle without a body is the empty node; every operation accepts it.
// - Both classes are in the global namespace. MTBase::CTreeNodeRep is the
//   unrelated generic tree value: code inside namespace MTBase writes
//   ::CTreeNode and ::CTreeNodeRep, and no file naming them uses
//   `using namespace MTBase`.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/object_state.h"

// The base node body. A new body has state 0 and no reference; node kinds
// derive from it and are deleted through the virtual destructor.
class CTreeNodeRep : public MTBase::CObjectState {
  public:
    CTreeNodeRep() = default;
    CTreeNodeRep(const CTreeNodeRep&) = delete;
    CTreeNodeRep& operator=(const CTreeNodeRep&) = delete;
    virtual ~CTreeNodeRep() = default;

    uint32_t refcount = 0;  // handles and links that point at this body
};

class CTreeNode {
  public:
    CTreeNode() = default;
    // Takes `body` (null: the empty node), adding a reference; status 0.
    explicit CTreeNode(CTreeNodeRep* body);
    // Shares the other's body and copies its status.
    CTreeNode(const CTreeNode& other);
    CTreeNode& operator=(const CTreeNode& other) {
        Assign(other);
        return *this;
    }
    ~CTreeNode() { Release(); }

    // Copies the other's status; when the bodies differ, also shares the
    // other's body and releases the old one. `other` may live inside the
    // body released.
    void Assign(const CTreeNode& other);
    // Makes `body` (null: none) this handle's body, adding a reference and
    // releasing the old one; nothing when it is the body already. The status
    // stays.
    void Attach(CTreeNodeRep* body);
    // Drops this handle's reference, deleting the body when it was the last;
    // the handle is then empty. The status stays.
    void Release();

    bool IsEmpty() const { return body_ == nullptr; }
    // The body, null for the empty node. It lives while this handle holds it.
    CTreeNodeRep* GetRep() const { return body_; }

    int32_t status = 0;  // 0 in normal use

  private:
    CTreeNodeRep* body_ = nullptr;
};
