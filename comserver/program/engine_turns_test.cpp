#include "comserver/program/engine_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace comserver {
namespace {

using namespace std::chrono_literals;

// Holds the engine with a request of its own thread until Release.
class HeldEngine {
  public:
    explicit HeldEngine(EngineTurns& turns) {
        std::promise<void> started;
        m_thread = std::thread([&] {
            turns.Run([&] {
                started.set_value();
                m_released.wait();
            });
        });
        started.get_future().wait();
    }
    std::thread::id ThreadId() const { return m_thread.get_id(); }
    void Release() {
        m_release.set_value();
        m_thread.join();
    }

  private:
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    std::thread m_thread;
};

TEST(EngineTurnsTest, AFreeEngineRunsTheRequestOnItsOwnThreadAndPassesItsFailureOn) {
    EngineTurns turns;
    std::thread::id ranOn;
    turns.Run([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_THROW(turns.Run([] { throw std::runtime_error("refused"); }), std::runtime_error);
    // A request made inside a turn runs within it.
    int depth = 0;
    turns.Run([&] { turns.Run([&] { depth = 2; }); });
    EXPECT_EQ(depth, 2);
}

TEST(EngineTurnsTest, RequestsThatComeWhileOneRunsAreServedOneAtATimeOnOneOtherThread) {
    EngineTurns turns;
    HeldEngine first(turns);
    const std::thread::id firstId = first.ThreadId();

    constexpr int kWaiting = 6;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread::id> servedOn(kWaiting);
    std::vector<std::thread::id> requestedOn(kWaiting);
    std::vector<bool> failed(kWaiting, false);
    std::vector<std::thread> waiting;
    for (int i = 0; i < kWaiting; ++i) {
        waiting.emplace_back([&, i] {
            requestedOn[i] = std::this_thread::get_id();
            try {
                turns.Run([&] {
                    if (running.fetch_add(1) != 0) overlapped = true;
                    servedOn[i] = std::this_thread::get_id();
                    std::this_thread::sleep_for(1ms);
                    running.fetch_sub(1);
                    if (i % 2) throw std::runtime_error("failed");
                });
            } catch (const std::runtime_error&) {
                failed[i] = true;
            }
        });
    }
    // Let the requests line up behind the first, however slowly their
    // threads start.
    while (turns.InLine() < kWaiting) std::this_thread::sleep_for(1ms);
    first.Release();
    for (std::thread& thread : waiting) thread.join();

    EXPECT_FALSE(overlapped);
    const std::set<std::thread::id> servers(servedOn.begin(), servedOn.end());
    EXPECT_EQ(servers.size(), 1u);
    for (int i = 0; i < kWaiting; ++i) {
        EXPECT_NE(servedOn[i], requestedOn[i]) << i;
        EXPECT_NE(servedOn[i], firstId) << i;
        EXPECT_EQ(failed[i], i % 2 == 1) << i;
    }
    // With the line empty, a request runs on its own thread again.
    std::thread::id ranOn;
    turns.Run([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Requests whose work outlasts the short watch their threads keep for its
// end: each thread has gone back to sleep by then and must still be woken.
TEST(EngineTurnsTest, RequestsWhoseWorkOutlastsTheWatchForItsEndAreStillToldOfIt) {
    EngineTurns turns;
    HeldEngine first(turns);
    std::atomic<int> ended{0};
    std::vector<std::thread> waiting;
    constexpr int kWaiting = 3;
    for (int i = 0; i < kWaiting; ++i) {
        waiting.emplace_back([&] {
            turns.Run([] { std::this_thread::sleep_for(20ms); });
            ++ended;
        });
    }
    while (turns.InLine() < kWaiting) std::this_thread::sleep_for(1ms);
    first.Release();
    for (std::thread& thread : waiting) thread.join();
    EXPECT_EQ(ended.load(), 3);
}

// Many requests from several threads at once, each short: every one runs
// exactly once, never beside another, and none is left waiting (a missed
// wake-up hangs here; a waiter's signal used after it has gone shows under
// the address checker).
TEST(EngineTurnsTest, ManyShortRequestsFromSeveralThreadsEachRunOnceAndAlone) {
    EngineTurns turns;
    constexpr int kThreads = 8;
    constexpr int kEach = 300;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<int> ran(kThreads * kEach, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                turns.Run([&] {
                    if (running.fetch_add(1) != 0) overlapped = true;
                    ++ran[t * kEach + i];
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
    for (size_t i = 0; i < ran.size(); ++i) ASSERT_EQ(ran[i], 1) << i;
}

}  // namespace
}  // namespace comserver
