/*
 * Builds an event from a mutex-guarded flag and a condition variable: Set raises the flag and
 * wakes the waiters, Wait sleeps until it sees the flag, and Reset lowers it. As the flag outlives
 * the notification, a Set that comes before the Wait is not lost.
 */
#include "comserver/common/threads/wait_event.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/threads/call_thread.h"

namespace comserver {

void WaitableEvent::Set() {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_signalled = true;
    // Wakes the waiters of an auto-reset event too: the first to retake the mutex clears the flag,
    // and the others find it false and sleep on.
    m_changed.notify_all();
    if (m_observer) m_observer->Wake();
}

void WaitableEvent::Reset() {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_signalled = false;
}

bool WaitableEvent::Wait(uint32_t timeoutMs) {
    try {
        std::unique_lock<std::mutex> hold(m_mutex);
        const auto isSet = [this] { return m_signalled; };
        if (timeoutMs == kInfinite) {
            m_changed.wait(hold, isSet);
        } else if (!m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), isSet)) {
            return false;
        }
        if (m_autoReset) m_signalled = false;
        return true;
    } catch (const std::system_error& error) {
        throw SystemErrorException("pthread_cond_wait", error.code().value());
    }
}

void WaitableEvent::SetObserver(std::shared_ptr<ThreadInbox> inbox) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_observer = std::move(inbox);
}

uint32_t WaitAlertable(WaitableEvent* event, uint32_t timeoutMs) {
    return event->Wait(timeoutMs) ? kWaitSignalled : kWaitTimeout;
}

}  // namespace comserver
