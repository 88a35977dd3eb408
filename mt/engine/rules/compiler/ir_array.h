// CIrArray: the growable storage of the compiler's counted containers
// (tuple lists, tuple sets, intermediate procedures): default-constructed
// slots, a 16-bit count and a hard limit.
//
// Reserve(n): n over the limit sends `tooMany` to the trace hook, sets
// the owner's status to 3050 and empties the array; n within the capacity
// does nothing; otherwise the storage grows to n + 8, or to twice its
// capacity when that is more (so that adding one element at a time stays
// linear), and the elements move over (copied, so counted handles stay
// shared); when memory runs out the status becomes 3000 and the array is
// emptied. Not thread-safe.
#pragma once

#include <cstdint>
#include <new>

#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

inline constexpr int32_t kIrTooMany = 3050;

template <class T>
class CIrArray {
  public:
    CIrArray() = default;
    CIrArray(const CIrArray&) = delete;
    CIrArray& operator=(const CIrArray&) = delete;
    ~CIrArray() { Empty(); }

    bool Reserve(uint32_t n, uint32_t limit, const char* tooMany, CObjectState& owner) {
        if (n > limit) {
            DynTraceMessage(tooMany);
            owner.state = kIrTooMany;
            Empty();
            return false;
        }
        if (items_ != nullptr && capacity_ >= n) return true;
        const uint32_t capacity = n + kGrowth > 2 * capacity_ ? n + kGrowth : 2 * capacity_;
        auto* items = static_cast<T*>(DynHeapAlloc(sizeof(T) * capacity));
        if (items == nullptr) {
            owner.state = kObjectStateNoMemory;
            Empty();
            return false;
        }
        for (uint32_t i = 0; i < capacity; ++i) new (items + i) T();
        for (uint32_t i = 0; i < count_; ++i) items[i] = items_[i];
        const uint16_t count = count_;
        Empty();
        items_ = items;
        count_ = count;
        capacity_ = capacity;
        return true;
    }

    // Makes room for one more and appends a copy of `item` (which may be
    // one of the array's own).
    bool Append(const T& item, uint32_t limit, const char* tooMany, CObjectState& owner) {
        const T kept = item;
        const uint32_t count = count_;
        if (!Reserve(count + 1u, limit, tooMany, owner)) return false;
        items_[count] = kept;
        count_ = static_cast<uint16_t>(count + 1u);
        return true;
    }

    // This (empty) array takes copies of `other`'s elements.
    bool CopyFrom(const CIrArray& other, CObjectState& owner) {
        if (other.count_ != 0 && !Reserve(other.count_, other.count_, "", owner)) return false;
        for (uint32_t i = 0; i < other.count_; ++i) items_[i] = other.items_[i];
        count_ = other.count_;
        return true;
    }

    // Destroys every slot and frees the storage.
    void Empty() {
        for (uint32_t i = 0; i < capacity_; ++i) items_[i].~T();
        DynHeapFree(items_);
        items_ = nullptr;
        count_ = 0;
        capacity_ = 0;
    }

    T& operator[](uint32_t i) { return items_[i]; }
    const T& operator[](uint32_t i) const { return items_[i]; }
    uint32_t GetCount() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }
    // Within the capacity only.
    void SetCount(uint32_t count) { count_ = static_cast<uint16_t>(count); }

  private:
    static constexpr uint32_t kGrowth = 8;

    T* items_ = nullptr;
    uint16_t count_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace MTBase
