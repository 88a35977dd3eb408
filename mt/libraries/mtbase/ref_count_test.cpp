/*
 * Checks the counting functions, the sharing and moving of handles, the release of a single cell,
 * and copying across threads. CountedBody's destructor adds to g_destroyed, which shows when and
 * how often bodies are deleted. The counter is shared, so the tests that read it set it to 0
 * first.
 */
#include "mt/libraries/mtbase/ref_count.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace MTBase {
namespace {

int g_destroyed = 0;

class CountedBody : public CBodyBase {
  public:
    ~CountedBody() override { ++g_destroyed; }
    int value = 0;
};

TEST(RefCount, AtomicOperationsReportZero) {
    // The count goes -1, 0, 1, 0, -1, and only the two steps that arrive at 0 return true.
    int32_t count = -1;
    EXPECT_TRUE(MTAtomicIncrement(&count));
    EXPECT_FALSE(MTAtomicIncrement(&count));
    EXPECT_TRUE(MTAtomicDecrement(&count));
    EXPECT_FALSE(MTAtomicDecrement(&count));
    EXPECT_EQ(count, -1);
    int32_t most = INT32_MAX;
    EXPECT_FALSE(MTAtomicIncrement(&most));  // wraps, defined for atomics
    EXPECT_EQ(most, INT32_MIN);
}

TEST(RefCount, HandlesShareAndTheLastReleaseDeletes) {
    g_destroyed = 0;
    {
        CBodyHandle<CountedBody> a(new CountedBody);
        EXPECT_FALSE(a.IsShared());
        CBodyHandle<CountedBody> b = a;
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_TRUE(a.IsShared());
        EXPECT_EQ(a->m_refCount, 2);
        b = b;  // self-assignment keeps the body
        EXPECT_EQ(a->m_refCount, 2);
        // A move hands the reference over without counting, so the first body stays at 2, held by
        // a and c.
        CBodyHandle<CountedBody> c = std::move(b);
        EXPECT_FALSE(b);
        // Drops the first body from 2 to 1; c still holds it, so nothing is deleted yet.
        a.Reset(new CountedBody);
        EXPECT_EQ(g_destroyed, 0);
        EXPECT_FALSE(c.IsShared());
    }
    EXPECT_EQ(g_destroyed, 2);
}

TEST(RefCount, DestroyGenericElementReleasesOneCell) {
    g_destroyed = 0;
    CBodyHandle<CountedBody> keep(new CountedBody);
    CBodyBase* cells[2] = {keep.Get(), nullptr};
    MTAtomicIncrement(&keep->m_refCount);  // the cell's own reference
    // Takes the count from 2 back to 1, so keep still owns the body.
    DestroyGenericElement(&cells[0]);
    DestroyGenericElement(&cells[1]);
    EXPECT_EQ(cells[0], nullptr);
    EXPECT_EQ(keep->m_refCount, 1);
    EXPECT_EQ(g_destroyed, 0);
    keep.Reset();
    EXPECT_EQ(g_destroyed, 1);
}

TEST(RefCount, CopiesOnManyThreadsDeleteOnce) {
    g_destroyed = 0;
    {
        CBodyHandle<CountedBody> shared(new CountedBody);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // Capturing by value gives each thread its own handle, so copies start from different
            // handles to one body.
            threads.emplace_back([shared] {
                for (int k = 0; k < 10000; ++k) {
                    CBodyHandle<CountedBody> copy = shared;
                }
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        // Only the outer handle is left after the joins, so the body is deleted on this thread and
        // a plain int counter is enough.
        EXPECT_EQ(shared->m_refCount, 1);
    }
    EXPECT_EQ(g_destroyed, 1);
}

}  // namespace
}  // namespace MTBase
