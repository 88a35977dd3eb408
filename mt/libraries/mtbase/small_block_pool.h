// The process-wide small-block pool and the allocation front over it.
//
// CSmallBlockPool keeps 512 free lists, one per 16-byte size class
// (16 .. 8192 bytes). Larger requests go straight to the heap and back.
// Blocks of classes up to 512 bytes are carved from chunks that are never
// returned to the heap; blocks of the larger pooled classes are single heap
// blocks, returned to the heap by Purge. Every block is 16-byte aligned.
//
// CMTAllocator puts a 16-byte header in front of every block it hands out,
// holding the block's pool size, so Free needs no size; the header keeps the
// returned address 16-byte aligned. The bytes usable are the pool size less
// 16: a request of 0 bytes gets a block with 0 usable bytes, 1 to 16 bytes
// get 16, and requests above 8176 bytes go to the heap with exactly the
// bytes asked for.
//
// The pool works before any static constructor has run and stays usable
// while the library's static objects are destroyed (see the .cpp file).
// All operations are safe for all threads. Nothing here throws: an
// allocation the heap cannot satisfy answers null.
#pragma once

#include <cstdint>

namespace MTBase {

class CSmallBlockPool {
  public:
    // Returns a block of at least `size` bytes and stores its pool size in
    // *granted: the size class ((size - 1) / 16 + 1) * 16 up to 8192, the
    // exact size above. Null and *granted == 0 for size 0 or when the heap
    // fails (the lists are then unchanged).
    static void* Allocate(uint32_t size, uint32_t* granted);
    // Gives back a block obtained with a request of `size` bytes (or with its
    // granted size; both name the same class). Null or size 0 does nothing.
    // With pooling on, a block up to 8192 bytes goes on its free list; with
    // pooling off, or above 8192, a block above 512 bytes goes to the heap and
    // a smaller one is dropped (it lives inside a chunk).
    static void Free(void* block, uint32_t size);
    // Returns the free blocks of classes above 512 bytes to the heap and
    // empties every list.
    static void Purge();
};

class CMTAllocator {
  public:
    // Returns at least `size` bytes, aligned to 16, and the bytes actually
    // usable in *usable; null and *usable == 0 when the pool fails or
    // size + 16 does not fit in 32 bits.
    static void* Allocate(uint32_t size, uint32_t* usable);
    // Releases memory obtained from Allocate. Null does nothing.
    static void Free(void* p);
    static void Purge();
    // Stops recycling released blocks for the rest of the process, then
    // purges. Allocation keeps working (small classes from new chunks).
    static void DisablePoolAndPurge();
};

}  // namespace MTBase
