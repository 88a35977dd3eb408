/*
 * Carries out one translation request from the command line and prints the outcome.
 * RunTranslateRequest opens the input, connects to the server and makes a single call, during
 * which the server calls back: ClientSource hands out pieces of the input and ClientSink receives
 * the translations. Both share a Transcript, which pairs replies with pieces by order alone, so
 * replies must arrive in the order the pieces were sent. Success or failure is judged after the
 * connection has closed, from what the input, the call and the transcript have recorded.
 */
#include "comserver/program/client.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <ostream>

#include "comserver/common/settings/registry.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/threads/call_thread.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/callback_interfaces.h"
#include "comserver/program/text_pieces.h"
#include "comserver/program/translation_engine.h"
#include "platform/com/call_waiter.h"
#include "platform/com/runtime_folder.h"
#include "platform/com/socket_client.h"
#include "platform/utf8.h"

namespace comserver {

using platform::Failed;
using platform::com::ComPtr;
using platform::com::DispParams;
using platform::com::Variant;

namespace {

constexpr uint32_t kServerStartMs = 10000;
// Limits the repeats after RPC_E_DISCONNECTED; any other outcome ends the attempts at once.
constexpr int kConnectAttempts = 5;

// Waits for the server on the thread's ThreadInbox, running the callbacks
// posted to it meanwhile.
class InboxCallWaiter : public platform::com::CallWaiter {
  public:
    // Binds to the inbox of the constructing thread, so the waiter must be made on the thread that
    // will wait.
    InboxCallWaiter() : m_inbox(ThreadInbox::Current()) {}
    void Post(std::function<void()> item) override { m_inbox->Post(std::move(item)); }
    void Wake() override { m_inbox->Wake(); }
    void WaitUntil(const std::function<bool()>& done) override {
        for (;;) {
            // The ticket is taken before the pending work and the test, so an item or wake that
            // arrives between them and the wait still counts as new. Taken later, it could be
            // slept through.
            const uint64_t ticket = m_inbox->Ticket();
            // Run before the test: the server may need an answer from one of these callbacks
            // before it can finish the call waited for.
            m_inbox->RunPending();
            if (done()) return;
            m_inbox->WaitForWork(ticket, kInfinite);
        }
    }

  private:
    std::shared_ptr<ThreadInbox> m_inbox;
};

std::shared_ptr<platform::com::CallWaiter> InboxWaiter() {
    // One waiter per thread, because each is tied to the inbox of the thread that made it.
    thread_local std::shared_ptr<platform::com::CallWaiter> waiter =
        std::make_shared<InboxCallWaiter>();
    return waiter;
}

std::u16string Option(std::u16string_view name, const std::string& value) {
    return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + NarrowToWideAcp(value) +
           u"</t:Option>";
}

std::string HResultText(platform::HRESULT hr) {
    // Room enough for the prefix, eight digits and the NUL, 11 characters. The cast makes a
    // negative HRESULT print as its bit pattern: -1 gives 0xFFFFFFFF.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// The text to translate, from the command line, a file or standard input,
// as UTF-16 in blocks. Bytes that are not UTF-8 become U+FFFD, NUL a blank;
// a byte-order mark at the start is dropped.
class TextInput {
  public:
    TextInput() = default;
    ~TextInput() {
        // Leaves out -1, for no file, and 0, which is standard input and was not opened here.
        if (m_fd > 0) ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // False with *error when the file cannot be opened.
    bool Open(const TranslateRequest& request, std::string* error) {
        switch (request.input) {
            case TranslateRequest::Input::kText:
                // m_fd stays -1 here, and that is how Read knows the text is in memory.
                m_text = request.text;
                return true;
            case TranslateRequest::Input::kStandardInput:
                m_name = "standard input";
                m_fd = 0;
                return true;
            case TranslateRequest::Input::kFile:
                m_name = request.file;
                m_fd = ::open(request.file.c_str(), O_RDONLY | O_CLOEXEC);
                if (m_fd < 0) {
                    *error = "cannot open " + request.file + ": " + std::strerror(errno);
                    return false;
                }
                return true;
        }
        return false;
    }

    // The next block; false at the end of the input, or when reading fails
    // (Error() then says why).
    bool Read(std::u16string* block) {
        if (m_done) return false;
        std::string bytes;
        if (m_fd < 0) {
            m_done = true;
            // Text from the command line is handed over whole, as one block.
            bytes = std::move(m_text);
        } else {
            // Starts with the bytes the last call held back, so a character split between two
            // reads is put together again.
            bytes = std::move(m_carry);
            m_carry.clear();
            for (;;) {
                const size_t held = bytes.size();
                bytes.resize(held + kReadBlock);
                const ssize_t got = ::read(m_fd, bytes.data() + held, kReadBlock);
                if (got < 0 && errno == EINTR) {
                    // A signal broke in before any byte was read: take back the added room and
                    // read again.
                    bytes.resize(held);
                    continue;
                }
                if (got < 0) {
                    m_error = "cannot read " + m_name + ": " + std::strerror(errno);
                    return false;
                }
                bytes.resize(held + static_cast<size_t>(got));
                if (got == 0) {
                    // The end: an unfinished sequence is converted as it is.
                    m_done = true;
                    break;
                }
                // With nothing whole yet, as when a read gives a single lead byte, the loop goes
                // on and appends the next read to the bytes it has.
                const size_t whole = WholeUtf8Prefix(bytes);
                if (whole > 0) {
                    m_carry = bytes.substr(whole);
                    bytes.resize(whole);
                    break;
                }
            }
            if (bytes.empty()) return false;
        }
        // A NUL inside a piece would cut it short, because the server reads a piece up to its
        // first NUL.
        std::replace(bytes.begin(), bytes.end(), '\0', ' ');
        *block = platform::Utf8ToUtf16(bytes);
        // Tested on the first block alone, so the same character further on is kept as text.
        if (m_first && !block->empty() && block->front() == u'\uFEFF') block->erase(0, 1);
        m_first = false;
        return true;
    }

    const std::string& Error() const { return m_error; }

  private:
    static constexpr size_t kReadBlock = 64 * 1024;

    // The length of `bytes` without an unfinished UTF-8 sequence at its end.
    static size_t WholeUtf8Prefix(const std::string& bytes) {
        // Steps back to the last byte that starts a character and checks whether all of that
        // character is there. For 61 E2 82 the start is at 1 and needs three bytes, 1 + 3 > 3, so
        // the prefix is 1; with AC added, 1 + 3 = 4 fits and the prefix is 4.
        size_t lead = bytes.size();
        for (int back = 0; back < 4 && lead > 0; ++back) {
            --lead;
            const auto byte = static_cast<unsigned char>(bytes[lead]);
            if ((byte & 0xC0) != 0x80) {
                const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return lead + length > bytes.size() ? lead : bytes.size();
            }
        }
        // Nothing but continuation bytes in the last four: waiting for more would not complete
        // them, so they are passed on.
        return bytes.size();
    }

    int m_fd = -1;
    std::string m_name;
    std::string m_text;
    // At most three bytes, the longest unfinished UTF-8 sequence.
    std::string m_carry;
    std::string m_error;
    bool m_done = false;
    bool m_first = true;
};

// What the source has sent and the sink has yet to print: the blanks that
// follow each piece sent, in order, which go out after its translation.
class Transcript {
  public:
    Transcript(std::ostream& out, std::ostream& err, bool xml)
        : m_out(out), m_err(err), m_xml(xml) {}

    // Blanks with no text before them: after the last piece sent, or at
    // once when every translation is out.
    void Blanks(const std::u16string& blanks) {
        // An entry here means that a piece still waits for its translation. Printing the blanks at
        // once would put them ahead of that text.
        if (!m_after.empty()) {
            m_after.back() += blanks;
        } else if (!m_xml) {
            Print(WideToNarrowAcp(blanks));
        }
    }
    void PieceSent(std::u16string after) {
        m_after.push_back(std::move(after));
        ++m_sent;
    }
    // One reply; false when the output cannot be written.
    bool Reply(const std::u16string& reply) {
        std::u16string after;
        if (!m_after.empty()) {
            // The oldest entry belongs to this reply, since replies come in the order of the
            // pieces.
            after = std::move(m_after.front());
            m_after.pop_front();
        }
        ++m_written;
        const std::u16string errors = XmlGetElement(reply, u"Errors");
        if (!errors.empty()) {
            // An error in one reply does not stop the run; it makes the exit status 1 at the end.
            m_failed = true;
            m_err << "verbatrix: " << WideToNarrowAcp(XmlUnescape(errors)) << "\n";
        }
        if (m_xml) {
            // The reply is printed as it came. The blanks taken above are not printed in this
            // mode.
            Print(WideToNarrowAcp(reply));
        } else {
            Print(WideToNarrowAcp(XmlUnescape(XmlGetElement(reply, u"Translation")) + after));
        }
        // Flushed per reply, so that each translation shows at once and a failed write is noticed
        // now. ClientSink turns the false into E_FAIL, which aborts the translation.
        m_out.flush();
        return m_out.good();
    }
    void SetFinished(int32_t ok) { m_finished = ok; }

    // Ends the output with a line end.
    void End() {
        // A NUL in m_last means nothing was printed, and then no line end is added either.
        if (!m_xml && m_last != '\n' && m_last != '\0') Print("\n");
        m_out.flush();
    }

    int32_t Finished() const { return m_finished; }
    size_t Sent() const { return m_sent; }
    size_t Written() const { return m_written; }
    bool Failed() const { return m_failed; }

  private:
    void Print(const std::string& text) {
        // Keeps m_last as it is, and back() must not be called on an empty string.
        if (text.empty()) return;
        m_out << text;
        m_last = text.back();
    }

    std::ostream& m_out;
    std::ostream& m_err;
    const bool m_xml;
    std::deque<std::u16string> m_after;
    size_t m_sent = 0;
    size_t m_written = 0;
    // Stays -1 until the sink is told the end, so a run that broke off does not count as finished.
    int32_t m_finished = -1;
    bool m_failed = false;
    char m_last = '\0';
};

// Hands the server the input's pieces one by one.
class ClientSource : public TranslationSourceObject {
  public:
    ClientSource(TextInput& input, Transcript& transcript)
        : m_input(input), m_transcript(transcript) {}

    HRESULT ReadText(Bstr* text) override {
        TextPieces::Piece piece;
        for (;;) {
            if (m_pieces.Next(&piece)) {
                // A piece of blanks alone is not sent, because the server takes an empty text as
                // the end of the input.
                if (piece.text.empty()) {
                    m_transcript.Blanks(piece.after);
                    continue;
                }
                // Recorded before the text leaves, so the entry is there when the reply comes.
                m_transcript.PieceSent(std::move(piece.after));
                *text = Bstr(piece.text);
                return platform::S_OK;
            }
            if (m_ended) {
                *text = Bstr(u"");  // no more
                return platform::S_OK;
            }
            std::u16string block;
            // A failed read looks like the end of the input to the server; RunTranslateRequest
            // tells the two apart by input.Error().
            if (m_input.Read(&block)) {
                m_pieces.Add(block);
            } else {
                // Finishing may release text held back so far, so the loop asks for pieces once
                // more before m_ended is looked at.
                m_pieces.Finish();
                m_ended = true;
            }
        }
    }

  private:
    TextInput& m_input;
    Transcript& m_transcript;
    TextPieces m_pieces;
    bool m_ended = false;
};

// Prints each translation as it comes.
class ClientSink : public TranslationSinkObject {
  public:
    explicit ClientSink(Transcript& transcript) : m_transcript(transcript) {}

    HRESULT WriteText(const Bstr& text) override {
        return m_transcript.Reply(text.ToWide()) ? platform::S_OK : platform::E_FAIL;
    }
    HRESULT Finished(int32_t ok) override {
        m_transcript.SetFinished(ok);
        return platform::S_OK;
    }
    HRESULT GetText(Bstr*) override { return platform::E_NOTIMPL; }

  private:
    Transcript& m_transcript;
};

}  // namespace

void UseThreadInboxForCalls() {
    // From here on a thread waiting for the server also runs the callbacks posted to it, so the
    // source and sink are called on the waiting thread.
    platform::com::SetCallWaiterProvider(&InboxWaiter);
}

std::string ServerProgramPath(const std::string& ownPath) {
    Registry key(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\" +
                                         platform::com::IidToString(CLSID_TranslationEngine) +
                                         "\\LocalServer32");
    std::string path = key.GetString("", "");
    // A quoted path loses its quotes. The size test keeps a lone quote from being taken for both
    // ends.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path = path.substr(1, path.size() - 2);
    }
    return path.empty() ? ownPath : path;
}

platform::HRESULT ConnectTranslationEngine(const std::string& program,
                                           std::shared_ptr<platform::com::Connection>* connection,
                                           ComPtr<platform::com::IDispatch>* engine,
                                           std::string* why) {
    platform::HRESULT hr = platform::S_OK;
    // A server that is ending closes the connections it has not served yet:
    // connect again (to it or its successor).
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        hr = platform::com::ConnectOrStartServer(platform::com::RuntimeFolderPath(), program,
                                                 {"-Embedding"}, kServerStartMs, connection, why);
        if (Failed(hr)) {
            // Lets the caller tell the failures apart: no connection means the server was not
            // reached, while a connection with a failed HRESULT means no engine was made, and the
            // caller still has to close it.
            connection->reset();
            return hr;
        }
        hr = (*connection)
                 ->CreateInstance(CLSID_TranslationEngine, ITQSTranslationEngine::kIid, engine);
        // After the last attempt the loop ends with this HRESULT, which is reported below.
        if (hr != platform::RPC_E_DISCONNECTED) break;
        (*connection)->WaitClosed();
    }
    if (Failed(hr) && why)
        *why = "the server did not make a TranslationEngine (" + HResultText(hr) + ")";
    return hr;
}

int RunTranslateRequest(const TranslateRequest& request, const std::string& ownPath,
                        std::ostream& out, std::ostream& err) {
    TextInput input;
    std::string why;
    // Done before connecting, so a file that cannot be opened does not start a server.
    if (!input.Open(request, &why)) {
        err << "verbatrix: " << why << "\n";
        return 1;
    }
    std::shared_ptr<platform::com::Connection> connection;
    ComPtr<platform::com::IDispatch> engine;
    platform::HRESULT hr =
        ConnectTranslationEngine(ServerProgramPath(ownPath), &connection, &engine, &why);
    if (!connection) {
        err << "verbatrix: cannot reach the server: " << why << "\n";
        return 1;
    }
    Transcript transcript(out, err, request.xml);
    platform::com::ExcepInfo excepInfo;  // the server's reason for a refusal
    {
        // Source and sink live in this inner block, so the references held here are gone before
        // the connection closes.
        ComPtr<ClientSource> source(new ClientSource(input, transcript));
        ComPtr<ClientSink> sink(new ClientSink(transcript));
        if (!Failed(hr)) {
            DispParams params;
            params.args = {Variant::Text(Bstr(Option(u"SourceLanguage", request.source) +
                                              Option(u"TranslationLanguage", request.target))),
                           Variant::Dispatch(source.Get()), Variant::Dispatch(sink.Get())};
            Variant result;
            // Returns when the translation is over; the calls to the source and the sink arrive
            // while it waits.
            hr = engine->Invoke(2, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                                &result, &excepInfo);
        }
        // Released while the connection is still open.
        engine.Reset();
    }
    connection->Close();
    // The callbacks use input and transcript, which live on this stack, so both are read only
    // after the connection is down.
    connection->WaitClosed();
    const std::string pair = request.source + "-" + request.target;
    // The order matters. A read error comes first because the server saw it as a normal end and
    // may have reported success; a failed call comes next, as it explains a missing Finished(1).
    if (!input.Error().empty()) {
        err << "verbatrix: " << input.Error() << "\n";
    } else if (Failed(hr)) {
        err << "verbatrix: the server failed the translation (" << HResultText(hr) << ")\n";
    } else if (transcript.Finished() != 1 && transcript.Sent() == 0) {
        // No piece was ever asked for, so the failure came before the loop: the engine was not set
        // up.
        err << "verbatrix: the engine could not be set up for the language pair " << pair;
        const std::u16string reason = excepInfo.description.ToWide();
        if (!reason.empty()) err << ": " << WideToNarrowAcp(reason);
        err << "\n";
    } else if (transcript.Finished() != 1) {
        // Counts replies against pieces: if the third of three pieces sent fails, this says 2 of
        // 3.
        err << "verbatrix: the translation stopped after " << transcript.Written() << " of "
            << transcript.Sent() << " pieces\n";
    } else {
        transcript.End();
        return transcript.Failed() ? 1 : 0;
    }
    // Output printed before the failure still gets its line end.
    transcript.End();
    return 1;
}

}  // namespace comserver
