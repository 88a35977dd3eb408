#include "mt/libraries/mtbase/process/mt_event.h"

namespace MTBase {

// Notifies under the mutex: a waiter that passes may destroy the event at
// once, so Signal must touch nothing of it after the unlock.
void CMTEvent::Signal() {
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_count;
    m_signalled.notify_one();
}

void CMTEvent::Wait() {
    std::unique_lock<std::mutex> guard(m_mutex);
    m_signalled.wait(guard, [this] { return m_count > 0; });
    --m_count;
}

int32_t CMTEvent::GetCount() {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_count;
}

}  // namespace MTBase
