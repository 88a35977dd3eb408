#include "platform/com/worker_pool.h"

#include <thread>

namespace platform::com {

WorkerPool::WorkerPool(std::chrono::milliseconds linger) : m_linger(linger) {}

WorkerPool::~WorkerPool() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_workArrived.notify_all();
    m_allGone.wait(lock, [&] { return m_threads == 0; });
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool* pool = new WorkerPool(std::chrono::seconds(10));
    return *pool;
}

void WorkerPool::Run(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work.push_back(std::move(work));
        // Every idle worker already woken takes one piece; start a worker
        // for a piece none of them will take.
        if (m_idle < m_work.size()) {
            try {
                std::thread([this] { WorkerMain(); }).detach();
            } catch (...) {
                m_work.pop_back();
                throw;
            }
            ++m_threads;
            return;
        }
    }
    // Woken after the unlock, the worker does not wait for the mutex.
    m_workArrived.notify_one();
}

size_t WorkerPool::ThreadCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads;
}

size_t WorkerPool::IdleCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_idle;
}

void WorkerPool::WorkerMain() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_work.empty()) {
            ++m_idle;
            const bool arrived = m_workArrived.wait_for(
                lock, m_linger, [&] { return !m_work.empty() || m_stopping; });
            --m_idle;
            if (!arrived || m_work.empty()) break;
        }
        std::function<void()> work = std::move(m_work.front());
        m_work.pop_front();
        lock.unlock();
        work();
        work = nullptr;  // the work's captures go before the worker waits again
        lock.lock();
    }
    --m_threads;
    m_allGone.notify_all();
}

}  // namespace platform::com
