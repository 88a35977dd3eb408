/*
 * Manages one fixed arena by first fit. Chunks lie end to end, each with its size and the offset
 * of the one before, so the arena can be walked forwards and a freed chunk merged both ways.
 */
#include "mt/libraries/objectstate/block_dyn_reserve.h"

#include <functional>

namespace MTBase {

CBlockDynReserve::CBlockDynReserve() {
    Header* first = ChunkAt(0);
    first->size = kArenaSize;
    first->previous = kNoChunk;
    first->free = 1;
}

void* CBlockDynReserve::Alloc(uint32_t n) {
    // Also keeps the rounding below from wrapping.
    if (n > kArenaSize) return nullptr;
    uint32_t need = ((n + 3) & ~uint32_t{3}) + kHeaderSize;
    for (uint32_t offset = 0; offset < kArenaSize; offset += ChunkAt(offset)->size) {
        Header* chunk = ChunkAt(offset);
        // Allocation always splits, so a chunk without room for a remainder is passed over.
        if (!chunk->free || chunk->size <= need + 8) continue;
        Header* rest = ChunkAt(offset + need);
        rest->size = chunk->size - need;
        rest->previous = offset;
        rest->free = 1;
        LinkNext(rest);
        chunk->size = need;
        chunk->free = 0;
        return reinterpret_cast<unsigned char*>(chunk) + kHeaderSize;
    }
    return nullptr;
}

bool CBlockDynReserve::Owns(const void* p) const {
    // std::less orders unrelated pointers, which a plain < does not guarantee.
    std::less<const void*> before;
    return !before(p, arena_) && before(p, arena_ + kArenaSize);
}

void CBlockDynReserve::Free(void* p) {
    // The header is read just before p, so p must come from Alloc.
    Header* chunk = reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - kHeaderSize);
    chunk->free = 1;
    uint32_t offset = OffsetOf(chunk);
    if (offset + chunk->size < kArenaSize) {
        Header* next = ChunkAt(offset + chunk->size);
        if (next->free) {
            chunk->size += next->size;
            LinkNext(chunk);
        }
    }
    // Done last, because this merge absorbs the chunk together with what it gained above.
    if (chunk->previous != kNoChunk) {
        Header* previous = ChunkAt(chunk->previous);
        if (previous->free) {
            previous->size += chunk->size;
            LinkNext(previous);
        }
    }
}

bool CBlockDynReserve::IsEmpty() const {
    for (uint32_t offset = 0; offset < kArenaSize; offset += ChunkAt(offset)->size) {
        if (!ChunkAt(offset)->free) return false;
    }
    return true;
}

void CBlockDynReserve::LinkNext(Header* chunk) {
    uint32_t next = OffsetOf(chunk) + chunk->size;
    if (next < kArenaSize) ChunkAt(next)->previous = OffsetOf(chunk);
}

}  // namespace MTBase
