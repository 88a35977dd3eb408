/*
 * Gives the engine to one piece of work at a time. Run takes a free engine on the caller's own
 * thread; otherwise it queues a Waiting record for Serve, whose thread starts on first need and
 * drains the line from the front. m_mutex guards the line and the turn state and is released while
 * work runs. Each record has its own mutex and condition variable, through which Tell reaches the
 * thread blocked in AwaitEnd.
 */
#include "comserver/program/engine_turns.h"

#include <chrono>

namespace comserver {

namespace {

// How long a request whose work is running watches for its end before it
// sleeps until told. Past this the wake-up it spares the engine thread is
// small beside the work.
constexpr auto kWatchLimit = std::chrono::milliseconds(1);

}  // namespace

EngineTurns::~EngineTurns() {
    {
        // Set under the lock so that Serve cannot test its condition, miss this change and then
        // sleep through the signal.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_lineChanged.notify_all();
    if (m_engineThread.joinable()) m_engineThread.join();
}

void EngineTurns::Run(const std::function<void()>& work) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // If it were queued, a nested request would wait for a turn that cannot begin until its own
    // caller ends.
    if (m_busy && m_turnThread == std::this_thread::get_id()) {
        lock.unlock();
        work();
        return;
    }
    std::exception_ptr failure;
    // A free engine with a line means that Serve has yet to take over; a newcomer joins the line
    // rather than overtake it.
    if (!m_busy && m_line.empty()) {
        m_busy = true;
        RunTurn(lock, work, &failure);
        m_busy = false;
        const std::shared_ptr<Waiting> next = m_line.empty() ? nullptr : m_line.front();
        lock.unlock();
        // Outside the lock, so that the engine thread does not wake to find
        // it taken.
        if (next) {
            m_lineChanged.notify_one();
            Tell(*next, next->roused);
        }
    } else {
        if (!m_engineThread.joinable()) m_engineThread = std::thread([this] { Serve(); });
        auto waiting = std::make_shared<Waiting>(work);
        m_line.push_back(waiting);
        // A busy engine needs no signal: whoever holds it looks at the line again, under the lock,
        // when its turn ends.
        const bool engineIdle = !m_busy;
        lock.unlock();
        if (engineIdle) m_lineChanged.notify_one();
        AwaitEnd(*waiting);
        failure = waiting->failure;
        std::shared_ptr<Waiting> running;
        {
            const std::lock_guard<std::mutex> relock(m_mutex);
            // Copied under the lock, since the engine thread may replace it at any moment; rousing
            // a request that has already ended does no harm.
            running = m_running;
        }
        if (running) Tell(*running, running->roused);
    }
    if (failure) std::rethrow_exception(failure);
}

size_t EngineTurns::InLine() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_line.size();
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
            m_running = waiting;
            RunTurn(lock, waiting->work, &waiting->failure);
            // The next request is the running one before this one hears of
            // its end, so that this one's thread finds it to rouse.
            m_running = m_line.empty() ? nullptr : m_line.front();
            lock.unlock();
            // m_busy stays set while the lock is open here, so a newcomer queues instead of
            // running beside the next turn.
            Tell(*waiting, waiting->done);
            lock.lock();
        }
        m_running.reset();
        m_busy = false;
    }
}

void EngineTurns::AwaitEnd(Waiting& waiting) {
    bool watched = false;
    for (;;) {
        if (waiting.roused.load() && !watched) {
            watched = true;
            const auto until = std::chrono::steady_clock::now() + kWatchLimit;
            while (!waiting.done.load() && std::chrono::steady_clock::now() < until) {
                std::this_thread::yield();
            }
        }
        std::unique_lock<std::mutex> own(waiting.mutex);
        if (waiting.done.load()) return;
        // Roused between the first look and taking the mutex: go back and watch before sleeping.
        if (waiting.roused.load() && !watched) continue;
        waiting.asleep = true;
        waiting.stirred.wait(
            own, [&] { return waiting.done.load() || (waiting.roused.load() && !watched); });
        waiting.asleep = false;
    }
}

void EngineTurns::Tell(Waiting& waiting, std::atomic<bool>& flag) {
    bool wake;
    {
        const std::lock_guard<std::mutex> own(waiting.mutex);
        flag.store(true);
        // A thread not yet asleep must still take this mutex before it waits and sees the flag
        // then, so no wake-up is lost.
        wake = waiting.asleep;
    }
    if (wake) waiting.stirred.notify_one();
}

}  // namespace comserver
