/*
 * These tests drive both layers of the pool, the size-class lists and the front that adds a
 * header, through a replaceable heap. The fixture installs a heap that logs its traffic in a
 * shared global record, so a test can tell from the log whether a block came from a list, a chunk
 * or the heap. Most expectations therefore compare the log with block addresses. The order in the
 * fixture matters: lists are emptied before the log starts, and pooling and the former heap are
 * put back afterwards, because the pool is shared by the whole process.
 */
#include "mt/libraries/mtbase/small_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/testing/pool_heap.h"

namespace MTBase {
namespace {

// A heap that delegates to the default one, records its traffic and can be
// told to fail.
struct HeapLog {
    std::vector<size_t> allocations;
    std::vector<void*> returned;
    std::vector<void*> freed;
    bool failing = false;
};
HeapLog g_heap;

// A refused request leaves no trace in the log. For the others both vectors grow in step, so
// returned[i] is the block made for allocations[i].
void* LoggingAllocate(size_t size) {
    if (g_heap.failing) {
        return nullptr;
    }
    void* block = MTDefaultPoolHeap().allocate(size);
    g_heap.allocations.push_back(size);
    g_heap.returned.push_back(block);
    return block;
}

void LoggingFree(void* block) {
    g_heap.freed.push_back(block);
    MTDefaultPoolHeap().free(block);
}

bool Aligned16(const void* p) {
    return reinterpret_cast<uintptr_t>(p) % 16 == 0;
}

// Every test starts with empty lists, pooling on and the logging heap.
class SmallBlockPoolTest : public ::testing::Test {
  protected:
    // The purge comes first, so blocks left on the lists go back through the heap that was
    // installed before and do not show up in the fresh log.
    void SetUp() override {
        CMTAllocator::Purge();
        g_heap = HeapLog{};
        m_previous = MTSetPoolHeap(CPoolHeap{&LoggingAllocate, &LoggingFree});
    }
    // Pooling has to be switched on again here because one test turns it off for the whole
    // process. Purging last keeps this test's listed blocks from reaching the next one.
    void TearDown() override {
        MTSetPoolHeap(m_previous);
        MTSetPoolingOff(false);
        CMTAllocator::Purge();
    }

  private:
    CPoolHeap m_previous{};
};

TEST_F(SmallBlockPoolTest, SizeClassesAndGrantedSizes) {
    struct Case {
        uint32_t size;
        uint32_t granted;
    };
    // Sizes sit on both sides of the class borders. For 513 the class is (512 / 16 + 1) * 16 =
    // 528, while 512 gives (511 / 16 + 1) * 16 = 512. 8193 is past the last class and is granted
    // exactly.
    const Case cases[] = {{1, 16},    {16, 16},     {17, 32},     {512, 512},   {513, 528},
                          {528, 528}, {4000, 4000}, {8191, 8192}, {8192, 8192}, {8193, 8193}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        uint32_t granted = 0;
        void* block = CSmallBlockPool::Allocate(c.size, &granted);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(granted, c.granted);
        EXPECT_TRUE(Aligned16(block));
        // Fills the whole granted size, not just the requested bytes, since the caller may use all
        // of it.
        std::memset(block, 0xA5, granted);
        CSmallBlockPool::Free(block, c.size);
        if (c.size > 8192) {
            EXPECT_EQ(g_heap.freed.back(), block);
        } else {
            // With pooling on the class's list hands the same block back.
            EXPECT_EQ(CSmallBlockPool::Allocate(c.size, &granted), block);
            // Released by granted size this time, which must reach the same list as the requested
            // size did.
            CSmallBlockPool::Free(block, granted);
        }
    }
    // Only the 8193-byte block went back to the heap; the pooled ones are still on their lists.
    EXPECT_EQ(g_heap.freed.size(), 1u);

    // The 99 shows that the call itself stores the 0.
    uint32_t granted = 99;
    EXPECT_EQ(CSmallBlockPool::Allocate(0, &granted), nullptr);
    EXPECT_EQ(granted, 0u);
}

TEST_F(SmallBlockPoolTest, AllocatorHeaderAndUsableSizes) {
    struct Case {
        uint32_t size;
        uint32_t usable;
    };
    // The 16-byte header is part of the pool request.
    const Case cases[] = {{0, 0},     {1, 16},      {16, 16},     {17, 32},      {496, 496},
                          {497, 512}, {8176, 8176}, {8177, 8177}, {20000, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        uint32_t usable = 99;
        void* p = CMTAllocator::Allocate(c.size, &usable);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(usable, c.usable);
        EXPECT_TRUE(Aligned16(p));
        std::memset(p, 0x5A, usable);
        CMTAllocator::Free(p);
    }
    CMTAllocator::Free(nullptr);
}

TEST_F(SmallBlockPoolTest, LargeBlocksGoStraightToTheHeapAndBack) {
    uint32_t granted = 0;
    void* block = CSmallBlockPool::Allocate(8193, &granted);
    // Comparing the whole vector checks two things: there was a single heap request, and its size
    // was not rounded up.
    ASSERT_EQ(g_heap.allocations, std::vector<size_t>{8193});
    CSmallBlockPool::Free(block, granted);
    EXPECT_EQ(g_heap.freed, std::vector<void*>{block});

    uint32_t usable = 0;
    void* p = CMTAllocator::Allocate(8177, &usable);
    // 8177 usable bytes plus the 16-byte header.
    EXPECT_EQ(g_heap.allocations.back(), 8193u);
    CMTAllocator::Free(p);
    EXPECT_EQ(g_heap.freed.size(), 2u);
}

TEST_F(SmallBlockPoolTest, ChunksAreCarvedInAscendingAddressOrder) {
    struct Case {
        uint32_t classSize;
        uint32_t blocks;
        uint32_t chunkSize;
    };
    // A chunk is a 16-byte header and as many blocks as fit in 8192 bytes. For 496 that is 8176 /
    // 496 = 16 blocks and 16 + 16 * 496 = 7952 bytes; for 512 it is 15 blocks and 16 + 15 * 512 =
    // 7696 bytes.
    const Case cases[] = {{16, 511, 8192}, {496, 16, 7952}, {512, 15, 7696}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classSize);
        // A new log for each class makes its first chunk entry 0. Blocks of the previous class sit
        // on another list and cannot serve this one.
        g_heap = HeapLog{};
        std::vector<void*> blocks;
        uint32_t granted = 0;
        for (uint32_t k = 0; k < c.blocks; ++k) {
            blocks.push_back(CSmallBlockPool::Allocate(c.classSize, &granted));
            ASSERT_NE(blocks.back(), nullptr);
        }
        // One heap request made the whole chunk: header, then the blocks.
        ASSERT_EQ(g_heap.allocations, std::vector<size_t>{c.chunkSize});
        // The chunk's own size is stored in the first four bytes of its header.
        auto* chunk = static_cast<unsigned char*>(g_heap.returned[0]);
        uint32_t recorded = 0;
        std::memcpy(&recorded, chunk, sizeof recorded);
        EXPECT_EQ(recorded, c.chunkSize);
        for (uint32_t k = 0; k < c.blocks; ++k) {
            ASSERT_EQ(blocks[k], chunk + 16 + k * c.classSize) << k;
        }

        // The chunk is used up: the next block needs a new one.
        void* next = CSmallBlockPool::Allocate(c.classSize, &granted);
        EXPECT_EQ(g_heap.allocations.size(), 2u);
        EXPECT_EQ(next, static_cast<unsigned char*>(g_heap.returned[1]) + 16);
        blocks.push_back(next);
        for (void* block : blocks) {
            CSmallBlockPool::Free(block, c.classSize);
        }
    }
    EXPECT_TRUE(g_heap.freed.empty());
}

TEST_F(SmallBlockPoolTest, PurgeReturnsLargeClassesAndForgetsChunkBlocks) {
    uint32_t granted = 0;
    void* large = CSmallBlockPool::Allocate(528, &granted);
    void* small = CSmallBlockPool::Allocate(512, &granted);
    // 528 is the first class served by single heap blocks, 512 the last one carved from a chunk,
    // here of 7696 bytes.
    ASSERT_EQ(g_heap.allocations, (std::vector<size_t>{528, 7696}));
    CSmallBlockPool::Free(large, 528);
    CSmallBlockPool::Free(small, 512);
    EXPECT_TRUE(g_heap.freed.empty());

    CSmallBlockPool::Purge();
    EXPECT_EQ(g_heap.freed, std::vector<void*>{large});
    // The 512-byte list is empty now, so the next block comes from a new chunk.
    void* fresh = CSmallBlockPool::Allocate(512, &granted);
    EXPECT_EQ(g_heap.allocations.size(), 3u);
    // The old chunk is still allocated, so the heap cannot hand out its addresses again and the
    // two blocks must differ.
    EXPECT_NE(fresh, small);
    CSmallBlockPool::Free(fresh, 512);
}

TEST_F(SmallBlockPoolTest, DisablePoolAndPurgeStopsRecycling) {
    uint32_t usable = 0;
    // 600 + 16 = 616 bytes fall into the 624-byte class, so the release below puts the block on a
    // list and the purge sends it to the heap.
    void* listed = CMTAllocator::Allocate(600, &usable);
    CMTAllocator::Free(listed);
    CMTAllocator::DisablePoolAndPurge();
    EXPECT_EQ(g_heap.freed.size(), 1u);

    void* small = CMTAllocator::Allocate(64, &usable);
    ASSERT_NE(small, nullptr);
    CMTAllocator::Free(small);
    void* again = CMTAllocator::Allocate(64, &usable);
    // With pooling off the released block is dropped instead of listed, and its chunk is kept, so
    // the same address cannot come back.
    EXPECT_NE(again, small);
    CMTAllocator::Free(again);

    void* large = CMTAllocator::Allocate(600, &usable);
    const size_t frees = g_heap.freed.size();
    CMTAllocator::Free(large);
    ASSERT_EQ(g_heap.freed.size(), frees + 1);
    // The heap block starts at the header, 16 bytes before the pointer the caller held.
    EXPECT_EQ(static_cast<unsigned char*>(g_heap.freed.back()) + 16, large);
}

TEST_F(SmallBlockPoolTest, HeapFailureAnswersNullAndLeavesListsUnchanged) {
    uint32_t granted = 0;
    void* listed = CSmallBlockPool::Allocate(32, &granted);
    CSmallBlockPool::Free(listed, 32);

    g_heap.failing = true;
    // The sizes take the different routes to the heap: a new chunk, single blocks of two pooled
    // classes, and a direct request.
    for (uint32_t size : {16u, 600u, 8192u, 8193u}) {
        SCOPED_TRACE(size);
        granted = 99;
        EXPECT_EQ(CSmallBlockPool::Allocate(size, &granted), nullptr);
        EXPECT_EQ(granted, 0u);
    }
    uint32_t usable = 99;
    EXPECT_EQ(CMTAllocator::Allocate(100, &usable), nullptr);
    EXPECT_EQ(usable, 0u);
    // A listed block needs no heap.
    EXPECT_EQ(CSmallBlockPool::Allocate(32, &granted), listed);
    CSmallBlockPool::Free(listed, 32);

    // The new log also clears the failing flag. Carving from the start of a new chunk shows that
    // the failed attempt left nothing behind on the 16-byte list.
    g_heap = HeapLog{};
    void* carved = CSmallBlockPool::Allocate(16, &granted);
    ASSERT_EQ(g_heap.allocations, std::vector<size_t>{8192});
    EXPECT_EQ(carved, static_cast<unsigned char*>(g_heap.returned[0]) + 16);
    CSmallBlockPool::Free(carved, 16);
}

TEST_F(SmallBlockPoolTest, RequestsTooLargeForTheHeaderAnswerNull) {
    uint32_t usable = 99;
    // This is the smallest size that fails: 4294967280 + 16 is 2^32, which would wrap to 0. The
    // heap must not be asked at all.
    EXPECT_EQ(CMTAllocator::Allocate(UINT32_MAX - 15, &usable), nullptr);
    EXPECT_EQ(usable, 0u);
    EXPECT_TRUE(g_heap.allocations.empty());
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(SmallBlockPoolTest, UseOfAReleasedBlockIsReportedInSanitisedBuilds) {
    uint32_t usable = 0;
    auto* p = static_cast<volatile unsigned char*>(CMTAllocator::Allocate(40, &usable));
    CMTAllocator::Free(const_cast<unsigned char*>(p));
    // The write through a volatile pointer cannot be optimised away. It runs in the child process
    // of the death test, so this process's pool stays intact.
    EXPECT_DEATH(p[8] = 1, "use-after-poison");
}
#endif

TEST_F(SmallBlockPoolTest, ThreadsShareThePoolSafely) {
    // The log's vectors have no lock, so the threads use the default heap directly.
    MTSetPoolHeap(MTDefaultPoolHeap());
    auto work = [](unsigned char seed) {
        std::vector<std::pair<unsigned char*, uint32_t>> held;
        for (int round = 0; round < 2000; ++round) {
            uint32_t usable = 0;
            // Sizes run from 0 to 1199, which mixes chunk-carved classes with single-block
            // classes.
            const uint32_t size = static_cast<uint32_t>((round * 37 + seed) % 1200);
            auto* p = static_cast<unsigned char*>(CMTAllocator::Allocate(size, &usable));
            ASSERT_NE(p, nullptr);
            std::memset(p, seed, usable);
            held.emplace_back(p, usable);
            if (held.size() > 16) {
                auto [q, n] = held.front();
                held.erase(held.begin());
                // Each thread fills its blocks with its own seed. If the pool gave one block to
                // two threads at once, a foreign seed could show up here.
                for (uint32_t k = 0; k < n; ++k) {
                    ASSERT_EQ(q[k], seed);
                }
                CMTAllocator::Free(q);
            }
        }
        for (auto [q, n] : held) {
            CMTAllocator::Free(q);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned char seed = 1; seed <= 4; ++seed) {
        threads.emplace_back(work, seed);
    }
    for (std::thread& t : threads) {
        t.join();
    }
}

}  // namespace
}  // namespace MTBase
