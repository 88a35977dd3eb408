/*
 * Implements a bit map, and a byte map on the same storage, whose copies share one
 * reference-counted block until one of them is written. Writers call MakeUnique first and then
 * check for null storage, because a failed allocation leaves the map without a block. A map
 * without storage keeps its bit count and reads as all zeros. The block comes from the dyn heap,
 * while bit map objects made with new come from CMTAllocator.
 */
#include "mt/libraries/objectstate/bit_map.h"

#include <cstring>
#include <new>

#include "mt/libraries/mtbase/small_block_pool.h"
#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

// Rounds up to whole bytes: 9 bits need 2. The sum is done in 64 bits because adding 7 to a count
// near UINT32_MAX would wrap.
uint32_t ByteCountFor(uint32_t bits) {
    return static_cast<uint32_t>((uint64_t{bits} + 7) / 8);
}

// A block with reference count 1 for `bits` bits, its bytes zeroed; null when
// the heap fails.
CBitMapStorage* NewStorage(uint32_t bits) {
    const uint32_t byteCount = ByteCountFor(bits);
    // Header and bits share one allocation, so freeing the storage pointer releases both.
    void* block = DynHeapAlloc(sizeof(CBitMapStorage) + byteCount);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, sizeof(CBitMapStorage) + byteCount);
    auto* storage = static_cast<CBitMapStorage*>(block);
    storage->refCount = 1;
    storage->bitCount = bits;
    storage->byteCount = byteCount;
    return storage;
}

void ReleaseReference(CBitMapStorage* storage) {
    if (storage != nullptr && --storage->refCount == 0) DynHeapFree(storage);
}

}  // namespace

// Shares the block and takes the bit count but not the other's state; AssignWithState is the call
// that carries the state over.
CBitMap::CBitMap(const CBitMap& other) : bitCount_(other.bitCount_), storage_(other.storage_) {
    if (storage_) ++storage_->refCount;
}

CBitMap::~CBitMap() {
    ReleaseStorage();
}

void* CBitMap::operator new(size_t size) {
    uint32_t usable = 0;
    void* p = CMTAllocator::Allocate(static_cast<uint32_t>(size), &usable);
    // A plain new expression expects operator new to throw, not to return null.
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void CBitMap::operator delete(void* p) {
    CMTAllocator::Free(p);
}

void CBitMap::Assign(const CBitMap& other) {
    // Both fields are compared because two maps without storage can still differ in bit count,
    // which must be taken over.
    if (storage_ == other.storage_ && bitCount_ == other.bitCount_) return;
    if (other.storage_) ++other.storage_->refCount;
    ReleaseReference(storage_);
    storage_ = other.storage_;
    bitCount_ = other.bitCount_;
}

void CBitMap::AssignWithState(const CBitMap& other) {
    Assign(other);
    state = other.state;
}

bool CBitMap::IsAllZero() const {
    if (storage_ == nullptr) return true;
    const uint8_t* bytes = storage_->Bytes();
    for (uint32_t i = 0; i < storage_->byteCount; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

bool CBitMap::TestBit(uint32_t i) const {
    if (storage_ == nullptr || i >= bitCount_) return false;
    // Bit 10 is in byte 1 under mask 4, the lowest bit of each byte coming first.
    return (storage_->Bytes()[i / 8] & (1u << (i % 8))) != 0;
}

void CBitMap::SetBit(uint32_t i, bool value) {
    // Runs before the range check, so even an index out of range gives the map its own block.
    MakeUnique();
    if (storage_ == nullptr || i >= bitCount_) return;
    uint8_t& byte = storage_->Bytes()[i / 8];
    const uint8_t mask = static_cast<uint8_t>(1u << (i % 8));
    byte = value ? (byte | mask) : (byte & ~mask);
}

bool CBitMap::Equals(const CBitMap& other) const {
    if (bitCount_ != other.bitCount_) return false;
    if (storage_ == other.storage_) return true;
    if (storage_ && other.storage_) {
        return storage_->byteCount == other.storage_->byteCount &&
               std::memcmp(storage_->Bytes(), other.storage_->Bytes(), storage_->byteCount) == 0;
    }
    // At most one side has storage here; it equals the missing one only if all its bytes are zero.
    return IsAllZero() && other.IsAllZero();
}

void CBitMap::AndWith(const CBitMap& other) {
    if (other.storage_ == nullptr) {
        // A map without storage is all zeros, and so is anything ANDed with it; dropping the block
        // gives that result without allocating.
        ReleaseStorage();
        return;
    }
    if (storage_ == nullptr) return;
    MakeUnique();
    // MakeUnique may have failed and left no block.
    if (storage_ == nullptr) return;
    const uint32_t n = storage_->byteCount < other.storage_->byteCount ? storage_->byteCount
                                                                       : other.storage_->byteCount;
    uint8_t* bytes = storage_->Bytes();
    const uint8_t* otherBytes = other.storage_->Bytes();
    for (uint32_t i = 0; i < n; ++i) bytes[i] &= otherBytes[i];
}

void CBitMap::OrWith(const CBitMap& other) {
    if (other.storage_ == nullptr) return;
    MakeUnique();
    if (storage_ == nullptr) return;
    const uint32_t n = storage_->byteCount < other.storage_->byteCount ? storage_->byteCount
                                                                       : other.storage_->byteCount;
    // Read only after MakeUnique: if other is this very map, its block may just have been
    // replaced.
    uint8_t* bytes = storage_->Bytes();
    const uint8_t* otherBytes = other.storage_->Bytes();
    for (uint32_t i = 0; i < n; ++i) bytes[i] |= otherBytes[i];
}

void CBitMap::SetBytes(const uint8_t* bytes, uint32_t n) {
    MakeUnique();
    if (storage_ == nullptr) return;
    // Copies no more than the block holds; when n is smaller, the remaining bytes keep their
    // values.
    std::memcpy(storage_->Bytes(), bytes, n < storage_->byteCount ? n : storage_->byteCount);
}

void CBitMap::CopyBytesTo(uint8_t* out, uint32_t n) const {
    // Limits the output to the map's own size: with 10 bits and n = 4, two bytes are written and
    // the rest of out is left alone.
    const uint32_t wanted = ByteCountFor(bitCount_);
    if (n > wanted) n = wanted;
    if (storage_ == nullptr) {
        std::memset(out, 0, n);
        return;
    }
    if (n > storage_->byteCount) n = storage_->byteCount;
    std::memcpy(out, storage_->Bytes(), n);
}

void CBitMap::ReleaseStorage() {
    ReleaseReference(storage_);
    storage_ = nullptr;
}

// Ensures a block that no other map shares, creating a zeroed one if there was none. On failure
// the old reference is given up too, so the map then reads as zeros and its state says no memory.
// Pointers into the block taken before this call may no longer belong to the map.
void CBitMap::MakeUnique() {
    if (storage_ != nullptr && storage_->refCount == 1) return;
    CBitMapStorage* fresh = NewStorage(bitCount_);
    if (fresh != nullptr && storage_ != nullptr) {
        std::memcpy(
            fresh->Bytes(), storage_->Bytes(),
            storage_->byteCount < fresh->byteCount ? storage_->byteCount : fresh->byteCount);
    }
    if (fresh == nullptr) state = kObjectStateNoMemory;
    // Released only after its bytes were copied; the other sharers keep the old block.
    ReleaseReference(storage_);
    storage_ = fresh;
}

uint8_t CByteMap::GetAt(uint32_t i) const {
    const uint8_t* bytes = Bytes();
    return bytes != nullptr && i < GetCellCount() ? bytes[i] : 0;
}

// Common path of the three cell writers: null, when the block is missing or i is out of range,
// makes them do nothing. MakeUnique must come before MutableBytes because it can replace the
// block.
uint8_t* CByteMap::CellForWrite(uint32_t i) {
    MakeUnique();
    uint8_t* bytes = MutableBytes();
    return bytes != nullptr && i < GetCellCount() ? bytes + i : nullptr;
}

void CByteMap::SetAt(uint32_t i, uint8_t value) {
    if (uint8_t* cell = CellForWrite(i)) *cell = value;
}

void CByteMap::OrAt(uint32_t i, uint8_t bits) {
    if (uint8_t* cell = CellForWrite(i)) *cell |= bits;
}

void CByteMap::AndAt(uint32_t i, uint8_t mask) {
    if (uint8_t* cell = CellForWrite(i)) *cell &= mask;
}

}  // namespace MTBase
