// The heap of the object-state layer.
//
// Every heap block of the object-state classes (array blocks, counted-string
// and byte-block bodies, wide-string bodies) comes from DynHeapAlloc, so that
// tests can make the heap fail on purpose instead of exhausting memory.
// Not thread-safe beyond malloc itself: the engine admits one call at a time.
#pragma once

#include <cstddef>

namespace MTBase {

// Returns a block of at least `bytes` bytes aligned as malloc aligns, or null
// when the heap (or the installed fail hook) refuses. Never throws.
void* DynHeapAlloc(size_t bytes) noexcept;

// Frees a block from DynHeapAlloc; null is ignored.
void DynHeapFree(void* block) noexcept;

// Test seam: a hook asked before every heap request; answering true fails
// the request. Null (the default) lets every request through. Returns the
// previous hook.
using DynHeapFailHook = bool (*)(size_t bytes);
DynHeapFailHook DynHeapSetFailHook(DynHeapFailHook hook);

}  // namespace MTBase
