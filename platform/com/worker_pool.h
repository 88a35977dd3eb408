// A cache of worker threads for short and long pieces of work alike.
//
// Run hands the work to a worker that is idle, or starts a new one when
// none is, so a piece of work never waits behind another. A worker that has
// had nothing to do for the linger time ends. The pool grows with the work
// that runs at once and shrinks back when it has gone.
//
// All members are thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform::com {

class WorkerPool {
  public:
    explicit WorkerPool(std::chrono::milliseconds linger);
    // Waits until every worker has ended: the work handed in must end.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool (10 s linger); never destroyed.
    static WorkerPool& Shared();

    // Runs `work` on a worker. An exception from `work` ends the process, as
    // on a thread of its own. Raises std::system_error when a new worker is
    // needed and the system refuses the thread.
    void Run(std::function<void()> work);

    // The workers alive, busy or idle.
    size_t ThreadCount() const;
    // The workers waiting for work.
    size_t IdleCount() const;

  private:
    void WorkerMain();

    const std::chrono::milliseconds m_linger;
    mutable std::mutex m_mutex;
    std::condition_variable m_workArrived;
    std::condition_variable m_allGone;
    std::deque<std::function<void()>> m_work;
    size_t m_threads = 0;
    size_t m_idle = 0;
    bool m_stopping = false;
};

}  // namespace platform::com
