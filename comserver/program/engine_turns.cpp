#include "comserver/program/engine_turns.h"

namespace comserver {

EngineTurns::~EngineTurns() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_lineChanged.notify_all();
    if (m_engineThread.joinable()) m_engineThread.join();
}

void EngineTurns::Run(const std::function<void()>& work) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_busy && m_turnThread == std::this_thread::get_id()) {
        lock.unlock();
        work();
        return;
    }
    std::exception_ptr failure;
    if (!m_busy && m_line.empty()) {
        m_busy = true;
        RunTurn(lock, work, &failure);
        m_busy = false;
        const bool lineWaits = !m_line.empty();
        lock.unlock();
        // Outside the lock, so that the engine thread does not wake to find
        // it taken.
        if (lineWaits) m_lineChanged.notify_one();
    } else {
        if (!m_engineThread.joinable()) m_engineThread = std::thread([this] { Serve(); });
        auto waiting = std::make_shared<Waiting>(work);
        m_line.push_back(waiting);
        const bool engineIdle = !m_busy;
        lock.unlock();
        if (engineIdle) m_lineChanged.notify_one();
        {
            std::unique_lock<std::mutex> own(waiting->mutex);
            waiting->ended.wait(own, [&] { return waiting->done; });
        }
        failure = waiting->failure;
    }
    if (failure) std::rethrow_exception(failure);
}

void EngineTurns::RunTurn(std::unique_lock<std::mutex>& lock, const std::function<void()>& work,
                          std::exception_ptr* failure) {
    m_turnThread = std::this_thread::get_id();
    lock.unlock();
    try {
        work();
    } catch (...) {
        *failure = std::current_exception();
    }
    lock.lock();
    m_turnThread = std::thread::id();
}

void EngineTurns::Serve() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_lineChanged.wait(lock, [&] { return m_stop || (!m_busy && !m_line.empty()); });
        if (m_stop) return;
        m_busy = true;
        while (!m_line.empty()) {
            const std::shared_ptr<Waiting> waiting = std::move(m_line.front());
            m_line.pop_front();
            RunTurn(lock, waiting->work, &waiting->failure);
            lock.unlock();
            {
                const std::lock_guard<std::mutex> own(waiting->mutex);
                waiting->done = true;
            }
            waiting->ended.notify_one();
            lock.lock();
        }
        m_busy = false;
    }
}

}  // namespace comserver
