// CMTEvent: a counting event.
//
// Every Signal adds one to the count; every Wait blocks until the count is
// above 0 and then takes one. So one Signal lets exactly one Wait pass,
// whether the waiter arrives before or after it, and no signal is lost.
// There is no time limit. Thread-safe; the event must outlive its waiters.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace MTBase {

class CMTEvent {
  public:
    CMTEvent() = default;
    CMTEvent(const CMTEvent&) = delete;
    CMTEvent& operator=(const CMTEvent&) = delete;

    void Signal();
    void Wait();

    // The signals not yet taken.
    int32_t GetCount();

  private:
    std::mutex m_mutex;
    std::condition_variable m_signalled;
    int32_t m_count = 0;
};

}  // namespace MTBase
