/*
 * Checks the pool's growth, reuse and shrinking through its thread and idle counts. Each test has
 * a pool of its own, so the counts start at 0 and no other work disturbs them.
 */
#include "platform/com/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "platform/com/testing/eventually.h"

namespace platform::com {
namespace {

using namespace std::chrono_literals;

using testing::Eventually;

TEST(WorkerPoolTest, WorkThatBlocksNeverHoldsUpOtherWork) {
    WorkerPool pool(10s);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> started{0};
    constexpr int kBlocking = 16;
    for (int i = 0; i < kBlocking; ++i) {
        // Each piece holds its own copy of the future, while the counter is shared by reference.
        pool.Run([&, released] {
            ++started;
            released.wait();
        });
    }
    // Each piece waits for all the others to start: they can only if each
    // has a worker of its own.
    EXPECT_TRUE(Eventually([&] { return started.load() == kBlocking; }));
    EXPECT_EQ(pool.ThreadCount(), static_cast<size_t>(kBlocking));
    // Lets the workers finish; the pool's destructor waits for them.
    release.set_value();
}

TEST(WorkerPoolTest, AnIdleWorkerTakesTheNextWorkAndLeavesAfterItsLinger) {
    WorkerPool pool(300ms);
    std::atomic<int> runs{0};
    pool.Run([&] { ++runs; });
    // The counter rises before the worker is idle again, so the idle count is awaited too;
    // otherwise the second Run could start another thread.
    ASSERT_TRUE(Eventually([&] { return runs.load() == 1 && pool.IdleCount() == 1; }));
    pool.Run([&] { ++runs; });
    ASSERT_TRUE(Eventually([&] { return runs.load() == 2; }));
    EXPECT_EQ(pool.ThreadCount(), 1u);
    EXPECT_TRUE(Eventually([&] { return pool.ThreadCount() == 0; }));
}

}  // namespace
}  // namespace platform::com
