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
// Waking a sleeping thread costs the waker dearly on some machines, so the
// engine thread, which the whole line waits on, wakes as few as it can. A
// request whose work runs or comes next is roused (by the thread of the request
// before it, or by the thread whose own turn came before) and watches for
// its end for a short while; the engine thread then only marks it ended.
// A request still asleep when its work ends (its work ran longer than the
// watch, or nobody roused it) is woken by the engine thread with a signal
// of the request's own, after it has left the line's lock.
//
// All members are thread-safe.
#pragma once

#include <atomic>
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

    // The number of requests waiting in line now.
    size_t InLine();

  private:
    struct Waiting {
        explicit Waiting(const std::function<void()>& w) : work(w) {}
        const std::function<void()>& work;
        std::exception_ptr failure;  // written before `done`
        // `done` and `roused` change, and `asleep` is read and written,
        // under `mutex`; the request's thread reads the first two without
        // it while it watches.
        std::mutex mutex;
        std::atomic<bool> done{false};
        std::atomic<bool> roused{false};
        bool asleep = false;
        std::condition_variable stirred;
    };

    // Runs `work` as the turn of the calling thread, which holds `lock`
    // with m_busy set; `lock` is left while the work runs.
    void RunTurn(std::unique_lock<std::mutex>& lock, const std::function<void()>& work,
                 std::exception_ptr* failure);
    void Serve();
    // On the request's own thread: returns once `waiting` has ended.
    void AwaitEnd(Waiting& waiting);
    // Sets `flag` of `waiting` (its `roused`: watch for the end; its
    // `done`: ended) and wakes the request's thread when it sleeps.
    static void Tell(Waiting& waiting, std::atomic<bool>& flag);

    std::mutex m_mutex;
    std::condition_variable m_lineChanged;
    // Shared with the engine thread, which may still be signalling `ended`
    // when the request's thread has seen `done` and gone.
    std::deque<std::shared_ptr<Waiting>> m_line;
    // The request the engine thread runs or takes next; null between runs.
    std::shared_ptr<Waiting> m_running;
    bool m_busy = false;
    std::thread::id m_turnThread;
    bool m_stop = false;
    std::thread m_engineThread;
};

}  // namespace comserver
