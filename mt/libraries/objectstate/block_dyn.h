// CBlockDyn: a reference-counted, copy-on-write byte block whose bodies come
// from the block allocator of the counted strings (client "blocks"; the
// body's length word is the plain byte count).
//
// A null handle is the empty block; its bytes read as a single shared zero
// byte. Reference counts are plain integers: one thread at a time (the
// engine admits one call at a time). A pointer from GetBytes lives until the
// block is next changed or cleared.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/block_dyn_allocator.h"

namespace MTBase {

class CBlockDyn {
  public:
    CBlockDyn() = default;
    // ConstructFromBytes: a copy of n bytes. A null source gives the empty
    // block and a diagnostic through DynTraceMessage.
    CBlockDyn(const unsigned char* bytes, uint32_t n);
    // n copies of byte.
    static CBlockDyn ConstructFilled(uint8_t byte, uint32_t n);
    CBlockDyn(const CBlockDyn& other);
    CBlockDyn(CBlockDyn&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
    CBlockDyn& operator=(const CBlockDyn& other) {
        Assign(other);
        return *this;
    }
    CBlockDyn& operator=(CBlockDyn&& other) noexcept;
    ~CBlockDyn() { Clear(); }

    // Shares the other body.
    void Assign(const CBlockDyn& other);
    // Drops the body; the block becomes empty.
    void Clear();

    const unsigned char* GetBytes() const;
    uint32_t GetLength() const;

    void AppendByte(uint8_t byte);
    void Append(const CBlockDyn& other);
    // count bytes from start (clamped); empty when start >= length.
    CBlockDyn Mid(uint32_t start, uint32_t count) const;

    // Makes the body the handle's own with room for capacity bytes.
    void MakeUnique(uint32_t capacity);

    // The block allocator's client "blocks".
    static DynBody* AllocBody(uint32_t n);
    static void ReleaseBody(DynBody* body);

  private:
    // Makes room for n bytes and returns them; the length is the caller's.
    unsigned char* PrepareBuffer(uint32_t n);

    DynBody* body_ = nullptr;
};

}  // namespace MTBase
