// CBlockDynReserve: the block allocator's emergency arena.
//
// While the heap fails, counted-string and byte-block bodies are carved from
// this fixed arena of 32768 bytes. The arena is a sequence of chunks in
// address order, each starting with a header:
//
//   offset 0  uint32  chunk size in bytes, header included
//   offset 4  uint32  offset of the preceding chunk in the arena
//                     (kNoChunk for the first)
//   offset 8  uint8   1 when the chunk is free, 0 when used
//   (3 bytes of padding; the header is 12 bytes, kHeaderSize)
//
// Chunk sizes are rounded to 4 bytes so that every body stays aligned for
// its 32-bit header fields. Adjacent free chunks are merged on Free.
// Not thread-safe; the engine admits one call at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MTBase {

class CBlockDynReserve {
  public:
    static constexpr uint32_t kArenaSize = 32768;
    static constexpr uint32_t kHeaderSize = 12;
    static constexpr uint32_t kNoChunk = 0xFFFF;

    // One free chunk spanning the whole arena.
    CBlockDynReserve();
    CBlockDynReserve(const CBlockDynReserve&) = delete;
    CBlockDynReserve& operator=(const CBlockDynReserve&) = delete;

    // n bytes from the first free chunk large enough to leave a free
    // remainder of more than 8 bytes; null when no chunk qualifies.
    void* Alloc(uint32_t n);

    // Whether p lies within the arena.
    bool Owns(const void* p) const;

    // Returns memory from Alloc to the arena.
    void Free(void* p);

    // Whether every chunk is free.
    bool IsEmpty() const;

  private:
    struct Header {
        uint32_t size;
        uint32_t previous;
        uint8_t free;
    };
    static_assert(sizeof(Header) == kHeaderSize);

    Header* ChunkAt(uint32_t offset) { return reinterpret_cast<Header*>(arena_ + offset); }
    const Header* ChunkAt(uint32_t offset) const {
        return reinterpret_cast<const Header*>(arena_ + offset);
    }
    uint32_t OffsetOf(const Header* chunk) const {
        return static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(chunk) - arena_);
    }
    // Points the chunk behind `chunk` (if any) back at it.
    void LinkNext(Header* chunk);

    alignas(std::max_align_t) unsigned char arena_[kArenaSize];
};

}  // namespace MTBase
