/*
 * Passes heap requests to malloc and free, after one process-wide hook has had the chance to
 * refuse an allocation.
 */
#include "mt/libraries/objectstate/dyn_heap.h"

#include <cstdlib>

namespace MTBase {
namespace {

DynHeapFailHook g_failHook = nullptr;

}  // namespace

void* DynHeapAlloc(size_t bytes) noexcept {
    if (g_failHook != nullptr && g_failHook(bytes)) return nullptr;
    // malloc(0) may return null, which would look like a failed request, so zero bytes become one.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void DynHeapFree(void* block) noexcept {
    std::free(block);
}

DynHeapFailHook DynHeapSetFailHook(DynHeapFailHook hook) {
    DynHeapFailHook previous = g_failHook;
    g_failHook = hook;
    return previous;
}

}  // namespace MTBase
