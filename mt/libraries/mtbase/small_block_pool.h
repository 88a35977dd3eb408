// The process-wide small-block pool and the allocation front over it.
//
// CSmallBlockPool keeps 512 free lists, one per 16-byte size class
// (16 .. 8192 bytes). Larger requests go straight to the heap. Blocks of
// classes up to 512 bytes are carved from chunks that are never returned to
// the heap; blocks of larger pooled classes are returned by Purge.
//
// CMTAllocator puts a header in front of every block it hands out, holding
// the block's pool size, so Free needs no size.
//
// All operations are safe for all threads. Nothing here throws: an
// allocation the heap cannot satisfy answers null.
#pragma once

#include <cstdint>

namespace MTBase {

class CSmallBlockPool {
public:
    // Returns a block of at least `size` bytes and stores its pool size in
    // *granted (0 and null for size 0 or when the heap fails).
    static void* Allocate(uint32_t size, uint32_t* granted);
    // Gives back a block obtained with pool size `size`. Null does nothing.
    static void Free(void* block, uint32_t size);
    // Returns the free blocks of classes above 512 bytes to the heap and
    // empties every list.
    static void Purge();
};

class CMTAllocator {
public:
    // Returns at least `size` bytes, aligned to 16, and the bytes actually
    // usable in *usable; null and *usable == 0 when the pool fails.
    static void* Allocate(uint32_t size, uint32_t* usable);
    // Releases memory obtained from Allocate. Null does nothing.
    static void Free(void* p);
    static void Purge();
    // Stops recycling released blocks, then purges.
    static void DisablePoolAndPurge();
};

}  // namespace MTBase
