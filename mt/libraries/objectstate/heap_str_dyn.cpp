/*
 * Implements reference-counted strings whose header and characters sit in one heap block. Copies
 * only raise the count; AppendUnits calls Reserve to get a body that is unshared and large enough,
 * then writes behind the old text. A failed allocation ends with the handle empty, so a caller
 * sees lost text rather than a partial append.
 */
#include "mt/libraries/objectstate/heap_str_dyn.h"

#include <cstring>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

template <typename CharT>
constexpr CharT kEmpty[1] = {0};

// Extra characters a new body gets beyond the request.
constexpr uint32_t kSlack = 32;

}  // namespace

template <typename CharT>
CHeapStrDyn<CharT>::CHeapStrDyn(const CHeapStrDyn& other) : body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
}

template <typename CharT>
void CHeapStrDyn<CharT>::Assign(const CHeapStrDyn& other) {
    if (body_ == other.body_) return;
    if (other.body_ != nullptr) ++other.body_->refCount;
    Release();
    body_ = other.body_;
}

template <typename CharT>
void CHeapStrDyn<CharT>::Release() {
    if (body_ != nullptr && --body_->refCount == 0) DynHeapFree(body_);
    body_ = nullptr;
}

template <typename CharT>
bool CHeapStrDyn<CharT>::Reserve(uint32_t n) {
    if (body_ != nullptr && body_->refCount == 1 && n < static_cast<uint32_t>(body_->capacity)) {
        return true;
    }
    // The sum is taken in 64 bits so that a large n cannot wrap round to a small capacity; the
    // limit is INT32_MAX because the header stores int32.
    uint64_t capacity = uint64_t{n} + kSlack;
    Body* fresh = nullptr;
    if (capacity <= INT32_MAX) {
        fresh = static_cast<Body*>(DynHeapAlloc(sizeof(Body) + capacity * sizeof(CharT)));
    }
    if (fresh == nullptr) {
        Release();
        return false;
    }
    uint32_t length = GetLength();
    fresh->refCount = 1;
    fresh->length = static_cast<int32_t>(length);
    fresh->capacity = static_cast<int32_t>(capacity);
    if (body_ != nullptr) std::memcpy(fresh->Units(), body_->Units(), length * sizeof(CharT));
    // The copy above leaves out the NUL, and a handle without a body has length 0, so the
    // terminator is written here for both cases.
    fresh->Units()[length] = 0;
    Release();
    body_ = fresh;
    return true;
}

template <typename CharT>
const CharT* CHeapStrDyn<CharT>::GetText() const {
    return body_ != nullptr ? body_->Units() : kEmpty<CharT>;
}

template <typename CharT>
void CHeapStrDyn<CharT>::AppendUnits(const CharT* units, uint32_t n) {
    if (n == 0) return;
    // Keeps the body alive while it is replaced when `units` lie in it.
    CHeapStrDyn keep;
    uintptr_t at = reinterpret_cast<uintptr_t>(units);
    uintptr_t own = reinterpret_cast<uintptr_t>(GetText());
    // The second reference also makes Reserve allocate a new body even when there is room, so
    // units keep pointing at unchanged text.
    if (body_ != nullptr && at >= own && at < own + body_->capacity * sizeof(CharT)) keep = *this;
    uint32_t length = GetLength();
    // The extra 1 is the NUL's slot. Appending 5 characters to an empty string calls Reserve(6),
    // which gives capacity 38; later appends stay in place up to 36 characters, as Reserve wants n
    // below the capacity.
    if (uint64_t{length} + n + 1 > INT32_MAX || !Reserve(length + n + 1)) {
        Release();
        return;
    }
    std::memcpy(body_->Units() + length, units, n * sizeof(CharT));
    body_->length = static_cast<int32_t>(length + n);
    body_->Units()[length + n] = 0;
}

template class CHeapStrDyn<char>;
template class CHeapStrDyn<char16_t>;

}  // namespace MTBase
