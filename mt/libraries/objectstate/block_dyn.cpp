/*
 * Implements a byte block as a handle to a counted body from the shared block allocator. Copies
 * only raise the count; writers go through PrepareBuffer, which makes the body unshared and large
 * enough, and then set the length themselves.
 */
#include "mt/libraries/objectstate/block_dyn.h"

#include <cstring>

#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

constexpr DynClient kClient = DynClient::kBlocks;

// What every empty block reads as.
const unsigned char kZeroByte[1] = {0};

}  // namespace

DynBody* CBlockDyn::AllocBody(uint32_t n) {
    return BlockDynAllocBody(kClient, n);
}

void CBlockDyn::ReleaseBody(DynBody* body) {
    BlockDynReleaseBody(kClient, body);
}

CBlockDyn::CBlockDyn(const unsigned char* bytes, uint32_t n) {
    // Tested before n, so a null source is reported even for zero bytes.
    if (bytes == nullptr) {
        DynTraceMessage("ERROR in CBlockDyn object: null source");
        return;
    }
    if (n == 0) return;
    std::memcpy(PrepareBuffer(n), bytes, n);
    body_->length = static_cast<int32_t>(n);
}

CBlockDyn CBlockDyn::ConstructFilled(uint8_t byte, uint32_t n) {
    CBlockDyn block;
    if (n == 0) return block;
    std::memset(block.PrepareBuffer(n), byte, n);
    block.body_->length = static_cast<int32_t>(n);
    return block;
}

CBlockDyn::CBlockDyn(const CBlockDyn& other) : body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
}

// The reference moves with the pointer, so the count of the taken body does not change.
CBlockDyn& CBlockDyn::operator=(CBlockDyn&& other) noexcept {
    if (this != &other) {
        Clear();
        body_ = other.body_;
        other.body_ = nullptr;
    }
    return *this;
}

void CBlockDyn::Assign(const CBlockDyn& other) {
    if (body_ == other.body_) return;
    if (other.body_ != nullptr) ++other.body_->refCount;
    Clear();
    body_ = other.body_;
}

void CBlockDyn::Clear() {
    ReleaseBody(body_);
    body_ = nullptr;
}

const unsigned char* CBlockDyn::GetBytes() const {
    return body_ != nullptr ? body_->Bytes() : kZeroByte;
}

uint32_t CBlockDyn::GetLength() const {
    return body_ != nullptr ? static_cast<uint32_t>(body_->length) : 0;
}

void CBlockDyn::MakeUnique(uint32_t capacity) {
    // The current length is passed as the bytes to keep, so existing content survives a move to
    // another body.
    body_ = BlockDynMakeUnique(kClient, body_, capacity, GetLength());
}

unsigned char* CBlockDyn::PrepareBuffer(uint32_t n) {
    MakeUnique(n);
    return body_->Bytes();
}

void CBlockDyn::AppendByte(uint8_t byte) {
    Append(CBlockDyn(&byte, 1));
}

void CBlockDyn::Append(const CBlockDyn& other) {
    uint32_t length = GetLength();
    uint32_t n = other.GetLength();
    if (n == 0) return;
    // The sum is formed in 64 bits so that it cannot wrap before the limit is tested.
    if (uint64_t{length} + n >= INT32_MAX) BlockDynFatalError(1);
    CBlockDyn source(other);  // keeps the bytes alive when other is this block
    // When a block is appended to itself, source makes the count at least 2, so this call copies.
    // With "ab", the new body receives 2 bytes and the old body supplies the next 2.
    unsigned char* bytes = PrepareBuffer(length + n);
    std::memcpy(bytes + length, source.GetBytes(), n);
    body_->length = static_cast<int32_t>(length + n);
}

CBlockDyn CBlockDyn::Mid(uint32_t start, uint32_t count) const {
    uint32_t length = GetLength();
    if (start >= length) return CBlockDyn();
    // Comparing with length - start avoids overflow in start + count. For length 10, start 7 and
    // count 5 this gives 3.
    uint32_t n = count < length - start ? count : length - start;
    return CBlockDyn(GetBytes() + start, n);
}

}  // namespace MTBase
