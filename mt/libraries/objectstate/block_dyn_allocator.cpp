/*
 * Serves reference-counted bodies to two clients from one process-wide state. A request is rounded
 * to a size class, then tried on the free list, the heap and finally the reserve; a release sends
 * the body back to where its address and capacity say it belongs. Usage is counted per client, so
 * a body must be released under the client it was allocated for.
 */
#include "mt/libraries/objectstate/block_dyn_allocator.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "mt/libraries/mtbase/log_entry.h"
#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

// The largest capacity whose body size still fits an int32.
constexpr uint32_t kMaxCapacity = INT32_MAX / kDynGranule * kDynGranule - kDynGranule;

struct AllocatorState {
    DynBody* freeSmall = nullptr;
    DynBody* freeMedium = nullptr;
    // Indexed by the DynClient value.
    DynClientUsage usage[2];
    DynAllocatorCounters counters;
    CBlockDynReserve reserve;
};

// Built on first use and never destroyed, so that bodies released by other
// static objects at exit still find it.
AllocatorState& State() {
    static AllocatorState* state = new AllocatorState;
    return *state;
}

// A free body keeps its link in its first bytes. On 64-bit the link is a
// pointer and stands 4 bytes into the text, at body offset 16, so that it is
// 8-byte aligned in a heap body (leak checkers scan aligned words only).
constexpr size_t kFreeLinkOffset = 4;

// The link overwrites client bytes, so it is valid only while the body is on a free list. It is
// copied with memcpy because those bytes are not a pointer object.
DynBody* NextFree(DynBody* body) {
    DynBody* next;
    std::memcpy(&next, body->Bytes() + kFreeLinkOffset, sizeof next);
    return next;
}

void SetNextFree(DynBody* body, DynBody* next) {
    std::memcpy(body->Bytes() + kFreeLinkOffset, &next, sizeof next);
}

// Exact matches suffice: larger capacities are multiples of 128 and can equal neither 28 nor 124.
DynBody** FreeListFor(AllocatorState& state, int32_t capacity) {
    if (capacity == kDynSmallClass) return &state.freeSmall;
    if (capacity == kDynMediumClass) return &state.freeMedium;
    return nullptr;
}

void CountInUse(DynClientUsage& usage, int32_t capacity) {
    // Counts the rounded capacity, not the request: 300 bytes count as 384.
    usage.bytesInUse += capacity;
    if (usage.bytesInUse > usage.peakBytesInUse) usage.peakBytesInUse = usage.bytesInUse;
}

}  // namespace

DynBody* BlockDynAllocBody(DynClient client, uint32_t n) {
    AllocatorState& state = State();
    DynClientUsage& usage = state.usage[static_cast<int>(client)];
    // Must precede the rounding, which could otherwise exceed an int32. For example, 129 becomes
    // (129 + 127) / 128 * 128 = 256.
    if (n > kMaxCapacity) BlockDynFatalError(1);
    uint32_t size = n <= kDynSmallClass    ? kDynSmallClass
                    : n <= kDynMediumClass ? kDynMediumClass
                                           : (n + kDynGranule - 1) / kDynGranule * kDynGranule;

    DynBody** freeList = FreeListFor(state, static_cast<int32_t>(size));
    // The free lists come first, even for a client that is on the reserve.
    DynBody* body = freeList != nullptr ? *freeList : nullptr;
    if (body != nullptr) {
        *freeList = NextFree(body);
    } else {
        // Counted before the attempt, so requests that end up in the reserve count too.
        ++state.counters.heapAllocations;
        uint32_t bytes = size + sizeof(DynBody);
        if (!usage.fromReserve) body = static_cast<DynBody*>(DynHeapAlloc(bytes));
        if (body == nullptr) {
            usage.fromReserve = true;
            body = static_cast<DynBody*>(state.reserve.Alloc(bytes));
            if (body == nullptr) BlockDynFatalError(0);
        }
    }
    CountInUse(usage, static_cast<int32_t>(size));
    // A reused body still has its old header, so all three words are set again.
    body->refCount = 1;
    body->capacity = static_cast<int32_t>(size);
    body->length = 0;
    return body;
}

void BlockDynReleaseBody(DynClient client, DynBody* body) {
    if (body == nullptr || --body->refCount > 0) return;
    AllocatorState& state = State();
    DynClientUsage& usage = state.usage[static_cast<int>(client)];
    usage.bytesInUse -= body->capacity;
    // Tested before the free lists: a cached reserve body would keep the reserve from becoming
    // empty and would later be passed to DynHeapFree.
    if (state.reserve.Owns(body)) {
        state.reserve.Free(body);
        // Bodies of either client keep the reserve from being empty.
        if (state.reserve.IsEmpty()) usage.fromReserve = false;
    } else if (DynBody** freeList = FreeListFor(state, body->capacity)) {
        SetNextFree(body, *freeList);
        *freeList = body;
    } else {
        DynHeapFree(body);
        ++state.counters.heapFrees;
    }
}

DynBody* BlockDynMakeUnique(DynClient client, DynBody* body, uint32_t capacity,
                            uint32_t usedBytes) {
    if (body == nullptr) return BlockDynAllocBody(client, capacity);
    uint32_t old = static_cast<uint32_t>(body->capacity);
    // A smaller request never shrinks an unshared body.
    if (body->refCount <= 1 && old >= capacity) return body;
    DynBody* copy = BlockDynAllocBody(client, capacity > old ? capacity : old);
    // Bounded by the old capacity so that the copy cannot read past the old body.
    std::memcpy(copy->Bytes(), body->Bytes(), usedBytes < old ? usedBytes : old);
    copy->length = body->length;
    ++State().counters.copies;
    // Released only after the copy, since dropping the last reference may free the bytes or
    // overwrite them with a link.
    BlockDynReleaseBody(client, body);
    return copy;
}

void BlockDynFreeCaches() {
    AllocatorState& state = State();
    for (DynBody** list : {&state.freeSmall, &state.freeMedium}) {
        while (DynBody* body = *list) {
            *list = NextFree(body);
            // The link lies inside the body, so the list head has to move on before this call.
            DynHeapFree(body);
            ++state.counters.heapFrees;
        }
    }
}

void BlockDynFatalError(int code) {
    const char* prefix = "ERROR in CBlockDyn object: ";
    const char* reason = code == 0 ? "memory allocation failure" : "exceeded character limit";
    DynTraceMessage(prefix);
    DynTraceMessage(reason);
    MTLogEntryA(1, std::string(prefix) + reason);
    // std::exit still runs static destructors, which may release bodies; the state outlives them.
    std::exit(1);
}

DynClientUsage BlockDynGetUsage(DynClient client) {
    return State().usage[static_cast<int>(client)];
}

DynAllocatorCounters BlockDynGetCounters() {
    return State().counters;
}

const CBlockDynReserve& BlockDynGetReserve() {
    return State().reserve;
}

}  // namespace MTBase
