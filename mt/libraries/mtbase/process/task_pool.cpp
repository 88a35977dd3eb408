/*
 * Runs queued tasks on worker threads that reach the queue, the lock and the event through their
 * pool pointer. The pool must therefore outlive its workers, which Stop ensures by joining them
 * before the members are destroyed. m_lock guards the active count and the stopping flag and is
 * not held while a task runs.
 */
#include "mt/libraries/mtbase/process/task_pool.h"

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/process/process_error.h"

namespace MTBase {

int32_t CPriorityTaskThread::Run() {
    {
        CTLockGuard guard(&m_pool->m_lock);
        ++m_pool->m_active;
    }
    CParallelTask task;
    while (m_pool->m_queue.PopOrWait(task) == CPriorityQueue<CParallelTask>::kTaken) {
        if (task) task->Run();
        // Dropped before the next wait, or an idle worker would keep its finished task alive.
        task.Reset();
    }
    {
        CTLockGuard guard(&m_pool->m_lock);
        --m_pool->m_active;
    }
    m_pool->m_finished.Signal();
    return 0;
}

CTaskPool::CTaskPool(int32_t workers) {
    int32_t count = workers;
    if (workers == 0) count = MTProcessorCount();
    if (workers == -1) count = MTProcessorCount() + 1;
    for (int32_t i = 0; i < count; ++i) {
        CMTThread worker(new CPriorityTaskThread(this));
        try {
            worker.Begin();
        } catch (...) {
            // The destructor does not run when the constructor throws, so the cleanup happens
            // here.
            Stop();  // the workers begun so far end and are joined
            throw;
        }
        m_workers.push_back(worker);
    }
}

CTaskPool::~CTaskPool() {
    Stop();
}

void CTaskPool::AddTask(const CParallelTask& task) {
    // Check and push share one lock, so no task can slip in after Stop has set the flag.
    CTLockGuard guard(&m_lock);
    if (m_stopping) {
        MTThrowProcessError(kMTErrorIllegalOperation,
                            "A task added to a queue that is trying to stop!", __LINE__);
    }
    m_queue.Push(task);
}

void CTaskPool::WaitUntilIdle(int32_t threshold) {
    m_queue.WaitUntilIdle(threshold);
}

void CTaskPool::Stop() {
    if (m_stopped) return;
    m_stopped = true;
    {
        CTLockGuard guard(&m_lock);
        m_stopping = true;
    }
    m_queue.Stop();
    // Without workers nothing signals the event, and the wait would not end.
    if (!m_workers.empty()) m_finished.Wait();
    for (CMTThread& worker : m_workers) worker->Join();
    m_workers.clear();
}

int32_t CTaskPool::GetActiveWorkerCount() {
    CTLockGuard guard(&m_lock);
    return m_active;
}

bool CTaskPool::IsStopping() {
    CTLockGuard guard(&m_lock);
    return m_stopping;
}

}  // namespace MTBase
