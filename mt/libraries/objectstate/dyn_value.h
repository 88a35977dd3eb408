// CDynValue<TBody>: the object-state value {state, body} whose copies share
// one body under the rules of CDynHandle (dyn_handle.h).
//
// - Copying shares the other's body and copies its state; assigning does
//   the same, and nothing at all when both share a body already.
// - MutableRep (for the value's setters) makes the body the value's own: a
//   new default TBody without one, a Clone() of a shared one. When none can
//   be had the state becomes kObjectStateNoMemory and the value keeps no
//   body, so a setter stores nothing; the other sharers keep theirs.
//
// TBody meets CDynHandle's needs, can be created with new (std::nothrow)
// and starts with refcount 1.
#pragma once

#include <new>

#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

template <class TBody>
class CDynValue : public CObjectState {
  public:
    CDynValue() = default;
    CDynValue(const CDynValue& other) = default;
    CDynValue& operator=(const CDynValue& other) {
        Assign(other);
        return *this;
    }

    void Assign(const CDynValue& other) {
        if (rep_.Get() == other.rep_.Get()) return;
        rep_ = other.rep_;
        state = other.state;
    }
    // Drops this value's reference; the last one frees the body.
    void Release() { rep_.Release(); }
    void MakeUnique() { MutableRep(); }

    // The body, null without one; it lives while this value holds it.
    const TBody* GetRep() const { return rep_.Get(); }

  protected:
    // The body as it is, shared or not, for the few operations that change
    // it for every sharer; null without one.
    TBody* SharedRep() const { return rep_.Get(); }
    // MakeUnique; the body, or null when there is none.
    TBody* MutableRep() {
        return rep_.MakeUnique(*this, [] { return new (std::nothrow) TBody; });
    }

  private:
    CDynHandle<TBody> rep_;
};

}  // namespace MTBase
