// Threads: CMTThreadBase, the body of a thread with its own Run, its handle
// CMTThread, and the process-wide registry of running threads.
//
// A body goes through the states 0 (not begun) -> 1 (begun, held at its
// start gate) -> 2 (running Run) -> 3 (finished and unregistered). Begin
// starts a std::thread that waits at the body's gate until the body is in
// the registry, so the registry holds exactly the threads between Begin and
// the end of their Run. The registry holds a counted handle of each body,
// so a running body stays alive even when every other handle is released.
//
// The thread procedure logs "Beginning thread #<id>" and "ending thread
// #<id>" (kind 2, the id in lower-case hexadecimal), runs Run, takes a
// reference, leaves the registry, sets state 3 and drops the reference; it
// touches the body no more after that.
//
// No std::thread is destroyed joinable: the owner of a body calls Join
// before releasing it (the task pool does). A body destroyed while its
// thread still has it (its last handle released by the thread itself, or
// released while Run runs) logs the warning "A thread is being deleted
// without being cleaned up!" and detaches the thread; the process goes on.
//
// Failures: CMTSimpleException 10005 (module "mtprocess"):
//   "Attempt to begin a thread twice!!"     Begin on a body that has a thread
//   "Unable to create a new thread"         the system refused a thread
//   "Begin thread called on a NULL handle"  CMTThread::Begin without a body
//   "threading error"                       registry removal of an index
//                                           past the registry's end
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "mt/libraries/mtbase/process/mt_event.h"
#include "mt/libraries/mtbase/ref_count.h"

namespace MTBase {

// A small number naming the calling thread in log lines: the body's id on
// a thread begun here, else one assigned on first use. Never 0.
uint32_t MTCurrentThreadId();

// The number of processors, at least 1.
int32_t MTProcessorCount();

class CMTThreadBase : public CBodyBase {
  public:
    static constexpr int32_t kStateNotBegun = 0;
    static constexpr int32_t kStateBegun = 1;
    static constexpr int32_t kStateRunning = 2;
    static constexpr int32_t kStateFinished = 3;

    CMTThreadBase() = default;
    ~CMTThreadBase() override;
    CMTThreadBase(const CMTThreadBase&) = delete;
    CMTThreadBase& operator=(const CMTThreadBase&) = delete;

    // The thread's work; the result is its exit code.
    virtual int32_t Run() = 0;

    // Starts the thread (see above). The body may have count 0: the
    // registry's handle then keeps it alive until the thread ends.
    void Begin();
    // Waits for the thread to end; nothing when there is no thread, it was
    // joined already, or the caller is that thread.
    void Join();

    int32_t GetState() const { return m_state.load(); }
    uint32_t GetThreadId() const { return m_threadId; }
    // The position in the registry, -1 when not registered.
    int32_t GetRegistryIndex() const;

  private:
    friend class CMTThreadRegistry;
    static void ThreadProcedure(CMTThreadBase* body);

    std::thread m_thread;
    bool m_hasThread = false;
    uint32_t m_threadId = 0;
    std::atomic<int32_t> m_state{kStateNotBegun};
    int32_t m_registryIndex = -1;  // guarded by the registry's lock
    CMTEvent m_gate;
    bool m_abandoned = false;  // set before the gate opens when Begin failed
};

class CMTThread : public CBodyHandle<CMTThreadBase> {
  public:
    using CBodyHandle::CBodyHandle;

    // Begins the body's thread; 10005 on an empty handle.
    void Begin();
};

// The registry of running threads: a vector of handles, under one lock.
// Removal moves the last entry into the freed position.
class CMTThreadRegistry {
  public:
    // Appends a handle of `body` and gives it its index (the count before).
    static int32_t Add(CMTThreadBase* body);
    // Removes `body`; nothing when it is not registered. 10005 "threading
    // error" when the registry is empty or the body's index is past its end.
    static void Remove(CMTThreadBase* body);
    static int32_t GetCount();
    // The handle at `index`, empty when out of range.
    static CMTThread GetAt(int32_t index);
};

}  // namespace MTBase
