/*
 * Keeps paths of steps in fixed-size pool blocks that several handles may share, and prints them
 * as text. Copying and assigning just count another holder; AppendStep and PrependStep call
 * MakeUnique first, so a change does not show in other handles. After a failed allocation the
 * handle has no body and acts as an empty path, and its state is what tells the two apart.
 */
#include "mt/libraries/objectstate/node_path.h"

#include <cstring>

#include "mt/libraries/mtbase/small_block_pool.h"

namespace MTBase {
namespace {

CNodePathBody* NewBody() {
    uint32_t usable = 0;
    void* block = CMTAllocator::Allocate(sizeof(CNodePathBody), &usable);
    if (block == nullptr) return nullptr;
    auto* body = static_cast<CNodePathBody*>(block);
    // No constructor runs on the block, so zeroing is what gives it tag 0 and no steps.
    std::memset(body, 0, sizeof(CNodePathBody));
    body->refCount = 1;
    return body;
}

void ReleaseReference(CNodePathBody* body) {
    if (body != nullptr && --body->refCount == 0) CMTAllocator::Free(body);
}

}  // namespace

int32_t CNodePathBody::GetStepKind(uint32_t index) const {
    return index < static_cast<uint32_t>(count) ? steps[index].kind : 0;
}

uint8_t CNodePathBody::GetStepArg(uint32_t index) const {
    return index < static_cast<uint32_t>(count) ? steps[index].arg : 0;
}

uint8_t CNodePathBody::GetStepArg2(uint32_t index) const {
    return index < static_cast<uint32_t>(count) ? steps[index].arg2 : 0;
}

CNodePath::CNodePath(const CNodePath& other) : body_(other.body_) {
    if (body_) ++body_->refCount;
}

void CNodePath::Assign(const CNodePath& other) {
    if (body_ == other.body_) return;
    if (other.body_) ++other.body_->refCount;
    ReleaseReference(body_);
    body_ = other.body_;
    state = other.state;
}

// A fresh body already counts this handle as its one holder, so refCount is not copied with the
// tag, steps and count. The old body is let go even when no new one could be had; this handle then
// ends up empty and the other holders keep theirs.
void CNodePath::MakeUnique() {
    if (body_ != nullptr && body_->refCount == 1) return;
    CNodePathBody* fresh = NewBody();
    if (fresh == nullptr) {
        state = kObjectStateNoMemory;
    } else if (body_ != nullptr) {
        fresh->tag = body_->tag;
        std::memcpy(fresh->steps, body_->steps, sizeof(fresh->steps));
        fresh->count = body_->count;
    }
    ReleaseReference(body_);
    body_ = fresh;
}

void CNodePath::AppendStep(int32_t kind, uint8_t arg, uint8_t arg2) {
    MakeUnique();
    // MakeUnique may have left no body. A full path gets here too, so a shared one of 50 steps is
    // copied although nothing is added.
    if (body_ == nullptr || body_->count >= static_cast<int32_t>(CNodePathBody::kMaxSteps)) return;
    body_->steps[body_->count++] = {kind, arg, arg2};
}

void CNodePath::PrependStep(int32_t kind, uint8_t arg, uint8_t arg2) {
    MakeUnique();
    if (body_ == nullptr || body_->count >= static_cast<int32_t>(CNodePathBody::kMaxSteps)) return;
    // Source and target overlap, hence memmove; with at most 49 steps present, the last one lands
    // in slot 49 at the furthest.
    std::memmove(body_->steps + 1, body_->steps, body_->count * sizeof(CNodePathStep));
    body_->steps[0] = {kind, arg, arg2};
    ++body_->count;
}

void CNodePath::AppendPath(const CNodePath& other) {
    // Hold the other's body: appending a path to itself unshares this one.
    CNodePath source(other);
    const uint32_t n = source.GetStepCount();
    for (uint32_t i = 0; i < n; ++i) {
        const CNodePathStep& step = source.body_->steps[i];
        AppendStep(step.kind, step.arg, step.arg2);
    }
}

bool CNodePath::Equals(const CNodePath& other) const {
    if (body_ == other.body_) return true;
    if (body_ == nullptr || other.body_ == nullptr) return false;
    if (body_->count != other.body_->count) return false;
    for (int32_t i = 0; i < body_->count; ++i) {
        const CNodePathStep& a = body_->steps[i];
        const CNodePathStep& b = other.body_->steps[i];
        // The arguments count even where Format does not print them: two Parent steps with
        // different arguments look alike as text but are unequal.
        if (a.kind != b.kind || a.arg != b.arg || a.arg2 != b.arg2) return false;
    }
    return true;
}

CStrDyn CNodePath::Format() const {
    if (GetStepCount() == 0) return CStrDyn();
    CStrDyn text("CurNode");
    for (int32_t i = 0; i < body_->count; ++i) {
        const CNodePathStep& step = body_->steps[i];
        switch (step.kind) {
            case kNodeStepItem:
                text.AppendChar('.');
                // Arguments 1 and 4 give 1 x 256 + 4 = 260, printed as ".260".
                text.Append(CStrDyn::ConstructFromLong(static_cast<int32_t>(step.ItemNumber())));
                break;
            case kNodeStepChild:
                text.Append(".Child(");
                text.Append(CStrDyn::ConstructFromLong(step.arg));
                text.AppendChar(')');
                break;
            case kNodeStepParent:
                text.Append(".Parent");
                break;
            case kNodeStepAncestor:
                text.Append(".Parent(");
                text.Append(CStrDyn::ConstructFromLong(step.arg));
                text.AppendChar(')');
                break;
            default:
                break;
        }
    }
    return text;
}

void CNodePath::ReleaseBody() {
    ReleaseReference(body_);
    // Cleared so that the destructor does not drop the same reference a second time.
    body_ = nullptr;
}

}  // namespace MTBase
