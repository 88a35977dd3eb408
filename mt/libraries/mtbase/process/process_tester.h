// The library's built-in self-check of the thread layer.
//
// CUnitTesterBase objects put themselves on one process-wide list when
// built (and take themselves off when destroyed); the library builds one
// CProcessTester at start-up and never walks the list itself.
//
// CProcessTester::RunTest: orders the 26 letters through a string queue,
// then runs 26 tester tasks named 'A' to 'Z' (5 steps each, weights 1, -1,
// 2, -2, ...) on a pool of 10 workers, each step adding its weight to one
// running total under the tester's lock; the weights cancel, so a sound
// pool ends with a total of 0. Progress is logged with kind 2.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/process/parallel_task.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CUnitTesterBase {
  public:
    CUnitTesterBase();
    virtual ~CUnitTesterBase();
    CUnitTesterBase(const CUnitTesterBase&) = delete;
    CUnitTesterBase& operator=(const CUnitTesterBase&) = delete;

    // True when the check passed.
    virtual bool RunTest() = 0;

    // The most recently built tester, and the next one built before it.
    static CUnitTesterBase* GetFirst();
    CUnitTesterBase* GetNext() const { return m_next; }

  private:
    CUnitTesterBase* m_next;
};

class CProcessTester : public CUnitTesterBase {
  public:
    static constexpr int32_t kWorkers = 10;
    static constexpr int32_t kTasks = 26;
    static constexpr int32_t kSteps = 5;

    bool RunTest() override;

    int32_t GetTotal();

  private:
    friend class CTesterTask;

    CQuickLock m_lock;
    int32_t m_total = 0;  // guarded by m_lock
    CUniStr m_report;     // guarded by m_lock
};

class CTesterTask : public CParallelTaskRep {
  public:
    CTesterTask(CProcessTester* tester, int32_t steps, int32_t weight, const CUniStr& name)
        : m_tester(tester), m_steps(steps), m_weight(weight), m_name(name) {}

    void Run() override;
    // True when `other` is no tester task, or this name compares greater.
    bool GoesBefore(const CParallelTaskRep& other) const override;

  private:
    // Logs the pending report text and clears it; caller holds the lock.
    void FlushReport();

    CProcessTester* m_tester;
    int32_t m_steps;
    int32_t m_weight;
    CUniStr m_name;
};

}  // namespace MTBase
