/*
 * Exercises the events, threads, registry, priority queue and task pool, mostly with real threads.
 * Order is forced by events: a body or task signals that it has started, then blocks on a gate
 * until the test lets it go, so the test knows where each thread stands before it checks anything.
 * Fixed sleeps serve only to show that something does not happen. Several tests compare the
 * registry count with exact values, so each must leave the registry empty for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/process/mt_event.h"
#include "mt/libraries/mtbase/process/mt_thread.h"
#include "mt/libraries/mtbase/process/priority_queue.h"
#include "mt/libraries/mtbase/process/process_tester.h"
#include "mt/libraries/mtbase/process/task_pool.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"
#include "mt/libraries/mtbase/testing/thread_start_fault.h"
#include "platform/debug_sink.h"

namespace MTBase {
namespace {

using testing::CaughtCode;

// Polls `done` for up to five seconds.
template <class Predicate>
bool Eventually(Predicate done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look after the last sleep, so that a change made during it still counts.
    return done();
}

// A thread body that waits for `release` and counts its runs.
class CGatedThread : public CMTThreadBase {
  public:
    // Signals before it blocks, so a test that gets past started.Wait knows the thread is inside
    // Run and will stay there until release is signalled.
    int32_t Run() override {
        started.Signal();
        release.Wait();
        return 7;
    }
    CMTEvent started;
    CMTEvent release;
};

class CIdleThread : public CMTThreadBase {
  public:
    int32_t Run() override { return 0; }
};

// A task that records its name, and optionally blocks until released.
class CRecordingTask : public CParallelTaskRep {
  public:
    CRecordingTask(char name, std::vector<char>* log, std::mutex* mutex)
        : m_name(name), m_log(log), m_mutex(mutex) {}
    void Run() override {
        // Without a gate, started is not signalled either, so a test may wait on started only for
        // a task that has a gate.
        if (gate != nullptr) {
            started.Signal();
            gate->Wait();
        }
        // Workers of one pool share the log vector, so each push is made under the mutex the tasks
        // share.
        std::lock_guard<std::mutex> guard(*m_mutex);
        m_log->push_back(m_name);
    }
    // Earlier letters first.
    bool GoesBefore(const CParallelTaskRep& other) const override {
        // The cast is unchecked: a queue holding these tasks must hold no other task type.
        return m_name < static_cast<const CRecordingTask&>(other).m_name;
    }
    CMTEvent* gate = nullptr;
    CMTEvent started;

  private:
    char m_name;
    std::vector<char>* m_log;
    std::mutex* m_mutex;
};

TEST(CMTEventTest, OneEarlySignalLetsExactlyOneWaitPass) {
    CMTEvent event;
    // No thread waits yet, so the signal is kept as a count of 1, which the first waiter takes
    // back to 0.
    event.Signal();
    std::atomic<int> passed{0};
    std::thread first([&] {
        event.Wait();
        ++passed;
    });
    first.join();
    EXPECT_EQ(1, passed.load());

    std::thread second([&] {
        event.Wait();
        ++passed;
    });
    // Gives the second thread time to pass wrongly. If it is slow to start, the check still holds,
    // so a loaded machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(1, passed.load()) << "a second wait passed on one signal";
    event.Signal();
    second.join();
    EXPECT_EQ(2, passed.load());
    EXPECT_EQ(0, event.GetCount());
}

TEST(CMTThreadTest, RunsRegisteredAndFinishesUnregistered) {
    CMTThread thread(new CGatedThread());
    // The raw pointer stays valid to the end of the test because the handle above is not released
    // before then.
    auto* body = static_cast<CGatedThread*>(thread.Get());
    thread.Begin();
    body->started.Wait();
    EXPECT_EQ(CMTThreadBase::kStateRunning, body->GetState());
    EXPECT_EQ(1, CMTThreadRegistry::GetCount());
    EXPECT_EQ(0, body->GetRegistryIndex());

    std::string message;
    EXPECT_EQ(10005, CaughtCode([&] { thread.Begin(); }, &message));
    EXPECT_EQ("Attempt to begin a thread twice!!", message);

    body->release.Signal();
    // The thread unregisters and sets its finished state before it ends, so after the join the
    // checks below need no polling.
    body->Join();
    EXPECT_EQ(CMTThreadBase::kStateFinished, body->GetState());
    EXPECT_EQ(0, CMTThreadRegistry::GetCount());
    EXPECT_EQ(-1, body->GetRegistryIndex());

    CMTThread empty;
    EXPECT_EQ(10005, CaughtCode([&] { empty.Begin(); }, &message));
    EXPECT_EQ("Begin thread called on a NULL handle", message);
}

TEST(CMTThreadTest, RegistryRemovalMovesTheLastIntoTheGap) {
    CMTThread only(new CIdleThread());
    // Registers a body without beginning it, so the vector handling is tested with no thread
    // running. These bodies have nothing to join when they are destroyed.
    CMTThreadRegistry::Add(only.Get());
    CMTThreadRegistry::Remove(only.Get());
    EXPECT_EQ(0, CMTThreadRegistry::GetCount());
    EXPECT_EQ(-1, only->GetRegistryIndex());
    // The index is already -1, so Remove returns before it looks at the vector, which is empty
    // here and would otherwise raise "threading error".
    CMTThreadRegistry::Remove(only.Get());  // no longer registered: nothing

    CMTThread threads[3] = {CMTThread(new CIdleThread()), CMTThread(new CIdleThread()),
                            CMTThread(new CIdleThread())};
    for (CMTThread& thread : threads) CMTThreadRegistry::Add(thread.Get());
    // Removes position 0 of three: the body at position 2 moves into the gap with index 0, and the
    // one at position 1 stays where it is.
    CMTThreadRegistry::Remove(threads[0].Get());
    ASSERT_EQ(2, CMTThreadRegistry::GetCount());
    EXPECT_EQ(threads[2].Get(), CMTThreadRegistry::GetAt(0).Get());
    EXPECT_EQ(0, threads[2]->GetRegistryIndex());
    EXPECT_EQ(threads[1].Get(), CMTThreadRegistry::GetAt(1).Get());
    // This body is now the last entry, so its removal takes the path that moves nothing.
    CMTThreadRegistry::Remove(threads[1].Get());
    CMTThreadRegistry::Remove(threads[2].Get());
    EXPECT_EQ(0, CMTThreadRegistry::GetCount());
}

TEST(CMTThreadTest, BodyReleasedWhileRunningWarnsAndTheProcessGoesOn) {
    // The thread lines are of kind 2, so the threshold is set to 2 for this test and to 1 once the
    // lines have arrived.
    CLogManager::Global().SetLevelThreshold(2);
    platform::DebugSinkCapture capture;
    auto* body = new CGatedThread();
    {
        CMTThread thread(body);
        thread.Begin();
        body->started.Wait();
    }  // only the registry holds the body now
    // The body must not be touched after this signal, since its own thread may destroy it at any
    // moment.
    body->release.Signal();
    // With no handle left there is nothing to join, so the log is polled. The ending line is
    // written after the body is destroyed, so by then the warning is in the capture too.
    EXPECT_TRUE(
        Eventually([&] { return capture.Text().find("ending thread #") != std::string::npos; }));
    CLogManager::Global().SetLevelThreshold(1);
    const std::string text = capture.Text();
    EXPECT_NE(std::string::npos, text.find("Beginning thread #"));
    EXPECT_NE(std::string::npos, text.find("A thread is being deleted without being cleaned up!"));
    EXPECT_EQ(0, CMTThreadRegistry::GetCount());
}

TEST(CPriorityQueueTest, StringsLeaveGreatestFirstAndNotAfterStop) {
    CPriorityQueue<CUniStr> queue;
    // Pushed out of order so that the heap has to sort them; for strings the greater text leaves
    // first.
    for (const char16_t* text : {u"M", u"B", u"Z", u"A", u"Q", u"C"}) queue.Push(CUniStr(text));
    std::u16string order;
    CUniStr out;
    while (queue.TryPop(out) == CPriorityQueue<CUniStr>::kTaken) order += out.GetText();
    EXPECT_EQ(u"ZQMCBA", order);
    EXPECT_EQ(CPriorityQueue<CUniStr>::kEmpty, queue.TryPop(out));

    queue.Push(CUniStr(u"X"));
    queue.Stop();
    EXPECT_EQ(CPriorityQueue<CUniStr>::kStopped, queue.TryPop(out));
    // Returns at once although X is still queued, because the stop flag is tested before the heap.
    EXPECT_EQ(CPriorityQueue<CUniStr>::kStopped, queue.PopOrWait(out));
}

TEST(CTaskPoolTest, WorkerCountFollowsTheProcessors) {
    const struct {
        int32_t asked;
        // Zero asks for one worker per processor and -1 for one more than that, so 8 processors
        // give 8 and 9; a positive number is taken as it is.
        int32_t expected;
    } cases[] = {{0, MTProcessorCount()}, {-1, MTProcessorCount() + 1}, {3, 3}};
    for (const auto& c : cases) {
        CTaskPool pool(c.asked);
        EXPECT_EQ(c.expected, pool.GetWorkerCount()) << c.asked;
        // Passes once all the workers wait for work, so the active count below is not read while
        // some are still starting.
        pool.WaitUntilIdle(c.expected);
        EXPECT_EQ(c.expected, pool.GetActiveWorkerCount()) << c.asked;
    }
    EXPECT_EQ(0, CMTThreadRegistry::GetCount());
}

TEST(CTaskPoolTest, StopWakesIdleWorkersAndRunsNoQueuedTask) {
    std::vector<char> log;
    std::mutex mutex;
    CTaskPool pool(3);
    pool.WaitUntilIdle(3);

    // Keep every worker busy, queue one more task, then stop.
    CMTEvent gate;
    std::vector<CParallelTask> blockers;
    for (char name : {'a', 'b', 'c'}) {
        auto* task = new CRecordingTask(name, &log, &mutex);
        task->gate = &gate;
        blockers.emplace_back(task);
        pool.AddTask(blockers.back());
    }
    // Waits until each worker is inside a blocker. Before that, a blocker could still be in the
    // queue when the pool stops and would then never run.
    for (CParallelTask& blocker : blockers)
        static_cast<CRecordingTask*>(blocker.Get())->started.Wait();
    CParallelTask queued(new CRecordingTask('x', &log, &mutex));
    pool.AddTask(queued);

    // Stop gets its own thread because the workers stay blocked until this test signals the gate
    // further down.
    std::thread stopper([&] { pool.Stop(); });
    ASSERT_TRUE(Eventually([&] { return pool.IsStopping(); }));
    std::string message;
    EXPECT_EQ(10002, CaughtCode([&] { pool.AddTask(queued); }, &message));
    EXPECT_EQ("A task added to a queue that is trying to stop!", message);
    // The workers leave their tasks only now, with the queue stopped.
    for (int i = 0; i < 3; ++i) gate.Signal();
    stopper.join();

    EXPECT_EQ(0, pool.GetActiveWorkerCount());
    EXPECT_EQ(0, CMTThreadRegistry::GetCount());
    // The three blockers had already been taken and so finish; x was still queued when the stop
    // came, and a stopped queue hands out nothing.
    EXPECT_EQ(3u, log.size());
    EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), 'x'));
}

TEST(CTaskPoolTest, TasksBehindABusyWorkerRunInGoesBeforeOrder) {
    std::vector<char> log;
    std::mutex mutex;
    // One worker runs the tasks one at a time, which makes the order in the log exact.
    CTaskPool pool(1);
    CMTEvent gate;
    auto* blocker = new CRecordingTask('-', &log, &mutex);
    blocker->gate = &gate;
    pool.AddTask(CParallelTask(blocker));
    // The worker must hold the blocker before the rest are added, so that all five letters are
    // queued together and the heap alone decides their order.
    blocker->started.Wait();
    for (char name : {'d', 'b', 'e', 'a', 'c'}) {
        pool.AddTask(CParallelTask(new CRecordingTask(name, &log, &mutex)));
    }
    gate.Signal();
    // Needed before Stop, which would leave queued tasks unrun: it returns only when the heap is
    // empty and the worker waits again.
    pool.WaitUntilIdle(1);
    pool.Stop();
    EXPECT_EQ((std::vector<char>{'-', 'a', 'b', 'c', 'd', 'e'}), log);
}

TEST(CTaskPoolTest, EveryIdleWaiterReturnsAndStopWakesTheRest) {
    CTaskPool pool(2);
    std::atomic<int> returned{0};
    std::vector<std::thread> waiters;
    for (int32_t threshold : {1, 2, 2}) {
        // The threshold is captured by value, since the loop variable is gone by the time the
        // thread reads it.
        waiters.emplace_back([&, threshold] {
            pool.WaitUntilIdle(threshold);
            ++returned;
        });
    }
    EXPECT_TRUE(Eventually([&] { return returned.load() == 3; }));
    // A threshold no pool of two reaches: only Stop lets these go.
    for (int i = 0; i < 2; ++i) {
        waiters.emplace_back([&] {
            // With two workers at most two can wait, so 2 < 3 keeps the condition unmet until the
            // stop flag is set.
            pool.WaitUntilIdle(3);
            ++returned;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(3, returned.load());
    pool.Stop();
    EXPECT_TRUE(Eventually([&] { return returned.load() == 5; }));
    if (returned.load() != 5) {
        // A waiter that is stuck would block join for ever, and destroying a joinable std::thread
        // ends the program, so a failed run detaches them.
        for (std::thread& waiter : waiters) waiter.detach();  // do not hang the program
        return;
    }
    for (std::thread& waiter : waiters) waiter.join();
}

TEST(CTaskPoolTest, WorkerThatCannotBeginFailsThePoolCleanly) {
    // With 0 the first of four workers fails to begin; with 2 the third fails while two are
    // already running and have to be stopped.
    for (int32_t allowed : {0, 2}) {
        MTSetThreadStartLimit(allowed);
        std::string message;
        EXPECT_EQ(10005, CaughtCode([] { CTaskPool pool(4); }, &message)) << allowed;
        // Lifts the limit before the checks, so that later tests can start threads even if one of
        // these fails.
        MTSetThreadStartLimit(-1);
        EXPECT_EQ("Unable to create a new thread", message);
        EXPECT_TRUE(Eventually([] { return CMTThreadRegistry::GetCount() == 0; }))
            << "the workers begun were stopped";
    }
}

TEST(CProcessTesterTest, SelfCheckEndsWithTotalZero) {
    CProcessTester* tester = nullptr;
    // Walks the linked list of registered testers and picks out the process tester by its dynamic
    // type.
    for (CUnitTesterBase* t = CUnitTesterBase::GetFirst(); t != nullptr; t = t->GetNext()) {
        if ((tester = dynamic_cast<CProcessTester*>(t)) != nullptr) break;
    }
    // An ASSERT ends the test here, so the null pointer is not used below.
    ASSERT_NE(nullptr, tester) << "the self-check is registered at start-up";
    EXPECT_TRUE(tester->RunTest());
    EXPECT_EQ(0, tester->GetTotal());
    EXPECT_EQ(0, CMTThreadRegistry::GetCount());
}

}  // namespace
}  // namespace MTBase
