// CNodePath: a shared path of at most 50 steps from the current parse-tree
// node to another node, printed as CurNode.Child(2).Parent.
//
// The handle is {state, body}; a handle without a body is the empty path.
// Bodies are fixed-size blocks of the small-block pool, shared by copies and
// counted by their holders (plain integers: one thread at a time). Every
// change first makes the body unique; when no body can be had the state
// becomes 3000 and the path stays (or becomes) empty.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Step kinds and their text.
enum : int32_t {
    kNodeStepItem = 1,      // "." and the child number in decimal (ItemNumber)
    kNodeStepChild = 2,     // ".Child(" argument ")"
    kNodeStepParent = 3,    // ".Parent"
    kNodeStepAncestor = 4,  // ".Parent(" argument ")": the argument levels up
};

struct CNodePathStep {
    // The largest child number a kNodeStepItem step holds.
    static constexpr uint32_t kMaxItemNumber = 0xFFFF;

    int32_t kind;
    uint8_t arg;
    uint8_t arg2;

    // The child number of a kNodeStepItem step: the first argument is its
    // high byte, the second its low byte (so steps written with a first
    // argument of 0 keep their meaning).
    uint32_t ItemNumber() const { return static_cast<uint32_t>(arg) << 8 | arg2; }
};

struct CNodePathBody {
    static constexpr uint32_t kMaxSteps = 50;

    int32_t tag;  // 0, copied with the body
    int32_t refCount;
    CNodePathStep steps[kMaxSteps];
    int32_t count;

    // 0 for an index at or beyond the step count.
    int32_t GetStepKind(uint32_t index) const;
    uint8_t GetStepArg(uint32_t index) const;
    uint8_t GetStepArg2(uint32_t index) const;
};

class CNodePath : public CObjectState {
  public:
    CNodePath() = default;
    // Shares the other's body; the state starts at 0.
    CNodePath(const CNodePath& other);
    CNodePath& operator=(const CNodePath& other) {
        Assign(other);
        return *this;
    }
    ~CNodePath() { ReleaseBody(); }

    // Shares the other's body and copies its state; nothing when both
    // already share one body.
    void Assign(const CNodePath& other);

    // No body: a cleared body (tag 0, no steps). Shared body: a copy.
    // Body owned alone: nothing.
    void MakeUnique();

    // Each makes the body unique first; a path of 50 steps ignores them.
    void AppendStep(int32_t kind, uint8_t arg, uint8_t arg2 = 0);
    void PrependStep(int32_t kind, uint8_t arg, uint8_t arg2 = 0);
    // Appends the other's steps one by one, up to the limit.
    void AppendPath(const CNodePath& other);

    // Same body, or both bodies present with equal step counts and equal
    // steps. A path without a body equals only another path without a body.
    bool Equals(const CNodePath& other) const;

    // "CurNode" and the text of each step; empty for no body or no steps.
    CStrDyn Format() const;

    void ReleaseBody();

    uint32_t GetStepCount() const { return body_ ? static_cast<uint32_t>(body_->count) : 0; }
    // The body; null for the empty path. Valid while this handle keeps it.
    const CNodePathBody* GetBody() const { return body_; }

  private:
    CNodePathBody* body_ = nullptr;
};

}  // namespace MTBase
