/*
 * Checks the arena allocator through its public calls, reading the chunk layout from pointer
 * distances and merging from the address a later request receives.
 */
#include "mt/libraries/objectstate/block_dyn_reserve.h"

#include <gtest/gtest.h>

#include <memory>

namespace MTBase {
namespace {

using Reserve = CBlockDynReserve;

unsigned char* Byte(void* p) {
    return static_cast<unsigned char*>(p);
}

TEST(BlockDynReserve, CarvesChunksInAddressOrder) {
    auto reserve = std::make_unique<Reserve>();
    void* a = reserve->Alloc(40);
    void* b = reserve->Alloc(136);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Byte(b) - Byte(a), 40 + Reserve::kHeaderSize);
    EXPECT_TRUE(reserve->Owns(a));
    int outside = 0;
    EXPECT_FALSE(reserve->Owns(&outside));
    EXPECT_FALSE(reserve->IsEmpty());
}

TEST(BlockDynReserve, LargestRequestLeavesMoreThanEightFreeBytes) {
    auto reserve = std::make_unique<Reserve>();
    uint32_t limit = Reserve::kArenaSize - 2 * Reserve::kHeaderSize;  // a 12-byte free remainder
    // limit is 32744, a chunk of 32756 that leaves 12 bytes. Four more bytes would leave 8, which
    // is not more than 8, so the request fails.
    EXPECT_EQ(reserve->Alloc(limit + 4), nullptr);
    EXPECT_EQ(reserve->Alloc(Reserve::kArenaSize + 1), nullptr);
    void* all = reserve->Alloc(limit);
    ASSERT_NE(all, nullptr);
    // The 12 bytes left hold a header and no body.
    EXPECT_EQ(reserve->Alloc(1), nullptr);
    reserve->Free(all);
    EXPECT_TRUE(reserve->IsEmpty());
}

TEST(BlockDynReserve, FreeMergesWithBothNeighbours) {
    auto reserve = std::make_unique<Reserve>();
    void* a = reserve->Alloc(1000);
    void* b = reserve->Alloc(1000);
    void* c = reserve->Alloc(1000);
    void* d = reserve->Alloc(1000);
    reserve->Free(a);
    reserve->Free(c);
    reserve->Free(b);  // a, b and c become one free chunk
    // Three chunks of 1012 bytes merge into 3036; 3000 needs 3012 and leaves 24. Without merging,
    // the request would be met from the tail behind d instead.
    void* big = reserve->Alloc(3000);
    EXPECT_EQ(big, a);
    reserve->Free(big);
    reserve->Free(d);
    EXPECT_TRUE(reserve->IsEmpty());
    // The whole arena is one chunk again.
    EXPECT_NE(reserve->Alloc(Reserve::kArenaSize - 2 * Reserve::kHeaderSize), nullptr);
}

}  // namespace
}  // namespace MTBase
