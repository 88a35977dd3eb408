// The server's module: the count of live objects, the class factory's
// work, and the serving loop that ends when the count returns to 0.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "comserver/program/translation_engine.h"
#include "platform/com/socket_server.h"

namespace comserver {

// Blocks SIGTERM and SIGINT in the calling thread and the threads it
// starts from then on; call first thing in a serving process.
void BlockTerminationSignals();

class CExeModule : public ObjectCount {
  public:
    explicit CExeModule(EngineHolder& holder) : m_holder(holder) {}

    void Lock() override;
    // At 0 the server stops accepting and removes its socket, so Serve
    // returns.
    int32_t Unlock() override;

    // Makes a TranslationEngine for a client.
    HRESULT CreateInstance(const Iid& classId, const Iid& iid,
                           platform::com::ComPtr<platform::com::IUnknown>* out);

    // Serves on the socket of `folder` until the object count returns to
    // 0 (a server that never had an object serves on), then serves the
    // connections already open to their end. Returns the exit
    // code: 0, or 1 when the folder is refused or a server already runs
    // there (a message goes to standard error). A server started for a
    // client (`forClient`) that gets no object within kClientWaitMs stops
    // too: its client found another server. SIGTERM and SIGINT (blocked
    // by BlockTerminationSignals before any thread started) stop the server,
    // removing its socket and lock file, and then end the process as the
    // signal would.
    int Serve(const std::string& folder, bool forClient);

    static constexpr int kClientWaitMs = 30000;

  private:
    void WatchTerminationSignals(const std::atomic<bool>& ending);

    EngineHolder& m_holder;
    std::atomic<int32_t> m_count{0};
    bool m_hadObject = false;  // under m_mutex
    std::condition_variable m_changed;
    std::mutex m_mutex;
    platform::com::SocketServer* m_server = nullptr;
};

}  // namespace comserver
