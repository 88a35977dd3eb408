// Small-block pool: layout and figures on 64-bit.
//
// Size classes: a request of 1..8192 bytes falls in list i = (size - 1) / 16,
// whose blocks hold (i + 1) * 16 bytes. A free block's first 8 bytes hold
// the pointer to the next free block of its list (null ends the list).
// Every block is 16-byte aligned: heap blocks come from a 16-aligned
// allocation, and chunk blocks follow a 16-byte chunk header.
//
// Chunk (classes up to 512 bytes), one pool request of 16 + n * class bytes
// with n = 8176 / class:
//
//   offset 0    uint32  pool size granted for the chunk
//   offset 4    12 bytes padding (keeps the blocks 16-aligned)
//   offset 16   n blocks of `class` bytes, threaded into list i in
//               ascending address order
//
// The request is a multiple of 16, so the granted size equals it and the
// chunk has no spare bytes (the 32-bit layout had a 4-byte head and 4 spare
// bytes). Because class is a multiple of 16, n equals the 32-bit figure
// 8188 / class for every class:
//
//   class  16: n = 511, chunk 8192 bytes
//   class 496: n =  16, chunk 7952 bytes
//   class 512: n =  15, chunk 7696 bytes
//
// No chunk exceeds 8192 bytes, so every chunk is itself a pool block of a
// class above 512 (taken from its list, or from the heap when that list is
// empty). Chunks are never returned to the heap.
//
// CMTAllocator header: 16 bytes in front of each block, the uint32 pool size
// followed by 12 bytes padding (the 32-bit header was 4 bytes). A request of
// `size` bytes asks the pool for size + 16, so usable = granted - 16:
// 0 bytes -> class 16, usable 0 (32-bit: usable 12); 1..16 -> class 32,
// usable 16; 8176 -> class 8192, usable 8176; 8177 -> heap block of 8193
// bytes, usable 8177.
//
// Start-up order: the pool's state lives in a function-local static that is
// constant-initialised (all lists empty, lazy lock not built), so it is valid
// before any static constructor of the library has run. Its destructor
// (which destroys the lock) is registered at the pool's first use, so every
// static object built after that use, in particular every static object
// that holds pool memory, is destroyed before the pool. No other static
// object of the library is relied on here.

#include "mt/libraries/mtbase/small_block_pool.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/testing/pool_heap.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace MTBase {
namespace {

constexpr uint32_t kClassCount = 512;
constexpr uint32_t kClassStep = 16;
constexpr uint32_t kLargestPooled = kClassCount * kClassStep;  // 8192
constexpr uint32_t kLargestCarved = 512;
constexpr uint32_t kChunkHeader = 16;
constexpr uint32_t kChunkPayload = kLargestPooled - kChunkHeader;  // 8176
constexpr uint32_t kAllocatorHeader = 16;

void* HeapAllocate(size_t size) {
    void* block = nullptr;
    return posix_memalign(&block, 16, size) == 0 ? block : nullptr;
}

void HeapFree(void* block) {
    std::free(block);
}

constexpr CPoolHeap kDefaultHeap{&HeapAllocate, &HeapFree};

struct FreeBlock {
    FreeBlock* next;
};

struct PoolState {
    FreeBlock* lists[kClassCount] = {};
    CLazyQuickLock lock;
    bool poolingOff = false;
    CPoolHeap heap = kDefaultHeap;
};

PoolState& Pool() {
    static constinit PoolState state;
    return state;
}

// Blocks on a free list are poisoned for AddressSanitizer, so a use after
// release is reported in sanitised builds (no effect otherwise).
void Push(FreeBlock** list, void* block, uint32_t size) {
    auto* free_block = static_cast<FreeBlock*>(block);
    free_block->next = *list;
    *list = free_block;
    ASAN_POISON_MEMORY_REGION(block, size);
}

void* Pop(FreeBlock** list, uint32_t size) {
    FreeBlock* block = *list;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    *list = block->next;
    return block;
}

uint32_t ClassIndex(uint32_t size) {
    return (size - 1) / kClassStep;
}

// The caller holds the pool's lock; the chunk request nests here.
void* AllocateLocked(PoolState& pool, uint32_t size, uint32_t* granted) {
    *granted = 0;
    if (size == 0) {
        return nullptr;
    }
    if (size > kLargestPooled) {
        void* block = pool.heap.allocate(size);
        if (block != nullptr) {
            *granted = size;
        }
        return block;
    }
    const uint32_t index = ClassIndex(size);
    const uint32_t class_size = (index + 1) * kClassStep;
    FreeBlock** list = &pool.lists[index];
    if (*list == nullptr) {
        if (class_size > kLargestCarved) {
            void* block = pool.heap.allocate(class_size);
            if (block != nullptr) {
                *granted = class_size;
            }
            return block;
        }
        const uint32_t count = kChunkPayload / class_size;
        uint32_t chunk_size = 0;
        auto* chunk = static_cast<unsigned char*>(
            AllocateLocked(pool, kChunkHeader + count * class_size, &chunk_size));
        if (chunk == nullptr) {
            return nullptr;
        }
#if defined(__SANITIZE_ADDRESS__)
        // Chunks are kept for the life of the process on purpose.
        __lsan_ignore_object(chunk);
#endif
        std::memcpy(chunk, &chunk_size, sizeof chunk_size);
        unsigned char* first = chunk + kChunkHeader;
        for (uint32_t k = count; k-- > 0;) {
            Push(list, first + k * class_size, class_size);
        }
    }
    *granted = class_size;
    return Pop(list, class_size);
}

}  // namespace

void* CSmallBlockPool::Allocate(uint32_t size, uint32_t* granted) {
    PoolState& pool = Pool();
    CTLockGuard guard(pool.lock);
    return AllocateLocked(pool, size, granted);
}

void CSmallBlockPool::Free(void* block, uint32_t size) {
    if (block == nullptr || size == 0) {
        return;
    }
    PoolState& pool = Pool();
    CTLockGuard guard(pool.lock);
    if (!pool.poolingOff && size <= kLargestPooled) {
        const uint32_t index = ClassIndex(size);
        Push(&pool.lists[index], block, (index + 1) * kClassStep);
    } else if (size > kLargestCarved) {
        pool.heap.free(block);
    }
}

void CSmallBlockPool::Purge() {
    PoolState& pool = Pool();
    CTLockGuard guard(pool.lock);
    for (uint32_t index = 0; index < kClassCount; ++index) {
        const uint32_t class_size = (index + 1) * kClassStep;
        FreeBlock** list = &pool.lists[index];
        while (class_size > kLargestCarved && *list != nullptr) {
            pool.heap.free(Pop(list, class_size));
        }
        *list = nullptr;
    }
}

void* CMTAllocator::Allocate(uint32_t size, uint32_t* usable) {
    *usable = 0;
    if (size > UINT32_MAX - kAllocatorHeader) {
        return nullptr;
    }
    uint32_t granted = 0;
    auto* block =
        static_cast<unsigned char*>(CSmallBlockPool::Allocate(size + kAllocatorHeader, &granted));
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(block, &granted, sizeof granted);
    *usable = granted - kAllocatorHeader;
    return block + kAllocatorHeader;
}

void CMTAllocator::Free(void* p) {
    if (p == nullptr) {
        return;
    }
    unsigned char* block = static_cast<unsigned char*>(p) - kAllocatorHeader;
    uint32_t size = 0;
    std::memcpy(&size, block, sizeof size);
    CSmallBlockPool::Free(block, size);
}

void CMTAllocator::Purge() {
    CSmallBlockPool::Purge();
}

void CMTAllocator::DisablePoolAndPurge() {
    {
        PoolState& pool = Pool();
        CTLockGuard guard(pool.lock);
        pool.poolingOff = true;
    }
    CSmallBlockPool::Purge();
}

CPoolHeap MTDefaultPoolHeap() {
    return CPoolHeap{&HeapAllocate, &HeapFree};
}

CPoolHeap MTSetPoolHeap(CPoolHeap heap) {
    PoolState& pool = Pool();
    CTLockGuard guard(pool.lock);
    CPoolHeap previous = pool.heap;
    pool.heap = heap;
    return previous;
}

void MTSetPoolingOff(bool off) {
    PoolState& pool = Pool();
    CTLockGuard guard(pool.lock);
    pool.poolingOff = off;
}

}  // namespace MTBase
