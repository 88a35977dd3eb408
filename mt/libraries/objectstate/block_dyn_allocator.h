// The block allocator of the counted strings (CStrDyn) and byte blocks
// (CBlockDyn).
//
// A body is a 12-byte header followed by `capacity` bytes:
//
//   offset 0   int32  reference count
//   offset 4   int32  capacity (bytes after the header)
//   offset 8   int32  length word (its meaning is the client's)
//   offset 12  the bytes
//
// Size classes: a request of n bytes (n counts a string's NUL) gets capacity
// 28 for n <= 28, 124 for n <= 124, and else n rounded up to a multiple of
// 128. Released bodies of capacity 28 and 124 go to two free lists shared by
// both clients and are handed out again before the heap is asked; larger ones
// go back to the heap. A free body keeps its link in its first bytes; on
// 64-bit the link is a pointer at body offset 16 (4 bytes into the text), so
// that it stays 8-byte aligned.
// BlockDynFreeCaches empties the free lists.
//
// When the heap fails, the client switches to the 32768-byte reserve
// (CBlockDynReserve) and takes every body from it until the reserve is
// entirely free again. When the reserve cannot serve a request either, the
// process ends through BlockDynFatalError (code 0). A request beyond the
// 32-bit capacity ends it with code 1.
//
// Each client counts the capacity bytes it has in use and their peak; the
// two share counters of heap allocations, heap frees and copy-on-write
// copies. Not thread-safe; the engine admits one call at a time.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/block_dyn_reserve.h"

namespace MTBase {

struct DynBody {
    int32_t refCount;
    int32_t capacity;
    int32_t length;

    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};
static_assert(sizeof(DynBody) == 12);

enum class DynClient { kStrings = 0, kBlocks = 1 };

struct DynClientUsage {
    int64_t bytesInUse = 0;
    int64_t peakBytesInUse = 0;
    // Set while the client's bodies come from the reserve.
    bool fromReserve = false;
};

struct DynAllocatorCounters {
    int64_t heapAllocations = 0;
    int64_t heapFrees = 0;
    int64_t copies = 0;
};

inline constexpr int32_t kDynSmallClass = 28;
inline constexpr int32_t kDynMediumClass = 124;
inline constexpr int32_t kDynGranule = 128;

// A body of at least n bytes with reference count 1 and length word 0.
// Never null: ends the process when no memory is left at all.
DynBody* BlockDynAllocBody(DynClient client, uint32_t n);

// Drops one reference; at 0 the body goes to the reserve, a free list or
// the heap. Null is ignored.
void BlockDynReleaseBody(DynClient client, DynBody* body);

// Returns a body the caller owns alone with at least `capacity` bytes: a new
// one (length word 0) for null, else `body` itself when it is unshared and
// large enough, else a copy of the first `usedBytes` bytes and the length
// word into a body of max(capacity, old capacity), releasing the old one.
DynBody* BlockDynMakeUnique(DynClient client, DynBody* body, uint32_t capacity, uint32_t usedBytes);

// Frees every body held in the two free lists.
void BlockDynFreeCaches();

// Passes "ERROR in CBlockDyn object: " and then "memory allocation failure"
// (code 0) or "exceeded character limit" (code 1) to DynTraceMessage, logs
// the whole message as an error and ends the process with exit code 1.
[[noreturn]] void BlockDynFatalError(int code);

DynClientUsage BlockDynGetUsage(DynClient client);
DynAllocatorCounters BlockDynGetCounters();
const CBlockDynReserve& BlockDynGetReserve();

}  // namespace MTBase
