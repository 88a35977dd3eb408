/*
 * Exercises the allocator directly: size classes, reuse, usage counts, copy-on-write, the reserve
 * and the two fatal exits. The allocator state is shared by the whole process, so counters are
 * compared with values read earlier in the same test. Tests release what they allocate; the exits
 * run as death tests, whose hooks and leaks stay in the child process.
 */
#include "mt/libraries/objectstate/block_dyn_allocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/log_entry.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

constexpr DynClient kStrings = DynClient::kStrings;
constexpr DynClient kBlocks = DynClient::kBlocks;

// The sizes sit on both sides of the class limits: 28 and 29, 124 and 125, then steps of 128.
TEST(BlockDynAllocator, SizeClasses) {
    const struct {
        uint32_t n;
        int32_t capacity;
    } cases[] = {{0, 28}, {28, 28}, {29, 124}, {124, 124}, {125, 128}, {129, 256}, {257, 384}};
    for (const auto& c : cases) {
        DynBody* body = BlockDynAllocBody(kStrings, c.n);
        EXPECT_EQ(body->capacity, c.capacity) << c.n;
        EXPECT_EQ(body->refCount, 1);
        EXPECT_EQ(body->length, 0);
        BlockDynReleaseBody(kStrings, body);
    }
}

TEST(BlockDynAllocator, ReleasedSmallBodiesAreReusedByEitherClient) {
    DynBody* small = BlockDynAllocBody(kStrings, 20);
    DynBody* medium = BlockDynAllocBody(kStrings, 100);
    BlockDynReleaseBody(kStrings, small);
    BlockDynReleaseBody(kStrings, medium);
    int64_t heapBefore = BlockDynGetCounters().heapAllocations;
    DynBody* again = BlockDynAllocBody(kBlocks, 5);
    DynBody* againMedium = BlockDynAllocBody(kStrings, 124);
    // The lists are last in, first out, so the body released last in its class comes back first,
    // whatever earlier tests left there. The client does not matter.
    EXPECT_EQ(again, small);
    EXPECT_EQ(againMedium, medium);
    EXPECT_EQ(BlockDynGetCounters().heapAllocations, heapBefore);
    BlockDynReleaseBody(kBlocks, again);
    BlockDynReleaseBody(kStrings, againMedium);

    // Emptying the lists first forces the next body to come from the heap; the second call then
    // has exactly that one body to free.
    BlockDynFreeCaches();
    int64_t freesBefore = BlockDynGetCounters().heapFrees;
    DynBody* fresh = BlockDynAllocBody(kStrings, 1);
    BlockDynReleaseBody(kStrings, fresh);
    BlockDynFreeCaches();
    EXPECT_EQ(BlockDynGetCounters().heapFrees, freesBefore + 1);
}

TEST(BlockDynAllocator, CountsBytesInUsePerClient) {
    DynClientUsage before = BlockDynGetUsage(kBlocks);
    DynBody* a = BlockDynAllocBody(kBlocks, 300);  // 384
    DynBody* b = BlockDynAllocBody(kBlocks, 10);   // 28
    // The capacities count, not the requests: 384 + 28 = 412.
    EXPECT_EQ(BlockDynGetUsage(kBlocks).bytesInUse, before.bytesInUse + 412);
    BlockDynReleaseBody(kBlocks, a);
    DynClientUsage after = BlockDynGetUsage(kBlocks);
    EXPECT_EQ(after.bytesInUse, before.bytesInUse + 28);
    // Earlier tests may have set a higher peak, so only a lower bound can be checked.
    EXPECT_GE(after.peakBytesInUse, before.bytesInUse + 412);
    BlockDynReleaseBody(kBlocks, b);
}

TEST(BlockDynAllocator, MakeUniqueCopiesSharedOrTooSmallBodies) {
    DynBody* body = BlockDynAllocBody(kStrings, 10);
    std::memcpy(body->Bytes(), "abc", 4);
    body->length = 4;
    // Unshared, and its capacity of 28 covers 20, so the same body comes back.
    EXPECT_EQ(BlockDynMakeUnique(kStrings, body, 20, 4), body);

    ++body->refCount;  // a second holder
    int64_t copiesBefore = BlockDynGetCounters().copies;
    DynBody* copy = BlockDynMakeUnique(kStrings, body, 20, 4);
    ASSERT_NE(copy, body);
    // The copy took over one of the two references, leaving one on the original.
    EXPECT_EQ(body->refCount, 1);
    EXPECT_EQ(copy->capacity, 28);  // never below the old capacity
    EXPECT_EQ(copy->length, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(copy->Bytes()), "abc");
    EXPECT_EQ(BlockDynGetCounters().copies, copiesBefore + 1);

    // The copy is unshared but too small: 200 rounds up to 256. The call releases it, so only the
    // returned pointer may be used afterwards.
    DynBody* grown = BlockDynMakeUnique(kStrings, copy, 200, 4);
    EXPECT_EQ(grown->capacity, 256);
    EXPECT_STREQ(reinterpret_cast<const char*>(grown->Bytes()), "abc");
    BlockDynReleaseBody(kStrings, grown);
    BlockDynReleaseBody(kStrings, body);
}

TEST(BlockDynAllocator, ReserveServesWhileTheHeapFails) {
    DynBody* fromReserve;
    {
        ScopedDynHeapFault fault;
        // 500 bytes are above the free-list classes, so the request must reach the failing heap.
        fromReserve = BlockDynAllocBody(kStrings, 500);
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_TRUE(BlockDynGetReserve().Owns(fromReserve));
    EXPECT_TRUE(BlockDynGetUsage(kStrings).fromReserve);
    EXPECT_FALSE(BlockDynGetUsage(kBlocks).fromReserve);

    // The heap works again, but the client stays on the reserve until the
    // reserve is entirely free.
    DynBody* second = BlockDynAllocBody(kStrings, 1000);
    EXPECT_TRUE(BlockDynGetReserve().Owns(second));
    // The second body still occupies the reserve, so this release does not yet return the client
    // to the heap.
    BlockDynReleaseBody(kStrings, fromReserve);
    EXPECT_TRUE(BlockDynGetUsage(kStrings).fromReserve);
    BlockDynReleaseBody(kStrings, second);
    EXPECT_FALSE(BlockDynGetUsage(kStrings).fromReserve);
    EXPECT_TRUE(BlockDynGetReserve().IsEmpty());

    DynBody* fromHeap = BlockDynAllocBody(kStrings, 1000);
    EXPECT_FALSE(BlockDynGetReserve().Owns(fromHeap));
    BlockDynReleaseBody(kStrings, fromHeap);
}

// Death tests match their pattern against stderr, so both hooks write there.
void TraceToStderr(const char* text) {
    std::fputs(text, stderr);
}

void LogToStderr(int kind, std::u16string_view message) {
    // The length stands in for the text: 27 characters of prefix and 25 of reason give the 52
    // expected below.
    std::fprintf(stderr, "|log %d:%zu|", kind, message.size());
}

TEST(BlockDynAllocatorDeathTest, ExhaustedReserveEndsTheProcess) {
    // Nothing is released and each body takes more than 4096 bytes, so fewer than eight fit into
    // the 32768-byte reserve and the loop ends.
    EXPECT_EXIT(
        {
            DynSetTraceHook(&TraceToStderr);
            MTSetLogEntryHandler(&LogToStderr);
            ScopedDynHeapFault fault;
            for (;;) BlockDynAllocBody(kBlocks, 4000);
        },
        testing::ExitedWithCode(1),
        "ERROR in CBlockDyn object: memory allocation failure\\|log 1:52\\|");
}

TEST(BlockDynAllocatorDeathTest, CapacityBeyondThirtyTwoBitsEndsTheProcess) {
    // The request itself fits an int32, but rounded up to a multiple of 128 it would be
    // 0x80000000. It is refused before any memory is asked for.
    EXPECT_EXIT(
        {
            DynSetTraceHook(&TraceToStderr);
            BlockDynAllocBody(kStrings, 0x7FFFFFF0u);
        },
        testing::ExitedWithCode(1), "exceeded character limit");
}

}  // namespace
}  // namespace MTBase
