// Events that threads wait for, and the alertable wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace comserver {

class ThreadInbox;

// No time limit for a wait.
inline constexpr uint32_t kInfinite = 0xFFFFFFFF;
// Results of a wait.
inline constexpr uint32_t kWaitSignalled = 0;
inline constexpr uint32_t kWaitAbandoned = 0x80;  // never returned by these events
inline constexpr uint32_t kWaitTimeout = 0x102;

// A signal between threads. An auto-reset event wakes one waiter and resets
// itself as that waiter returns; a manual-reset one stays set until Reset.
// Thread-safe.
class WaitableEvent {
  public:
    explicit WaitableEvent(bool autoReset) : m_autoReset(autoReset) {}
    WaitableEvent(const WaitableEvent&) = delete;
    WaitableEvent& operator=(const WaitableEvent&) = delete;

    void Set();
    void Reset();
    // Waits up to `timeoutMs` milliseconds (kInfinite: no limit); true when
    // the event was set. Raises SystemErrorException when the wait fails.
    bool Wait(uint32_t timeoutMs);

    // While set, every Set also wakes `inbox`'s waiter; null stops it.
    void SetObserver(std::shared_ptr<ThreadInbox> inbox);

  private:
    const bool m_autoReset;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
    std::shared_ptr<ThreadInbox> m_observer;
};

// Owns one auto-reset event, made non-signalled.
class AutoResetEvent {
  public:
    AutoResetEvent() : m_event(std::make_unique<WaitableEvent>(true)) {}

    WaitableEvent* GetHandle() const { return m_event.get(); }

  private:
    std::unique_ptr<WaitableEvent> m_event;
};

// Waits for `event` up to `timeoutMs` milliseconds: kWaitSignalled (an
// auto-reset event is reset again) or kWaitTimeout. Nothing queued to the
// thread runs during the wait. Raises SystemErrorException when the wait
// fails.
uint32_t WaitAlertable(WaitableEvent* event, uint32_t timeoutMs);

}  // namespace comserver
