// CBitMap and CByteMap: fixed-length bit and byte maps over shared,
// copy-on-write storage.
//
// A map is {state, bit count, storage}. Storage is one heap block shared by
// copies and counted by its holders; a map without storage reads as all
// bits 0. Every change first makes the storage unique (MakeUnique). When
// storage cannot be allocated the state becomes 3000 (sticky) and the map is
// left without storage. Reference counts are plain integers: a map and its
// copies are used by one thread at a time.
//
// Map objects created with new come from the small-block pool.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

// The shared storage block: {reference count, bit count, byte count} and
// then byte count bytes. Bit i lies in byte i / 8 under mask 1 << (i % 8).
struct CBitMapStorage {
    int32_t refCount;
    uint32_t bitCount;
    uint32_t byteCount;

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};

class CBitMap : public CObjectState {
  public:
    // `bits` bits, state 0, no storage.
    explicit CBitMap(uint32_t bits = 0) : bitCount_(bits) {}
    // Shares the other's storage; the state starts at 0.
    CBitMap(const CBitMap& other);
    CBitMap& operator=(const CBitMap& other) {
        Assign(other);
        return *this;
    }
    virtual ~CBitMap();

    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Takes the other's bit count and shares its storage; the state is kept.
    void Assign(const CBitMap& other);
    // Assign, and the other's state too.
    void AssignWithState(const CBitMap& other);

    uint32_t GetBitCount() const { return bitCount_; }
    bool IsNull() const { return storage_ == nullptr; }
    bool IsAllZero() const;

    // False without storage and at or beyond the bit count.
    bool TestBit(uint32_t i) const;
    // Makes the storage unique, then sets or clears bit i; ignored at or
    // beyond the bit count (the storage is still created).
    void SetBit(uint32_t i, bool value);

    // False for different bit counts; true for shared storage; bytes compared
    // when both have storage; otherwise both must be all zero.
    bool Equals(const CBitMap& other) const;

    // Other without storage: this map is cleared. Otherwise, when this map
    // has storage, ANDs byte by byte over the smaller byte count (bytes past
    // it keep their value).
    void AndWith(const CBitMap& other);
    // Nothing when the other has no storage. Otherwise ORs byte by byte over
    // the smaller byte count, creating zeroed storage when this map has none.
    void OrWith(const CBitMap& other);

    // Copies min(n, byte count) bytes into the (unique) storage.
    void SetBytes(const uint8_t* bytes, uint32_t n);
    // Copies min(n, (bit count + 7) / 8) bytes out: the storage's, or zeros
    // without storage.
    void CopyBytesTo(uint8_t* out, uint32_t n) const;
    // The storage byte count; 0 without storage.
    uint32_t GetByteCount() const { return storage_ ? storage_->byteCount : 0; }

    // Drop the storage reference; every bit reads 0 afterwards.
    void Clear() { ReleaseStorage(); }
    void ReleaseStorage();

    // Gives this map storage of its own: allocates zeroed storage when it has
    // none, copies shared storage, keeps storage it owns alone. On failure the
    // state becomes 3000 and the map has no storage.
    void MakeUnique();

  protected:
    uint8_t* MutableBytes() { return storage_ ? storage_->Bytes() : nullptr; }
    const uint8_t* Bytes() const { return storage_ ? storage_->Bytes() : nullptr; }

  private:
    uint32_t bitCount_;
    CBitMapStorage* storage_ = nullptr;
};

// A CBitMap of n * 8 bits used as n byte cells; cell i is storage byte i.
// Reads beyond the last cell give 0 or false; writes make the storage unique
// first and are ignored beyond the last cell.
class CByteMap : public CBitMap {
  public:
    // n cells; counts above kMaxCells are taken as kMaxCells.
    static constexpr uint32_t kMaxCells = UINT32_MAX / 8;
    explicit CByteMap(uint32_t cells = 0) : CBitMap((cells < kMaxCells ? cells : kMaxCells) * 8) {}

    uint32_t GetCellCount() const { return GetBitCount() / 8; }

    uint8_t GetAt(uint32_t i) const;
    bool IsSetAt(uint32_t i) const { return GetAt(i) != 0; }
    bool TestMaskAt(uint32_t i, uint8_t mask) const { return (GetAt(i) & mask) != 0; }
    void SetAt(uint32_t i, uint8_t value);
    void OrAt(uint32_t i, uint8_t bits);
    void AndAt(uint32_t i, uint8_t mask);

  private:
    // The cell to change after MakeUnique; null beyond the end or on failure.
    uint8_t* CellForWrite(uint32_t i);
};

}  // namespace MTBase
