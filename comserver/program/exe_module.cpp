/*
 * Runs the socket server whose callback makes translation engines, and ends it through Stop when
 * the object count falls to 0, when a client gets no object in time, or when a termination signal
 * comes. These routes run on different threads and meet at m_server, which is read and changed
 * under m_mutex and is null outside a serving run. Termination signals must be blocked before
 * Serve starts its threads.
 */
#include "comserver/program/exe_module.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace comserver {

using platform::CLASS_E_CLASSNOTAVAILABLE;
using platform::Failed;
using platform::com::ComPtr;
using platform::com::IUnknown;

namespace {

sigset_t TerminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

void BlockTerminationSignals() {
    const sigset_t set = TerminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void CExeModule::Lock() {
    ++m_count;
    // The flag changes under the mutex so that the idle thread in Serve cannot miss the wake-up
    // between testing it and going to sleep.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hadObject = true;
    m_changed.notify_all();
}

int32_t CExeModule::Unlock() {
    // Uses the decrement's own result: of two releases taking 2 to 1 to 0, just the second sees 0
    // and stops the server.
    const int32_t left = --m_count;
    if (left == 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_server) m_server->Stop();
    }
    return left;
}

HRESULT CExeModule::CreateInstance(const Iid& classId, const Iid& iid, ComPtr<IUnknown>* out) {
    if (!(classId == CLSID_TranslationEngine)) return CLASS_E_CLASSNOTAVAILABLE;
    void* raw = nullptr;
    const HRESULT hr = CreateTranslationEngine(m_holder, *this, iid, &raw);
    if (!Failed(hr)) *out = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(raw));
    return hr;
}

int CExeModule::Serve(const std::string& folder, bool forClient) {
    platform::com::SocketServer server(
        folder, [this](const Iid& classId, const Iid& iid, ComPtr<IUnknown>* out) {
            return CreateInstance(classId, iid, out);
        });
    std::string error;
    if (server.Start(&error) != platform::com::SocketServer::StartStatus::kOk) {
        std::fprintf(stderr, "verbatrix: %s\n", error.c_str());
        return 1;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_server = &server;
    }
    bool served = false;
    std::atomic<bool> ending{false};
    std::thread signals([&] { WatchTerminationSignals(ending); });
    std::thread idle;
    if (forClient) {
        idle = std::thread([&] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // wait_for returns the predicate's last value, so false means the full wait passed
            // with neither an object nor the end of serving.
            const bool gotObject =
                m_changed.wait_for(lock, std::chrono::milliseconds(kClientWaitMs),
                                   [&] { return m_hadObject || served; });
            if (!gotObject) server.Stop();
        });
    }
    server.Serve();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        served = true;
        m_changed.notify_all();
    }
    if (idle.joinable()) idle.join();
    ending = true;
    signals.join();
    // Clients already connected are served to their end; new ones find a
    // new server.
    server.WaitForConnectionsToEnd();
    // Cleared under the mutex before the local server is destroyed, so a later Unlock finds null
    // instead of a dangling pointer.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_server = nullptr;
    return 0;
}

void CExeModule::WatchTerminationSignals(const std::atomic<bool>& ending) {
    const sigset_t set = TerminationSignals();
    // A wait of 100 ms at most, so that the join in Serve is not held up for long once `ending` is
    // set.
    const timespec slice{0, 100 * 1000 * 1000};
    while (!ending.load()) {
        const int signal = ::sigtimedwait(&set, nullptr, &slice);
        if (signal <= 0) continue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_server) m_server->Stop();
        }
        // The socket and lock file are gone: end as the signal asks.
        ::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        // Unblocks this one signal in this thread, where raise delivers it; still blocked, it
        // would stay pending and the process would go on.
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(signal);
    }
}

}  // namespace comserver
