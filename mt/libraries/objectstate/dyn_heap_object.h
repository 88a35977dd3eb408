// CDynHeapObject: a base for record bodies that live on the object-state
// heap, so that a failed allocation answers null (testable through the
// heap's fail hook) instead of throwing.
#pragma once

#include <cstddef>
#include <new>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {

struct CDynHeapObject {
    // Bodies are created with new (std::nothrow) only.
    static void* operator new(size_t size, const std::nothrow_t&) noexcept {
        return DynHeapAlloc(size);
    }
    static void operator delete(void* p) noexcept { DynHeapFree(p); }
    static void operator delete(void* p, const std::nothrow_t&) noexcept { DynHeapFree(p); }
    static void* operator new(size_t size) = delete;
};

}  // namespace MTBase
