// CTaskPool: worker threads that run prioritised tasks from one queue.
//
// Each worker (CPriorityTaskThread) takes tasks with PopOrWait, runs them
// and drops its handle, until the queue is stopped. Stop refuses new tasks,
// stops the queue (tasks still queued are released without running), waits
// for the workers to end and joins them; the destructor stops a pool that
// is still running. A task that throws ends the process, as on any thread.
//
// AddTask, WaitUntilIdle and the getters may be called from any thread;
// Stop and the destructor from one thread, not from a task.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/process/mt_event.h"
#include "mt/libraries/mtbase/process/mt_thread.h"
#include "mt/libraries/mtbase/process/parallel_task.h"
#include "mt/libraries/mtbase/process/priority_queue.h"

namespace MTBase {

class CTaskPool;

class CPriorityTaskThread : public CMTThreadBase {
  public:
    explicit CPriorityTaskThread(CTaskPool* pool) : m_pool(pool) {}
    // The worker loop; returns 0.
    int32_t Run() override;

  private:
    CTaskPool* m_pool;
};

class CTaskPool {
  public:
    // `workers`: 0 the number of processors, -1 one more than that, any
    // other value that many (none when negative). The workers are begun
    // here; when one cannot be begun, those already begun are stopped and
    // joined and its error (10005) is raised.
    explicit CTaskPool(int32_t workers);
    ~CTaskPool();
    CTaskPool(const CTaskPool&) = delete;
    CTaskPool& operator=(const CTaskPool&) = delete;

    // Queues `task`; CMTSimpleException 10002 "A task added to a queue that
    // is trying to stop!" once Stop has begun.
    void AddTask(const CParallelTask& task);
    // Blocks until at least `threshold` workers are idle and no task waits,
    // or the pool is stopping; any number of threads may wait at once.
    void WaitUntilIdle(int32_t threshold);
    // Stops the pool (see above); a second call does nothing.
    void Stop();

    int32_t GetWorkerCount() const { return static_cast<int32_t>(m_workers.size()); }
    // The workers inside their loop.
    int32_t GetActiveWorkerCount();
    bool IsStopping();

  private:
    friend class CPriorityTaskThread;

    CPriorityQueue<CParallelTask> m_queue;
    std::vector<CMTThread> m_workers;
    int32_t m_active = 0;  // guarded by m_lock
    CQuickLock m_lock;
    CMTEvent m_finished;
    bool m_stopping = false;  // guarded by m_lock
    bool m_stopped = false;
};

}  // namespace MTBase
