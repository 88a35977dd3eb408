// The order in which requests get the engine, and the thread they run on.
//
// A request that finds the engine free runs on its own thread. One that
// comes while another runs waits in line, and the line is served in order
// by one engine thread of the process, which keeps the engine's working set
// in one core's caches while requests follow each other closely; it sleeps
// again when the line is empty. A request's own thread waits for its turn
// to end and sees the work's exception, if any, as its own.
//
// A request made from inside a turn (on the thread that runs it) runs at
// once, within that turn.
//
// The engine thread tells a waiting request of its end with a signal of the
// request's own, after it has left the line's lock: the request's thread
// wakes to nothing it must wait for, and the engine thread goes on to the
// next request without waiting for it.
//
// All members are thread-safe.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace comserver {

class EngineTurns {
  public:
    EngineTurns() = default;
    // Ends the engine thread; no request may be waiting.
    ~EngineTurns();
    EngineTurns(const EngineTurns&) = delete;
    EngineTurns& operator=(const EngineTurns&) = delete;

    // Runs `work` in its turn (see above) and returns at its end; an
    // exception it throws passes on here. Throws std::system_error when the
    // engine thread is needed and cannot start.
    void Run(const std::function<void()>& work);

  private:
    struct Waiting {
        explicit Waiting(const std::function<void()>& w) : work(w) {}
        const std::function<void()>& work;
        std::exception_ptr failure;
        std::mutex mutex;  // guards `done`
        bool done = false;
        std::condition_variable ended;
    };

    // Runs `work` as the turn of the calling thread, which holds `lock`
    // with m_busy set; `lock` is left while the work runs.
    void RunTurn(std::unique_lock<std::mutex>& lock, const std::function<void()>& work,
                 std::exception_ptr* failure);
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_lineChanged;
    // Shared with the engine thread, which may still be signalling `ended`
    // when the request's thread has seen `done` and gone.
    std::deque<std::shared_ptr<Waiting>> m_line;
    bool m_busy = false;
    std::thread::id m_turnThread;
    bool m_stop = false;
    std::thread m_engineThread;
};

}  // namespace comserver
