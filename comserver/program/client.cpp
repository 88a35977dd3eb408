#include "comserver/program/client.h"

#include <ostream>

#include "comserver/common/settings/registry.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/threads/call_thread.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/translation_engine.h"
#include "platform/com/call_waiter.h"
#include "platform/com/runtime_folder.h"
#include "platform/com/socket_client.h"

namespace comserver {

using platform::Failed;
using platform::com::ComPtr;
using platform::com::DispParams;
using platform::com::Variant;

namespace {

constexpr uint32_t kServerStartMs = 10000;
constexpr int kConnectAttempts = 5;

// Waits for the server on the thread's ThreadInbox, running the callbacks
// posted to it meanwhile.
class InboxCallWaiter : public platform::com::CallWaiter {
  public:
    InboxCallWaiter() : m_inbox(ThreadInbox::Current()) {}
    void Post(std::function<void()> item) override { m_inbox->Post(std::move(item)); }
    void Wake() override { m_inbox->Wake(); }
    void WaitUntil(const std::function<bool()>& done) override {
        for (;;) {
            const uint64_t ticket = m_inbox->Ticket();
            m_inbox->RunPending();
            if (done()) return;
            m_inbox->WaitForWork(ticket, kInfinite);
        }
    }

  private:
    std::shared_ptr<ThreadInbox> m_inbox;
};

std::shared_ptr<platform::com::CallWaiter> InboxWaiter() {
    thread_local std::shared_ptr<platform::com::CallWaiter> waiter =
        std::make_shared<InboxCallWaiter>();
    return waiter;
}

std::u16string Option(std::u16string_view name, const std::string& value) {
    return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + NarrowToWideAcp(value) +
           u"</t:Option>";
}

std::string HResultText(platform::HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

}  // namespace

void UseThreadInboxForCalls() {
    platform::com::SetCallWaiterProvider(&InboxWaiter);
}

std::string ServerProgramPath(const std::string& ownPath) {
    Registry key(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\" +
                                         platform::com::IidToString(CLSID_TranslationEngine) +
                                         "\\LocalServer32");
    std::string path = key.GetString("", "");
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path = path.substr(1, path.size() - 2);
    }
    return path.empty() ? ownPath : path;
}

platform::HRESULT ConnectTranslationEngine(const std::string& program,
                                           std::shared_ptr<platform::com::Connection>* connection,
                                           ComPtr<platform::com::IDispatch>* engine) {
    platform::HRESULT hr = platform::S_OK;
    // A server that is ending closes the connections it has not served yet:
    // connect again (to it or its successor).
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        hr = platform::com::ConnectOrStartServer(platform::com::RuntimeFolderPath(), program,
                                                 {"-Embedding"}, kServerStartMs, connection);
        if (Failed(hr)) {
            connection->reset();
            return hr;
        }
        hr = (*connection)
                 ->CreateInstance(CLSID_TranslationEngine, ITQSTranslationEngine::kIid, engine);
        if (hr != platform::RPC_E_DISCONNECTED) return hr;
        (*connection)->WaitClosed();
    }
    return hr;
}

int RunTranslateRequest(const TranslateRequest& request, const std::string& ownPath,
                        std::ostream& out, std::ostream& err) {
    std::shared_ptr<platform::com::Connection> connection;
    ComPtr<platform::com::IDispatch> engine;
    platform::HRESULT hr =
        ConnectTranslationEngine(ServerProgramPath(ownPath), &connection, &engine);
    if (!connection) {
        err << "verbatrix: cannot reach the server (" << HResultText(hr) << ")\n";
        return 1;
    }
    Variant result;
    {
        if (!Failed(hr)) {
            DispParams params;
            params.args = {Variant::Text(Bstr(Option(u"SourceLanguage", request.source) +
                                              Option(u"TranslationLanguage", request.target))),
                           Variant::Text(Bstr(NarrowToWideAcp(request.text)))};
            hr = engine->Invoke(3, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                                &result, nullptr);
        }
        engine.Reset();
    }
    connection->Close();
    connection->WaitClosed();
    if (Failed(hr)) {
        err << "verbatrix: the translation failed (" << HResultText(hr) << ")\n";
        return 1;
    }
    const std::u16string reply = result.Text().ToWide();
    if (request.xml) {
        out << WideToNarrowAcp(reply);
        return 0;
    }
    if (reply.empty() && !request.text.empty()) {
        // The server answers nothing when it could not set the engine up.
        err << "verbatrix: no translation came back (the engine could not be set up)\n";
        return 1;
    }
    const std::u16string errors = XmlGetElement(reply, u"Errors");
    if (!errors.empty()) {
        err << WideToNarrowAcp(errors) << "\n";
        return 1;
    }
    out << WideToNarrowAcp(XmlUnescape(XmlGetElement(reply, u"Translation"))) << "\n";
    return 0;
}

}  // namespace comserver
