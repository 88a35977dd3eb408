// How a thread waits for the reply to a call it sent to the other process
// while serving the callbacks that arrive for it meanwhile (the pump).
//
// A client's connection posts each call that arrives from the server to the
// waiter of the thread that is waiting for a reply on it, so that callbacks
// run on the thread that made the call. The default waiter keeps a queue of
// its own per thread; a program that has its own per-thread queue installs
// a provider of waiters over it.
#pragma once

#include <functional>
#include <memory>

namespace platform::com {

class CallWaiter {
  public:
    virtual ~CallWaiter() = default;
    // Queues `item` to run on the waiting thread. Thread-safe.
    virtual void Post(std::function<void()> item) = 0;
    // Makes a wait look at `done` again. Thread-safe.
    virtual void Wake() = 0;
    // On the owning thread: runs posted items until `done` gives true.
    // `done` is looked at after every Post or Wake.
    virtual void WaitUntil(const std::function<bool()>& done) = 0;
};

using CallWaiterProvider = std::shared_ptr<CallWaiter> (*)();

// The calling thread's waiter, from the installed provider (the default
// keeps one queue per thread).
std::shared_ptr<CallWaiter> CurrentCallWaiter();
// Installs `provider` (null: the default) for every later call.
void SetCallWaiterProvider(CallWaiterProvider provider);

}  // namespace platform::com
