// The reference-counted body shared by CStr (char) and CUniStr (char16_t)
// handles. Internal to the strings; callers use the handles.
//
// Layout, from the start of the block CMTAllocator hands out:
//   int32 reference count   changed only with MTAtomicIncrement/Decrement
//   int32 length            characters in use, terminator excluded
//   int32 capacity          characters the block holds, terminator included
//   Char  chars[capacity]   the text, always followed by a zero terminator
// The capacity comes from the usable size the allocator reports, so it is
// often larger than asked for.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/small_block_pool.h"

namespace MTBase {

template <typename Char>
struct TStrBody {
    int32_t refCount;
    int32_t length;
    int32_t capacity;

    static constexpr uint32_t kHeadSize = 12;
    // Largest capacity a body may ask for; keeps every size computation
    // inside 32 bits.
    static constexpr int64_t kMaxUnits = (int64_t{1} << 30) / sizeof(Char);

    Char* Chars() { return reinterpret_cast<Char*>(reinterpret_cast<char*>(this) + kHeadSize); }
    const Char* Chars() const {
        return reinterpret_cast<const Char*>(reinterpret_cast<const char*>(this) + kHeadSize);
    }

    // A new body with room for at least `units` characters (terminator
    // included), length 0 and reference count 1; null when `units` is out of
    // range or the pool has no memory.
    static TStrBody* New(int64_t units) {
        if (units < 1 || units > kMaxUnits) return nullptr;
        uint32_t usable = 0;
        void* block = CMTAllocator::Allocate(
            static_cast<uint32_t>(units * sizeof(Char) + kHeadSize), &usable);
        if (block == nullptr) return nullptr;
        auto* body = static_cast<TStrBody*>(block);
        body->refCount = 1;
        body->length = 0;
        body->capacity = static_cast<int32_t>((usable - kHeadSize) / sizeof(Char));
        body->Chars()[0] = 0;
        return body;
    }

    // A new private body holding a copy of `from`'s text (terminator
    // included) with room for `units`; `units` must exceed from->length.
    static TStrBody* Copy(const TStrBody* from, int64_t units) {
        TStrBody* body = New(units);
        if (body == nullptr) return nullptr;
        const Char* src = from->Chars();
        Char* dst = body->Chars();
        for (int32_t i = 0; i <= from->length; ++i) dst[i] = src[i];
        body->length = from->length;
        return body;
    }

    static void AddRef(TStrBody* body) {
        if (body != nullptr) MTAtomicIncrement(&body->refCount);
    }

    static void Release(TStrBody* body) {
        if (body != nullptr && MTAtomicDecrement(&body->refCount)) CMTAllocator::Free(body);
    }

    // Sets the length and writes the terminator; the body must be private
    // and `length` below the capacity.
    void SetLength(int32_t newLength) {
        length = newLength;
        Chars()[newLength] = 0;
    }
};

}  // namespace MTBase
