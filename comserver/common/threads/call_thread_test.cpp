/*
 * Exercises the call threads with real workers, using events as gates and flags to see when an
 * object is deleted. Each thread test builds a heap-allocated TestCallThread, starts it through a
 * ThreadRef or runs it in place, and checks its state, its deletion or the thread its callbacks
 * ran on. Events and flags are locals captured by reference, so a test must not return before its
 * worker has finished with them. The last test covers WaitAlertable alone.
 */
#include "comserver/common/threads/call_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "comserver/common/threads/wait_event.h"

namespace comserver {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A call thread whose work is a callback; it reports its deletion.
class TestCallThread : public OLECallThread {
  public:
    TestCallThread(uint32_t waitTime, std::function<void()> work, std::atomic<bool>* deleted)
        : OLECallThread(waitTime), m_work(std::move(work)), m_deleted(deleted) {}

  protected:
    // Protected, as in the base class, so the object can only go through Release. The flag lies
    // outside the object and can be read after the deletion.
    ~TestCallThread() override { *m_deleted = true; }
    void Run() override { m_work(); }

  private:
    std::function<void()> m_work;
    std::atomic<bool>* m_deleted;
};

// Waits up to five seconds for `flag`.
bool Eventually(const std::atomic<bool>& flag) {
    // Polling is needed because the worker signals done before it drops its reference, so the
    // deletion can follow the owner's release by a moment. The limit turns a leak into a failed
    // test instead of a hang.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!flag && Clock::now() < end) std::this_thread::sleep_for(milliseconds(1));
    return flag;
}

TEST(CallThreadTest, FailedRunEndsTheWaitAndTheLastReleaseDeletes) {
    std::atomic<bool> deleted{false};
    auto* call = new TestCallThread(
        kInfinite, [] { throw std::runtime_error("no"); }, &deleted);
    ThreadRef ref;
    ref.Start(call);
    call->WaitPumpingMessages();
    // The exception stays inside the worker; the owner learns of it only through the state.
    EXPECT_EQ(call->GetState(), Thread::kFailed);
    EXPECT_FALSE(deleted);  // the owner still holds it
    ref.Release();
    EXPECT_TRUE(Eventually(deleted));
}

TEST(CallThreadTest, OwnerMayReleaseBeforeTheWorkerEnds) {
    std::atomic<bool> deleted{false};
    AutoResetEvent gate;
    // The work blocks on the gate, which guarantees that the worker is still running when the
    // owner lets go.
    auto* call = new TestCallThread(
        kInfinite, [&] { WaitAlertable(gate.GetHandle(), kInfinite); }, &deleted);
    {
        ThreadRef ref;
        ref.Start(call);
    }  // released by the destructor
    // Gives a wrong early deletion time to show. The worker's own reference must keep the object
    // alive here.
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_FALSE(deleted);
    gate.GetHandle()->Set();
    // Waiting for the deletion also keeps the gate and the flag in scope until the worker is done
    // with them.
    EXPECT_TRUE(Eventually(deleted));
}

TEST(CallThreadTest, ShortWaitTimesWakeTheOwnerButOnlyDoneEndsTheWait) {
    std::atomic<bool> deleted{false};
    // The work lasts 1000 ms and each single wait 100 ms, so the owner wakes about ten times for
    // nothing. A loop that took a timeout for the end would return after roughly 100 ms.
    auto* call = new TestCallThread(
        100, [] { std::this_thread::sleep_for(std::chrono::seconds(1)); }, &deleted);
    ThreadRef ref;
    // Read before the start, so the measured time includes the whole sleep of the worker.
    const auto start = Clock::now();
    ref.Start(call);
    call->WaitPumpingMessages();
    EXPECT_GE(Clock::now() - start, milliseconds(1000));
    EXPECT_EQ(call->GetState(), Thread::kFinished);
    ref.Release();
    EXPECT_TRUE(Eventually(deleted));
}

TEST(CallThreadTest, ItemsPostedToTheOwnerRunDuringTheWait) {
    const std::shared_ptr<ThreadInbox> owner = ThreadInbox::Current();
    const std::thread::id ownerId = std::this_thread::get_id();
    std::vector<int> ran;  // touched by the owner only
    std::atomic<bool> deleted{false};
    // Set by the second item. If the owner did not run items while waiting, the work would never
    // end and neither would the wait.
    AutoResetEvent bothRan;
    auto* call = new TestCallThread(
        kInfinite,
        [&] {
            owner->Post([&] { ran.push_back(1); });
            owner->Post([&] {
                // Records -2 when run on a wrong thread, so one comparison of the list checks both
                // the order and the thread.
                ran.push_back(std::this_thread::get_id() == ownerId ? 2 : -2);
                bothRan.GetHandle()->Set();
            });
            // The work ends only once the owner has run both.
            WaitAlertable(bothRan.GetHandle(), kInfinite);
        },
        &deleted);
    ThreadRef ref;
    ref.Start(call);
    call->WaitPumpingMessages();
    ref.Release();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(owner->PendingCount(), 0u);
    EXPECT_TRUE(Eventually(deleted));
}

TEST(CallThreadTest, WorkRunHereEndsAsOnItsOwnThread) {
    struct Case {
        std::function<void()> work;
        Thread::State state;
    };
    const Case cases[] = {{[] {}, Thread::kFinished},
                          {[] { throw std::runtime_error("no"); }, Thread::kFailed}};
    for (const Case& c : cases) {
        std::atomic<bool> deleted{false};
        std::thread::id ranOn;
        auto* call = new TestCallThread(
            kInfinite,
            [&] {
                ranOn = std::this_thread::get_id();
                c.work();
            },
            &deleted);
        ThreadRef ref;
        // Returns only when the work has ended, so no wait is needed before the checks. The
        // worker's reference is gone by then and ref holds the last one.
        ref.RunHere(call);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        EXPECT_EQ(call->GetState(), c.state);
        EXPECT_FALSE(deleted);  // the owner still holds it
        ref.Release();
        // Checked directly, without polling: the deletion happens inside Release on this same
        // thread.
        EXPECT_TRUE(deleted);
    }
}

class RecordingHooks : public CallThreadHooks {
  public:
    void EnterApartment() override { entered = std::this_thread::get_id(); }
    void LeaveApartment() override { left = std::this_thread::get_id(); }
    // A default-constructed id stands for no thread, which tells "not called yet" apart from a
    // real caller.
    std::thread::id entered, left;
};

TEST(CallThreadTest, HooksRunOnTheWorkerAroundTheWork) {
    RecordingHooks hooks;
    SetCallThreadHooks(&hooks);
    std::thread::id worker;
    std::atomic<bool> deleted{false};
    auto* call = new TestCallThread(
        kInfinite,
        [&] {
            worker = std::this_thread::get_id();
            EXPECT_EQ(hooks.entered, worker);
            // During the work the apartment has been entered but not left.
            EXPECT_EQ(hooks.left, std::thread::id());
        },
        &deleted);
    ThreadRef ref;
    ref.Start(call);
    call->WaitPumpingMessages();
    ref.Release();
    // The hooks object is a local and must be uninstalled before it goes out of scope. The worker
    // has already made its last hook call, since done is signalled after leaving.
    SetCallThreadHooks(nullptr);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(hooks.left, worker);
    EXPECT_TRUE(Eventually(deleted));
}

TEST(WaitAlertableTest, TimesOutOrConsumesTheSignal) {
    AutoResetEvent event;
    const auto start = Clock::now();
    // A timeout of 0 only looks at the event; the bound of 50 ms below shows that it does not
    // block.
    EXPECT_EQ(WaitAlertable(event.GetHandle(), 0), kWaitTimeout);
    EXPECT_LT(Clock::now() - start, milliseconds(50));
    event.GetHandle()->Set();
    EXPECT_EQ(WaitAlertable(event.GetHandle(), 0), kWaitSignalled);
    EXPECT_EQ(WaitAlertable(event.GetHandle(), 0), kWaitTimeout);  // reset by the wait

    // The signal comes about 30 ms later from another thread, so the unlimited wait normally has
    // to sleep and be woken instead of finding the event set.
    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(30));
        event.GetHandle()->Set();
    });
    EXPECT_EQ(WaitAlertable(event.GetHandle(), kInfinite), kWaitSignalled);
    setter.join();
    // The unlimited wait consumed the signal, so this one runs into its 20 ms limit.
    EXPECT_EQ(WaitAlertable(event.GetHandle(), 20), kWaitTimeout);
}

}  // namespace
}  // namespace comserver
