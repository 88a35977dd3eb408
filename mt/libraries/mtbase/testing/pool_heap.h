// Test support for the small-block pool: replace the heap underneath it
// (to count heap traffic or make it fail) and turn pooling back on.
// Production code never calls these.
#pragma once

#include <cstddef>

namespace MTBase {

// The heap under the pool. `allocate` returns `size` bytes aligned to 16, or
// null; `free` releases a block that `allocate` returned (null does nothing).
struct CPoolHeap {
    void* (*allocate)(size_t size);
    void (*free)(void* block);
};

// The heap the pool starts with (16-aligned malloc and free).
CPoolHeap MTDefaultPoolHeap();

// Makes `heap` the pool's heap and returns the one it replaces. A block goes
// back to the heap current at its release, so a replacement must be able to
// free what the default heap allocated (delegate to it).
CPoolHeap MTSetPoolHeap(CPoolHeap heap);

// Sets the pooling-off flag; false undoes CMTAllocator::DisablePoolAndPurge.
void MTSetPoolingOff(bool off);

}  // namespace MTBase
