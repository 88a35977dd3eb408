// CDynHandle: the body pointer of an object-state handle {state, body} and
// the rules every such handle follows; CDynBody: a base for its bodies.
//
// Contract:
// - The body is owned jointly by the handles that share it; its `refcount`
//   (a plain int32_t: one thread at a time for a body and all its sharers)
//   counts them, and the handle that drops the last reference deletes it.
// - Copying or assigning a handle shares the other's body; nothing is
//   copied. Assigning from a handle with the same body changes nothing.
// - MakeUnique gives the handle a body of its own before a change: with no
//   body it takes a new one from the caller's factory, a shared body is
//   replaced by its Clone(), a body owned alone is kept. When the factory
//   or the clone gives null the owner's state becomes kObjectStateNoMemory
//   (3000, sticky) and the handle keeps no body; the other sharers keep
//   theirs untouched.
// - A body taken by Adopt or MakeUnique has no other holder: its count is
//   set to 1 whatever it was made with.
//
// TBody needs an `int32_t refcount` member, a `TBody* Clone() const` (or a
// covariant one) that answers null when it cannot allocate, and a
// destructor that frees everything (virtual where handles keep a derived
// body through a base pointer). The state word stays with the owning
// handle class, which decides whether copies take it. A CDynHandle is one
// pointer, so it takes a raw body pointer's place without changing the
// owner's layout.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

template <class TBody>
class CDynHandle {
  public:
    CDynHandle() = default;
    CDynHandle(const CDynHandle& other) : body_(other.body_) {
        if (body_ != nullptr) ++body_->refcount;
    }
    CDynHandle& operator=(const CDynHandle& other) {
        if (body_ == other.body_) return *this;
        if (other.body_ != nullptr) ++other.body_->refcount;
        Release();
        body_ = other.body_;
        return *this;
    }
    ~CDynHandle() { Release(); }

    TBody* Get() const { return body_; }
    // Handles sharing the body; 0 without one.
    int32_t GetRefCount() const { return body_ != nullptr ? body_->refcount : 0; }

    // Drops this handle's reference (the last one deletes the body); the
    // handle is then without a body.
    void Release() {
        if (body_ != nullptr && --body_->refcount == 0) delete body_;
        body_ = nullptr;
    }

    // Releases the body held, then takes `body` (null: none) as its only
    // holder.
    void Adopt(TBody* body) {
        Release();
        body_ = body;
        if (body_ != nullptr) body_->refcount = 1;
    }

    // The body made the handle's own as described above; null (and
    // owner.state 3000) when none could be had. `create` is called with no
    // arguments and returns a new TBody* or null.
    template <class TCreate>
    TBody* MakeUnique(CObjectState& owner, TCreate create) {
        if (body_ != nullptr && body_->refcount == 1) return body_;
        TBody* fresh = body_ != nullptr ? body_->Clone() : create();
        Adopt(fresh);
        if (fresh == nullptr) owner.state = kObjectStateNoMemory;
        return fresh;
    }

  private:
    TBody* body_ = nullptr;
};

// A polymorphic body of the object-state heap: its own state word, then the
// count of the handles sharing it (1 when made; a copy starts at 1 too and
// takes only the state).
struct CDynBody : CObjectState, CDynHeapObject {
    int32_t refcount = 1;

    CDynBody() = default;
    CDynBody(const CDynBody& other) : CObjectState(other) {}
    CDynBody& operator=(const CDynBody&) = delete;
    virtual ~CDynBody() = default;
};

static_assert(sizeof(CDynHandle<CDynBody>) == sizeof(CDynBody*));

}  // namespace MTBase
