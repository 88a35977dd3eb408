#include "comserver/program/exe_module.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace comserver {

using platform::CLASS_E_CLASSNOTAVAILABLE;
using platform::Failed;
using platform::com::ComPtr;
using platform::com::IUnknown;

void CExeModule::Lock() {
    ++m_count;
}

int32_t CExeModule::Unlock() {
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
    std::thread idle;
    if (forClient) {
        idle = std::thread([&] {
            std::unique_lock<std::mutex> lock(m_mutex);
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
    // Clients already connected are served to their end; new ones find a
    // new server.
    server.WaitForConnectionsToEnd();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_server = nullptr;
    return 0;
}

}  // namespace comserver
