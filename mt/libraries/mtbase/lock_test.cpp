/*
 * Checks that the quick lock is recursive and excludes other threads, and that the lazy lock is
 * built once. Other threads do the probing, since the owner could enter again at will.
 */
#include "mt/libraries/mtbase/lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace MTBase {
namespace {

using namespace std::chrono_literals;

// True when another thread can take `lock` right now.
bool FreeForOthers(CTLockable& lock) {
    bool taken = false;
    std::thread other([&] {
        CTLockGuard guard(&lock);
        taken = true;
    });
    // The join orders the write to `taken` before the read, so a plain bool is enough.
    other.join();
    return taken;
}

TEST(QuickLock, OwnerReentersAndReleasesAfterTheLastUnlock) {
    CQuickLock lock;
    lock.Lock();
    EXPECT_TRUE(lock.TryLock());
    { CTLockGuard guard(&lock); }
    // Lock and TryLock each took the lock once, and the guard has undone its own; one hold remains
    // after this.
    lock.Unlock();
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        lock.Lock();
        acquired = true;
        lock.Unlock();
    });
    // Gives the other thread time to reach its Lock call and block there.
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(acquired);  // still held once
    lock.Unlock();
    other.join();
    EXPECT_TRUE(acquired);
    EXPECT_TRUE(FreeForOthers(lock));
}

TEST(QuickLock, TryLockBlocksUntilTheOwnerReleases) {
    CQuickLock lock;
    lock.Lock();
    std::atomic<bool> released{false};
    std::atomic<bool> result_seen_before_release{false};
    std::thread other([&] {
        const bool result = lock.TryLock();
        // True only if TryLock came back before the owner set `released`.
        result_seen_before_release = !released;
        EXPECT_TRUE(result);
        lock.Unlock();
    });
    std::this_thread::sleep_for(20ms);
    // Must be set before Unlock, or the other thread could get the lock and still read false.
    released = true;
    lock.Unlock();
    other.join();
    EXPECT_FALSE(result_seen_before_release);
}

TEST(LazyQuickLock, ZeroFilledStorageIsAValidUnbuiltLock) {
    // Models a namespace-scope lock used before its constructor has run.
    alignas(CLazyQuickLock) static unsigned char storage[sizeof(CLazyQuickLock)] = {};
    // No constructor runs; the zeroed bytes themselves serve as the lock.
    auto& lazy = *reinterpret_cast<CLazyQuickLock*>(storage);
    CQuickLock* built = nullptr;
    {
        CTLockGuard outer(lazy);
        CTLockGuard inner(lazy);  // re-entered, not rebuilt
        built = lazy.Get();
    }
    EXPECT_EQ(lazy.Get(), built);
    EXPECT_TRUE(FreeForOthers(*built));
}

TEST(LazyQuickLock, ThreadsRacingToFirstUseShareOneLock) {
    CLazyQuickLock lazy;
    std::atomic<int> inside{0};
    std::atomic<int> most_inside{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int k = 0; k < 200; ++k) {
                CTLockGuard guard(lazy);
                const int now = ++inside;
                // Updated under the lock. If the threads had built more than one lock, two could
                // be inside together and raise this to 2.
                most_inside = std::max(most_inside.load(), now);
                --inside;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(most_inside, 1);
}

}  // namespace
}  // namespace MTBase
