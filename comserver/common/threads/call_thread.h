// Worker threads with reference-counted owners, and the call threads on
// which requests run while the thread that received them waits.
//
// A Thread is made on the heap with one reference, the worker's own, and
// deletes itself when the last reference goes. An owner that waits takes a
// second reference with ThreadRef::Start, which also starts the worker; the
// worker runs OnStart and Run, then OnEnd, and drops its reference. A Thread
// that is never started never runs and is never deleted.
//
//   auto* call = new MyCallThread(kInfinite);   // derived from OLECallThread
//   ThreadRef ref;
//   ref.Start(call);
//   call->WaitPumpingMessages();
//   ref.Release();
//
// A call thread's OnStart and OnEnd call the process's CallThreadHooks on
// the worker (joining and leaving the object model's apartment, nothing by
// default). While its owner waits in WaitPumpingMessages, callbacks posted
// to the owner's ThreadInbox run on the owner's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "comserver/common/threads/wait_event.h"

namespace comserver {

class Thread {
  public:
    enum State : int32_t { kCreated = 0, kRunning = 1, kFinished = 2, kFailed = 3 };

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Drops one reference; the last one deletes the object.
    void Release();

    // Marks the thread failed and calls OnAbort; the work goes on. A run
    // that starts later sets the state back to running.
    virtual void Abort();

    // Written by the worker (and Abort); read it once the work has ended.
    State GetState() const { return m_state.load(); }

  protected:
    // Deleted only through Release.
    virtual ~Thread() = default;

    // The work, on the worker. An exception ends it with state kFailed and
    // goes no further.
    virtual void Run() = 0;
    virtual void OnAbort() {}
    // Before Run, on the worker; an exception skips Run (state kFailed).
    virtual void OnStart() {}
    // After Run or its failure, on the worker: state kFinished unless
    // kFailed.
    virtual void OnEnd();

  private:
    friend class ThreadRef;

    void Main();

    std::atomic<int32_t> m_references{1};
    std::atomic<State> m_state{kCreated};
};

// An owner's reference to a started thread.
class ThreadRef {
  public:
    ThreadRef() = default;
    ~ThreadRef() { Release(); }
    ThreadRef(const ThreadRef&) = delete;
    ThreadRef& operator=(const ThreadRef&) = delete;

    // Takes a reference to `thread` (which must not have been started) and
    // starts its worker as a detached thread. When the system refuses the
    // thread, both references go (the object is deleted) and
    // SystemErrorException is raised.
    void Start(Thread* thread);
    // Takes a reference to `thread` (which must not have been started) and
    // runs its work on the calling thread, as its worker would; returns when
    // the work has ended, the state final.
    void RunHere(Thread* thread);
    // Drops the reference, when one is held.
    void Release();

    Thread* Get() const { return m_thread; }

  private:
    Thread* m_thread = nullptr;
};

// What a call thread does to join and leave the object model's apartment,
// on the worker. The default does nothing.
class CallThreadHooks {
  public:
    virtual ~CallThreadHooks() = default;
    virtual void EnterApartment() {}
    // Must not throw.
    virtual void LeaveApartment() {}
};

// Installs the hooks every call thread calls from then on; null restores the
// default. `hooks` must outlive every call thread that may use them.
void SetCallThreadHooks(CallThreadHooks* hooks);
CallThreadHooks& GetCallThreadHooks();

// A thread's queue of callbacks that other threads post to. They run on the
// owning thread while it waits in WaitPumpingMessages (or calls RunPending).
// Thread-safe.
class ThreadInbox {
  public:
    // The calling thread's inbox, made on first use. A holder may keep it
    // after the thread ends; items posted then never run.
    static std::shared_ptr<ThreadInbox> Current();

    void Post(std::function<void()> item);
    // Runs the items pending now in posting order; the number run. An
    // exception from an item passes, leaving the later items queued.
    size_t RunPending();
    size_t PendingCount();

    // Counts posts and wake-ups; WaitForWork compares against it.
    uint64_t Ticket();
    // Returns when an item is pending, when Post or Wake came after
    // `ticket` was taken, or after `timeoutMs` milliseconds (kInfinite: no
    // limit).
    void WaitForWork(uint64_t ticket, uint32_t timeoutMs);
    void Wake();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_items;
    uint64_t m_ticket = 0;
};

// A Thread whose worker joins the apartment (CallThreadHooks) for its run and
// signals a done event at its end, and for which its owner waits while
// running the callbacks posted to it.
class OLECallThread : public Thread {
  public:
    // `waitTime`: how long each single wait inside WaitPumpingMessages
    // lasts before it looks again (kInfinite: no limit).
    explicit OLECallThread(uint32_t waitTime) : m_waitTime(waitTime) {}

    // On the owner: returns once the worker's work has ended, running the
    // items posted to the calling thread's inbox meanwhile (all that are
    // pending at each wake-up). The state is final when it returns. Raises
    // SystemErrorException when a wait fails.
    void WaitPumpingMessages();

  protected:
    // Enters the apartment, then as Thread.
    void OnStart() override;
    // Leaves the apartment, sets the final state, then signals done.
    void OnEnd() override;

  private:
    WaitableEvent m_done{true};
    const uint32_t m_waitTime;
};

}  // namespace comserver
