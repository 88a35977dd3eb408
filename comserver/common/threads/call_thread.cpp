/*
 * Runs work on detached worker threads whose objects live by reference count, and lets the waiting
 * owner run callbacks meanwhile. Main drives a worker through OnStart, Run and OnEnd, then drops
 * the worker's reference. An OLECallThread signals its done event in OnEnd; the owner, looping in
 * WaitPumpingMessages, sleeps on its own ThreadInbox and drains it until that event is set. The
 * inbox ticket ties the two sides together, so that a wake-up between a check and a sleep is not
 * lost.
 */
#include "comserver/common/threads/call_thread.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "comserver/common/exceptions/tessaro_exception.h"

namespace comserver {
namespace {

// Detached workers can still be running while the process destroys its statics, so the default
// object has to stay valid to the end.
CallThreadHooks& DefaultHooks() {
    static CallThreadHooks* hooks = new CallThreadHooks;  // never destroyed
    return *hooks;
}

std::atomic<CallThreadHooks*>& InstalledHooks() {
    static std::atomic<CallThreadHooks*> hooks{nullptr};
    return hooks;
}

}  // namespace

void Thread::Release() {
    // fetch_sub returns the count before the drop, so 1 means this was the last reference. The
    // acquire-release order makes the other holders' writes visible before the delete.
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void Thread::Abort() {
    m_state = kFailed;
    OnAbort();
}

void Thread::OnEnd() {
    State state = m_state.load();
    // A plain store could overwrite a kFailed that Abort sets after the load. The exchange fails
    // in that case, reloads the state, and the loop ends.
    while (state != kFailed && !m_state.compare_exchange_weak(state, kFinished)) {
    }
}

void Thread::Main() {
    try {
        OnStart();
        m_state = kRunning;
        Run();
    } catch (...) {
        m_state = kFailed;
    }
    // OnEnd runs after success and failure alike. It stands outside the try, so an override must
    // catch its own exceptions. Release comes last because it may delete this object.
    OnEnd();
    Release();
}

void ThreadRef::Start(Thread* thread) {
    Release();
    // The owner's reference is taken before the worker exists; otherwise a quick worker could drop
    // the last one and delete the object first.
    thread->m_references.fetch_add(1, std::memory_order_relaxed);
    try {
        std::thread(&Thread::Main, thread).detach();
    } catch (const std::system_error& error) {
        // The worker will never run: its reference goes with ours.
        thread->Release();
        thread->Release();
        throw SystemErrorException("pthread_create", error.code().value());
    }
    // Set only after a successful start, so that after a refusal the destructor does not release a
    // third time.
    m_thread = thread;
}

void ThreadRef::RunHere(Thread* thread) {
    Release();
    thread->m_references.fetch_add(1, std::memory_order_relaxed);
    m_thread = thread;
    thread->Main();
}

void ThreadRef::Release() {
    // The member is cleared before the call, so a second Release, or the destructor after it, does
    // nothing.
    if (m_thread != nullptr) std::exchange(m_thread, nullptr)->Release();
}

void SetCallThreadHooks(CallThreadHooks* hooks) {
    InstalledHooks() = hooks;
}

CallThreadHooks& GetCallThreadHooks() {
    // The pointer is loaded once, so the null test and the use see the same value even if another
    // thread installs hooks in between.
    CallThreadHooks* hooks = InstalledHooks().load();
    return hooks != nullptr ? *hooks : DefaultHooks();
}

std::shared_ptr<ThreadInbox> ThreadInbox::Current() {
    thread_local std::shared_ptr<ThreadInbox> inbox = std::make_shared<ThreadInbox>();
    return inbox;
}

void ThreadInbox::Post(std::function<void()> item) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_items.push_back(std::move(item));
    ++m_ticket;
    m_changed.notify_all();
}

size_t ThreadInbox::RunPending() {
    // The count is fixed at the start, so an item that posts another does not keep this loop
    // running; the new one waits for the next call.
    size_t pending = PendingCount();
    size_t run = 0;
    for (; run < pending; ++run) {
        std::function<void()> item;
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            // An item may itself call RunPending and empty the queue before the counted number is
            // reached.
            if (m_items.empty()) break;
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        // Run without the mutex, so that the item can post to this inbox or pump it without
        // deadlock.
        item();
    }
    return run;
}

size_t ThreadInbox::PendingCount() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_items.size();
}

uint64_t ThreadInbox::Ticket() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_ticket;
}

void ThreadInbox::WaitForWork(uint64_t ticket, uint32_t timeoutMs) {
    try {
        std::unique_lock<std::mutex> hold(m_mutex);
        // The ticket test catches a Wake that came before the wait began: taken at 5 and now 6, it
        // returns at once.
        const auto ready = [&] { return !m_items.empty() || m_ticket != ticket; };
        if (timeoutMs == kInfinite) {
            m_changed.wait(hold, ready);
        } else {
            m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), ready);
        }
    } catch (const std::system_error& error) {
        throw SystemErrorException("pthread_cond_wait", error.code().value());
    }
}

void ThreadInbox::Wake() {
    std::lock_guard<std::mutex> hold(m_mutex);
    // No item is queued here, so without a new ticket the waiter's condition would stay false and
    // it would go back to sleep.
    ++m_ticket;
    m_changed.notify_all();
}

void OLECallThread::OnStart() {
    GetCallThreadHooks().EnterApartment();
    Thread::OnStart();
}

void OLECallThread::OnEnd() {
    try {
        GetCallThreadHooks().LeaveApartment();
    } catch (...) {
        // Leaving cannot fail the call; the owner must still be woken.
    }
    Thread::OnEnd();
    // Signalled after the final state is set, because the owner reads the state as soon as it
    // wakes. The worker's own reference keeps the event alive during this call, even if the owner
    // releases at once.
    m_done.Set();
}

void OLECallThread::WaitPumpingMessages() {
    const std::shared_ptr<ThreadInbox> inbox = ThreadInbox::Current();
    m_done.SetObserver(inbox);
    // Removes the observer on every way out, including an exception from a posted item.
    struct StopObserving {
        WaitableEvent& done;
        ~StopObserving() { done.SetObserver(nullptr); }
    } stop{m_done};
    for (;;) {
        // Taken before the done check, so a post or wake between that check and the wait ends the
        // wait at once.
        const uint64_t ticket = inbox->Ticket();
        if (m_done.Wait(0)) return;
        inbox->WaitForWork(ticket, m_waitTime);
        inbox->RunPending();
    }
}

}  // namespace comserver
