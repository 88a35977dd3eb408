// One thread of the process that watches, on behalf of their own threads,
// the sockets whose watcher is busy for a while (serving a request it read):
// the socket is armed before that work and disarmed after it, which wakes
// no thread; only input that arrives while it is armed wakes the standby
// thread, which calls the socket's handler once and leaves the socket
// disarmed until it is armed again.
//
// All members are thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace platform::com {

class StandbyWatch {
  public:
    // The process's standby (its thread starts with the first Add); never
    // destroyed.
    static StandbyWatch& Shared();

    // Registers `socket` disarmed, with `stirred`, which runs on the standby
    // thread and must not block. 0 when the standby cannot run (no epoll
    // instance or no thread): the caller watches without it.
    uint64_t Add(int socket, std::function<void()> stirred);
    // Forgets the registration `id` (from Add, 0 is ignored) before its
    // socket is closed; a handler already running may still finish.
    void Remove(uint64_t id);

    // Makes the next input on `id`'s socket (or input already waiting, or
    // its end) run the handler once. False when it cannot be armed.
    bool Arm(uint64_t id);
    // Undoes Arm when the handler has not run.
    void Disarm(uint64_t id);

  private:
    StandbyWatch() = default;
    bool Start();
    void Run();
    bool Control(uint64_t id, uint32_t events);

    std::mutex m_mutex;
    int m_epoll = -1;
    bool m_failed = false;
    uint64_t m_nextId = 0;
    struct Registration {
        int socket;
        std::function<void()> stirred;
    };
    std::unordered_map<uint64_t, Registration> m_registered;
};

}  // namespace platform::com
