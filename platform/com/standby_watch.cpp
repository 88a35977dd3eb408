/*
 * Keeps one detached thread waiting in epoll for the registered sockets. Add creates the epoll
 * instance and the thread on first use and registers the socket under an id; Arm and Disarm only
 * change that registration's event mask through Control. Run maps a reported id back to its
 * handler under m_mutex, then calls the handler unlocked.
 */
#include "platform/com/standby_watch.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform::com {

StandbyWatch& StandbyWatch::Shared() {
    static StandbyWatch* standby = new StandbyWatch();
    return *standby;
}

// Called by Add with m_mutex held. A failure is remembered in m_failed, so later calls return
// false without trying again.
bool StandbyWatch::Start() {
    if (m_epoll >= 0) return true;
    if (m_failed) return false;
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    try {
        if (m_epoll >= 0) std::thread([this] { Run(); }).detach();
    } catch (...) {
        ::close(m_epoll);
        m_epoll = -1;
    }
    m_failed = m_epoll < 0;
    return !m_failed;
}

uint64_t StandbyWatch::Add(int socket, std::function<void()> stirred) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Start()) return 0;
    // Ids start at 1, leaving 0 for failure, and are not reused, so a late event for a removed
    // socket finds no entry in Run.
    const uint64_t id = ++m_nextId;
    // One-shot even while disarmed: the end of the stream is reported
    // whatever the mask, and once is enough.
    epoll_event event{};
    event.events = EPOLLONESHOT;
    event.data.u64 = id;
    // Run may receive an event at once, but its lookup waits for m_mutex and so finds the entry
    // added below.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, socket, &event) != 0) return 0;
    m_registered.emplace(id, Registration{socket, std::move(stirred)});
    return id;
}

void StandbyWatch::Remove(uint64_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_registered.find(id);
    if (it == m_registered.end()) return;
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, it->second.socket, nullptr);
    m_registered.erase(it);
}

bool StandbyWatch::Arm(uint64_t id) {
    // Modifying the mask makes epoll check readiness again, so input that is already waiting is
    // reported too.
    return Control(id, EPOLLIN | EPOLLRDHUP | EPOLLONESHOT);
}

void StandbyWatch::Disarm(uint64_t id) {
    Control(id, EPOLLONESHOT);
}

bool StandbyWatch::Control(uint64_t id, uint32_t events) {
    int socket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_registered.find(id);
        if (it == m_registered.end()) return false;
        socket = it->second.socket;
    }
    // The registration's owner arms and removes it, never at once: the
    // socket stays registered through this call.
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    return ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, socket, &event) == 0;
}

void StandbyWatch::Run() {
    constexpr int kEvents = 16;
    epoll_event events[kEvents];
    for (;;) {
        const int ready = ::epoll_wait(m_epoll, events, kEvents, -1);
        if (ready < 0 && errno != EINTR) return;
        for (int i = 0; i < ready; ++i) {
            std::function<void()> stirred;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                auto it = m_registered.find(events[i].data.u64);
                // Copied so that it can run after the unlock: a handler that calls Arm or Remove
                // would otherwise deadlock on m_mutex.
                if (it != m_registered.end()) stirred = it->second.stirred;
            }
            if (stirred) stirred();
        }
    }
}

}  // namespace platform::com
