/*
 * Keeps the process-wide tester list and runs the thread-layer check. RunTest first drains a
 * priority queue of shuffled strings, then resets the shared total and report, starts a pool,
 * queues one task per letter and waits until the workers are idle before it reads the total. The
 * tasks change the total and the report text only under the tester's m_lock; the list of testers
 * has a separate lock.
 */
#include "mt/libraries/mtbase/process/process_tester.h"

#include <chrono>
#include <random>
#include <thread>
#include <utility>

#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/process/priority_queue.h"
#include "mt/libraries/mtbase/process/task_pool.h"
#include "mt/libraries/mtbase/strings/match_mode.h"

namespace MTBase {
namespace {

// Constant-initialised, so testers built by any static constructor find it.
CUnitTesterBase* g_firstTester = nullptr;
CLazyQuickLock g_testerListLock;

// The self-check of this layer, registered when the library is loaded.
CProcessTester g_processTester;

}  // namespace

CUnitTesterBase::CUnitTesterBase() {
    CTLockGuard guard(g_testerListLock);
    m_next = g_firstTester;
    g_firstTester = this;
}

CUnitTesterBase::~CUnitTesterBase() {
    CTLockGuard guard(g_testerListLock);
    // Walks the links rather than the testers, so removing the head needs no special case.
    for (CUnitTesterBase** link = &g_firstTester; *link != nullptr; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

// The lock covers only the read of the head, so no tester may be destroyed while a caller walks on
// with GetNext.
CUnitTesterBase* CUnitTesterBase::GetFirst() {
    CTLockGuard guard(g_testerListLock);
    return g_firstTester;
}

int32_t CProcessTester::GetTotal() {
    CTLockGuard guard(&m_lock);
    return m_total;
}

bool CProcessTester::RunTest() {
    // 1. The string queue lists the shuffled letters from 'Z' down to 'A'.
    char16_t letters[kTasks];
    for (int32_t i = 0; i < kTasks; ++i) letters[i] = static_cast<char16_t>(u'A' + i);
    // The default seed gives the same shuffle on every run.
    std::minstd_rand random;
    for (int32_t i = 0; i < kTasks; ++i) std::swap(letters[i], letters[random() % kTasks]);
    CPriorityQueue<CUniStr> strings;
    for (char16_t letter : letters) strings.Push(CUniStr(letter, 1));
    CUniStr letter;
    while (strings.TryPop(letter) == CPriorityQueue<CUniStr>::kTaken) MTLogWarningLineW(letter);

    // 2. The pool.
    {
        CTLockGuard guard(&m_lock);
        m_total = 0;
        m_report = CUniStr();
    }
    MTLogWarningLineW(u"\n\n*************************************************");
    MTLogWarningLineW(u"Starting task manager\n");
    CTaskPool pool(kWorkers);
    // Each worker adds itself to the active count on its own thread, so the pause gives them time
    // to start; the figure is only logged.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    MTLogWarningLineW(CUniStr::ConcatWideStr(
        u"Threads Started = ", CUniStr::FromInt(pool.GetActiveWorkerCount(), 0, 0, u' ')));

    // 3. The tasks.
    MTLogWarningLineW(u"\n starting 10 tasks named A..J\n\n-----------------------------");
    for (int32_t i = 0; i < kTasks; ++i) {
        // Integer division pairs the tasks: i = 24 gives 13 and i = 25 gives -13, which add 65 and
        // -65 over five steps.
        const int32_t weight = (i / 2 + 1) * (i % 2 == 0 ? 1 : -1);
        pool.AddTask(CParallelTask(
            new CTesterTask(this, kSteps, weight, CUniStr(static_cast<char16_t>(u'A' + i), 1))));
    }

    // 4. The result.
    pool.WaitUntilIdle(pool.GetWorkerCount());
    if (GetTotal() != 0) {
        for (int i = 0; i < 3; ++i) {
            MTLogWarningLineW(u"********************Warning*****************************");
        }
        MTLogWarningLineW(u"testCount is not correct.");
        // This return skips the Stop below; the pool's destructor ends and joins the workers
        // instead.
        return false;
    }
    {
        CTLockGuard guard(&m_lock);
        MTLogWarningLineW(m_report);
    }
    MTLogWarningLineW(u"\n*****************DONE**************************************");
    pool.Stop();
    return true;
}

void CTesterTask::FlushReport() {
    if (m_tester->m_report.GetLength() > 0) MTLogWarningLineW(m_tester->m_report);
    m_tester->m_report = CUniStr();
}

void CTesterTask::Run() {
    {
        CTLockGuard guard(&m_tester->m_lock);
        FlushReport();
        MTLogWarningLineW(
            CUniStr::ConcatStrWide(CUniStr::ConcatWideStr(u"Starting task '", m_name), u"'"));
    }
    // The lock is taken anew for each step, so tasks on other workers can interleave, while a sum
    // and its text entry stay together.
    for (int32_t step = 0; step < m_steps; ++step) {
        CTLockGuard guard(&m_tester->m_lock);
        m_tester->m_total += m_weight;
        CUniStr& report = m_tester->m_report;
        report.Append(m_name);
        report.Append(CUniStr(u"->"));
        report.Append(CUniStr::FromInt(m_tester->m_total, 0, 0, u' '));
        report.Append(CUniStr(u", "));
        if (report.GetLength() > 200) FlushReport();
    }
    CTLockGuard guard(&m_tester->m_lock);
    FlushReport();
    MTLogWarningLineW(
        CUniStr::ConcatStrWide(CUniStr::ConcatWideStr(u"finished task '", m_name), u"'"));
}

// Ranks later letters first: 'Z' goes before 'A', and of two equal names neither goes before the
// other.
bool CTesterTask::GoesBefore(const CParallelTaskRep& other) const {
    const auto* tester = dynamic_cast<const CTesterTask*>(&other);
    return tester == nullptr || m_name.Compare(tester->m_name) == kMTCompareGreater;
}

}  // namespace MTBase
