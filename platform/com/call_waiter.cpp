/*
 * Lets a thread sleep until a condition holds while it runs the items other threads queue for it.
 * Post and Wake raise a ticket under the mutex, and WaitUntil runs the queue, tests the condition
 * and sleeps only while the ticket is unchanged. Each thread has its own default waiter unless a
 * provider is installed.
 */
#include "platform/com/call_waiter.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform::com {

namespace {

class QueueWaiter : public CallWaiter {
  public:
    void Post(std::function<void()> item) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(item));
        ++m_ticket;
        m_changed.notify_all();
    }
    void Wake() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_ticket;
        m_changed.notify_all();
    }
    void WaitUntil(const std::function<bool()>& done) override {
        for (;;) {
            uint64_t ticket;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Noted before the queue and `done` are looked at. A Post or Wake that comes later
                // changes the ticket, so the wait below returns at once instead of missing it.
                ticket = m_ticket;
            }
            RunPending();
            if (done()) return;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_ticket != ticket; });
        }
    }

  private:
    void RunPending() {
        for (;;) {
            std::function<void()> item;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_items.empty()) return;
                item = std::move(m_items.front());
                m_items.pop_front();
            }
            // Runs without the mutex, so the item may itself post, wake or start a nested wait
            // here.
            item();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_items;
    uint64_t m_ticket = 0;
};

std::shared_ptr<CallWaiter> DefaultWaiter() {
    thread_local std::shared_ptr<CallWaiter> waiter = std::make_shared<QueueWaiter>();
    return waiter;
}

std::atomic<CallWaiterProvider> g_provider{nullptr};

}  // namespace

std::shared_ptr<CallWaiter> CurrentCallWaiter() {
    const CallWaiterProvider provider = g_provider.load();
    return provider ? provider() : DefaultWaiter();
}

void SetCallWaiterProvider(CallWaiterProvider provider) {
    g_provider.store(provider);
}

}  // namespace platform::com
