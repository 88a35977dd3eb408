// CArrayDyn<T>: the growable, index-checked array of the object-state classes.
//
// Reads past the end yield the element type's default element (a value-
// initialised T); writes past the end are never made. A failed allocation
// raises nothing: it sets `state` to kObjectStateNoMemory (and the error
// sink, when one is set) and leaves the contents as they were (Assign,
// which empties the target first, leaves it empty). The state is sticky: a
// growth that later succeeds still reports failure until the array is
// assigned from a sound one. When an element constructor or assignment
// throws, the exception passes to the caller with the array unchanged.
//
// The block always holds `capacity` constructed elements; slots at and past
// the size hold valid elements that are not part of the array (for plain
// types the value-initialised zero, or what an earlier operation left there).
//
// Growth (Reserve(i) when index i is not addressable yet): the new capacity
// is i + i / 2 for i > 11 and i + 5 otherwise, so repeated Add on an empty
// array sees the capacities 6, 11, 16, 24, 36, 54, 81, 121, ... A growth
// whose capacity would not fit 32 bits (an index read from data) fails as an
// allocation does.
//
// An array can itself be the body of a reference-counted handle: the handle
// counts its holders with AddRef/DropRef and clones a shared body before
// changing it. An array embedded by value keeps the count 0.
//
// Not thread-safe; the engine admits one call at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

template <typename T>
class CArrayDyn : public CObjectState {
  public:
    static_assert(alignof(T) <= alignof(std::max_align_t), "the heap aligns as malloc does");

    CArrayDyn() = default;
    // CopyConstruct: state 0 and the other's sink, then the steps of Assign;
    // the reference count starts at 0.
    CArrayDyn(const CArrayDyn& other) : errorSink_(other.errorSink_) { Assign(other); }
    CArrayDyn& operator=(const CArrayDyn& other) {
        Assign(other);
        return *this;
    }
    ~CArrayDyn() { RemoveAll(); }

    // The value read past the end of every array of T.
    static const T& DefaultElement() {
        static const T element = T();
        return element;
    }

    uint32_t GetSize() const { return size_; }
    uint32_t GetCapacity() const { return capacity_; }

    // The element at i, or the default element when i >= size. The reference
    // lives until the array is next changed.
    const T& GetAt(uint32_t i) const { return i < size_ ? data_[i] : DefaultElement(); }

    // The element at i for changing in place; null when i >= size.
    T* ElementAt(uint32_t i) { return i < size_ ? data_ + i : nullptr; }

    // Makes index i addressable (capacity > i). True when the array is sound
    // afterwards; true at once when i is already addressable.
    bool Reserve(uint32_t i) {
        if (data_ != nullptr && i < capacity_) return true;
        return Grow(i) && state == kObjectStateSound;
    }

    // Appends v; false (nothing stored) when Reserve(size + 1) fails.
    bool Add(const T& v) {
        if (InBlock(v)) return Add(T(v));
        if (size_ == UINT32_MAX) return Refuse();
        if (!Reserve(size_ + 1)) return false;
        data_[size_++] = v;
        return true;
    }

    // Stores v at i; when i >= size the size becomes i + 1 and the slots
    // between the old size and i join the array with what they hold.
    bool SetAt(uint32_t i, const T& v) {
        if (InBlock(v)) return SetAt(i, T(v));
        if (!Reserve(i)) return false;
        data_[i] = v;
        if (i >= size_) size_ = i + 1;
        return true;
    }

    // Inserts v at i (i <= size), moving the elements from i on up by one.
    // An index past the end stores nothing and sets the state to
    // kObjectStateNoMemory, keeping the contents.
    bool InsertAt(uint32_t i, const T& v) {
        if (i > size_ || size_ == UINT32_MAX) return Refuse();
        if (InBlock(v)) return InsertAt(i, T(v));
        if (!Reserve(size_ + 1)) return false;
        for (uint32_t k = size_; k > i; --k) data_[k] = data_[k - 1];
        data_[i] = v;
        ++size_;
        return true;
    }

    // Removes the element at i, moving the later ones down; an index at or
    // past the last element drops the last one. The vacated slot keeps its
    // contents until overwritten or cleared.
    void RemoveAt(uint32_t i) {
        if (size_ == 0) return;
        for (uint32_t k = i; k + 1 < size_; ++k) data_[k] = data_[k + 1];
        --size_;
    }

    // Destroys the elements and frees the block; state, count and sink stay.
    void RemoveAll() {
        DestroyBlock(data_, capacity_);
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

    // Replaces the block by one of exactly n elements (none for 0), keeping
    // the first min(capacity, n); size and capacity become n. True when the
    // array is sound afterwards; a failed allocation changes nothing.
    bool SetSize(uint32_t n) {
        if (n == 0) {
            RemoveAll();
            return state == kObjectStateSound;
        }
        T* block = NewBlock(n);
        if (block == nullptr) return false;
        try {
            for (uint32_t k = 0; k < n && k < capacity_; ++k) block[k] = data_[k];
        } catch (...) {
            DestroyBlock(block, n);
            throw;
        }
        DestroyBlock(data_, capacity_);
        data_ = block;
        size_ = n;
        capacity_ = n;
        return state == kObjectStateSound;
    }

    // Becomes a copy of other, taking its state; the count and sink stay.
    // A copy of an empty array takes no block. When the block cannot be
    // allocated the array is left empty in state kObjectStateNoMemory.
    void Assign(const CArrayDyn& other) {
        if (this == &other) return;
        RemoveAll();
        if (other.size_ != 0 && !Grow(other.size_)) return;
        for (uint32_t i = 0; i < other.size_; ++i) data_[i] = other.data_[i];
        size_ = other.size_;
        state = other.state;
    }

    // Exchanges the elements and the states of the two arrays; counts and
    // sinks stay. Allocates nothing, so a copy made beside an array can
    // replace it without a failure point.
    void Swap(CArrayDyn& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(state, other.state);
    }

    // A new array with copies of the elements, the same size and the same
    // state, its count 0 for the caller to set; null when the array object
    // itself cannot be allocated. The caller owns it.
    CArrayDyn* Clone() const {
        CArrayDyn* clone = new (std::nothrow) CArrayDyn;
        if (clone != nullptr) clone->Assign(*this);
        return clone;
    }

    // Every later allocation failure also stores kObjectStateNoMemory in
    // *sink (an owner's own state word); null stops that. The sink must
    // outlive the array or be reset first.
    void SetErrorSink(int32_t* sink) { errorSink_ = sink; }

    int32_t GetRefCount() const { return refcount_; }
    void SetRefCount(int32_t count) { refcount_ = count; }
    // Adds a holder; returns the new count.
    int32_t AddRef() { return ++refcount_; }
    // Drops a holder; returns the new count (the caller frees the body at 0).
    int32_t DropRef() { return --refcount_; }

  private:
    bool InBlock(const T& v) const {
        std::less<const T*> before;
        return data_ != nullptr && !before(&v, data_) && before(&v, data_ + capacity_);
    }

    // Records the failure in the state and the sink, keeping the contents.
    bool Refuse() {
        state = kObjectStateNoMemory;
        if (errorSink_ != nullptr) *errorSink_ = kObjectStateNoMemory;
        return false;
    }

    // A block of n value-initialised elements; on allocation failure the
    // failure is recorded and null returned, the array untouched.
    T* NewBlock(uint64_t n) {
        void* raw = n <= SIZE_MAX / sizeof(T) ? DynHeapAlloc(n * sizeof(T)) : nullptr;
        if (raw == nullptr) {
            Refuse();
            return nullptr;
        }
        T* block = static_cast<T*>(raw);
        uint64_t built = 0;
        try {
            for (; built < n; ++built) new (block + built) T();
        } catch (...) {
            DestroyBlock(block, built);
            throw;
        }
        return block;
    }

    static void DestroyBlock(T* block, uint64_t count) {
        if (block == nullptr) return;
        for (uint64_t k = 0; k < count; ++k) block[k].~T();
        DynHeapFree(block);
    }

    // Makes index i addressable by the growth rule; false only when the
    // allocation failed.
    bool Grow(uint32_t i) {
        if (data_ != nullptr && i < capacity_) return true;
        uint64_t n = uint64_t{i} + (i > 11 ? i / 2 : 5);
        if (n > UINT32_MAX) return Refuse();
        T* block = NewBlock(n);
        if (block == nullptr) return false;
        try {
            for (uint32_t k = 0; k < capacity_; ++k) block[k] = data_[k];
        } catch (...) {
            DestroyBlock(block, n);
            throw;
        }
        DestroyBlock(data_, capacity_);
        data_ = block;
        capacity_ = static_cast<uint32_t>(n);
        return true;
    }

    int32_t refcount_ = 0;
    T* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
    int32_t* errorSink_ = nullptr;
};

}  // namespace MTBase
