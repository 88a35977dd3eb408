// The verbatrix server over its socket beside the engine in this process.
//
// - SocketTranslateTextOverEngineLock: one English sentence by
//   TranslateText on a client's TranslationEngine object (frames over the
//   socket, the thread that reads the request serving it, its call thread
//   run in place, in-memory source and sink) beside the same request in
//   this process: an EngineLock on an EngineHolder over the same library
//   and EngineLock::TranslateText. Goal: ratio <= 1.3.
// - SocketTranslateTextOverEngineObject: the same socket call beside the
//   TranslationEngine object's TranslateText called in this process (the
//   object's own work without the transport). A report, no goal.
// - EngineObjectOverEngineLock: that TranslationEngine object's
//   TranslateText in this process beside EngineLock::TranslateText: what
//   the object adds to the engine's work (arguments, options, call thread,
//   in-memory source and sink, engine turn). A report, no goal.
// - SocketTranslateText20OverEngineLock: the same with a text of twenty
//   sentences. Goal: ratio <= 1.1.
// - SocketRoundTripOverUnixEcho: a call the server refuses at once (the
//   transport's round trip alone) beside a plain request and reply of the
//   same size over a Unix socket to an echoing process. Goal: ratio <= 2.
// - SocketOneClientOverEightClients: eight translations by one client, one
//   after the other, beside eight clients translating one each at the same
//   time (each its own connection and object). The engine serves one
//   request at a time, so the ratio is the throughput of eight clients over
//   that of one. Goal: ratio >= 0.9. Each side also runs alone
//   (SocketOneClientEightTimes, SocketEightClientsOnce), for measuring the
//   server under one of them.
// - ColdStartOverLibraryLoad: the first translation of a server started
//   for it (program start, library load, engine start-up, pair set-up,
//   until the server has ended) beside a new EngineHolder in this process
//   and its first translation (library load, engine start-up, pair
//   set-up). A report, no goal.
// - CommandStdinOverEngineLockParagraphs: a 1 MB English text (the
//   pipeline benchmarks' sentences, four to a paragraph, repeated) piped
//   through `verbatrix translate --pair en-es` (a process of its own, its
//   output read and dropped; the server is already running) beside the
//   same paragraphs translated one by one under one EngineLock in this
//   process. Goal: ratio <= 1.3.
//
// The servers run the build's own program beside the engine library, with a
// runtime folder and settings hives of their own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/unix_echo.h"
#include "bench/verbatrix_server.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/program/client.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/translation_engine.h"
#include "platform/engine_api/exports.h"
#include "platform/fd_io.h"

namespace {

using platform::com::Bstr;
using platform::com::ComPtr;
using platform::com::DispParams;
using platform::com::IDispatch;
using platform::com::Variant;

const std::string kEngineDir = std::string(VANTREL_BENCH_DATA_DIR) + "/";
const std::string kProgram = kEngineDir + "verbatrix";
const std::u16string kOptions =
    u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
    u"<t:Option Name=\"TranslationLanguage\">es</t:Option>";
const std::u16string kSentence = u"The house is big.";
const std::u16string kReply = u"<Translation>La casa es grande.</Translation>\n";
constexpr int kClients = 8;

using bench::Check;

// The sentence or text translated by `engine`'s TranslateText, called
// late-bound as a client calls it.
std::u16string InvokeTranslateText(IDispatch* engine, const std::u16string& text) {
    DispParams params;
    params.args = {Variant::Text(Bstr(kOptions)), Variant::Text(Bstr(text))};
    Variant result;
    Check(engine->Invoke(3, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                         &result, nullptr) == platform::S_OK,
          "TranslateText failed");
    return result.Text().ToWide();
}

// One connection and one TranslationEngine object of the server, which is
// started when none answers.
class Client {
  public:
    Client() {
        bench::VerbatrixRuntimeFolder();  // the environment the server inherits
        Check(comserver::ConnectTranslationEngine(kProgram, &m_connection, &m_engine) ==
                  platform::S_OK,
              "no TranslationEngine");
    }
    ~Client() {
        m_engine.Reset();
        m_connection->Close();
        m_connection->WaitClosed();
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    std::u16string TranslateText(const std::u16string& text) {
        return InvokeTranslateText(m_engine.Get(), text);
    }

    // A call the server refuses at once (no such member): the transport's
    // round trip and the server's worker, without the engine.
    void RoundTrip() {
        DispParams params;
        Variant result;
        Check(m_engine->Invoke(9999, platform::com::kIidNull, platform::com::DISPATCH_METHOD,
                               params, &result, nullptr) != platform::S_OK,
              "an unknown member answered");
    }

  private:
    std::shared_ptr<platform::com::Connection> m_connection;
    ComPtr<IDispatch> m_engine;
};

// The server's TranslationEngine object, made in this process.
class LocalEngineObject : public comserver::ObjectCount {
  public:
    explicit LocalEngineObject(comserver::EngineHolder& holder) {
        void* object = nullptr;
        Check(comserver::CreateTranslationEngine(holder, *this, platform::com::IID_IDispatch,
                                                 &object) == platform::S_OK,
              "no TranslationEngine object");
        m_engine = ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(object));
    }

    void Lock() override {}
    int32_t Unlock() override { return 0; }

    std::u16string TranslateText(const std::u16string& text) {
        return InvokeTranslateText(m_engine.Get(), text);
    }

  private:
    ComPtr<IDispatch> m_engine;
};

comserver::TranslationOptions Options() {
    comserver::TranslationOptions options;
    options.Parse(kOptions);
    return options;
}

std::unique_ptr<comserver::EngineHolder> NewHolder() {
    return std::make_unique<comserver::EngineHolder>(kEngineDir + MTApi2::kEngineLibraryFileName,
                                                     kEngineDir);
}

// A request in this process as the server makes it.
std::u16string TranslateInProcess(comserver::EngineHolder& holder,
                                  const comserver::TranslationOptions& options,
                                  const std::u16string& text) {
    comserver::EngineLock lock(holder, options);
    return lock.TranslateText(text);
}

std::u16string Repeated(const std::u16string& sentence, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += (i ? u" " : u"") + sentence;
    return text;
}

// Client threads that each translate the sentence once per round. Each
// thread is woken by a signal of its own and the last to finish wakes the
// round's caller, so that the clients meet no lock of this process on
// their way to the server and back: what a round costs beyond the
// translations is the server's.
class ClientThreads {
  public:
    explicit ClientThreads(int count) : m_clients(count) {
        for (Slot& slot : m_clients) m_threads.emplace_back([this, &slot] { Serve(slot); });
        for (int i = 0; i < count; ++i) m_roundDone.acquire();  // each client connected
    }
    ~ClientThreads() {
        m_stop = true;
        for (Slot& slot : m_clients) slot.go.release();
        for (std::thread& thread : m_threads) thread.join();
    }
    ClientThreads(const ClientThreads&) = delete;
    ClientThreads& operator=(const ClientThreads&) = delete;

    void Round() {
        m_busy.store(static_cast<int>(m_clients.size()));
        for (Slot& slot : m_clients) slot.go.release();
        m_roundDone.acquire();
    }

  private:
    struct Slot {
        std::binary_semaphore go{0};
    };

    void Serve(Slot& slot) {
        Client client;
        m_roundDone.release();
        for (;;) {
            slot.go.acquire();
            if (m_stop) return;
            Check(client.TranslateText(kSentence) == kReply, "not the sentence's translation");
            if (m_busy.fetch_sub(1) == 1) m_roundDone.release();
        }
    }

    std::vector<Slot> m_clients;
    std::vector<std::thread> m_threads;
    std::counting_semaphore<> m_roundDone{0};
    std::atomic<int> m_busy{0};
    std::atomic<bool> m_stop{false};
};

struct SocketSides {
    std::unique_ptr<comserver::EngineHolder> holder = NewHolder();
    comserver::TranslationOptions options = Options();
    LocalEngineObject object{*holder};
    Client client;
    bench::UnixEcho echo;
    std::u16string text20 = Repeated(kSentence, 20);

    SocketSides() {
        Check(client.TranslateText(kSentence) == kReply, "not the sentence's translation");
        Check(TranslateInProcess(*holder, options, kSentence) == kReply,
              "not the sentence's translation");
        Check(object.TranslateText(kSentence) == kReply, "not the sentence's translation");
        Check(client.TranslateText(text20) == TranslateInProcess(*holder, options, text20),
              "the text's translations differ");
    }
    void Socket(size_t) { benchmark::DoNotOptimize(client.TranslateText(kSentence)); }
    void InProcess(size_t) {
        benchmark::DoNotOptimize(TranslateInProcess(*holder, options, kSentence));
    }
    void Object(size_t) { benchmark::DoNotOptimize(object.TranslateText(kSentence)); }
    void Socket20(size_t) { benchmark::DoNotOptimize(client.TranslateText(text20)); }
    void InProcess20(size_t) {
        benchmark::DoNotOptimize(TranslateInProcess(*holder, options, text20));
    }
    void RoundTrip(size_t) { client.RoundTrip(); }
    // About the size of the refused call's request frame.
    void Echo(size_t) { echo.RoundTrip(96); }
};

struct ClientCountSides {
    Client one;
    ClientThreads eight{kClients};

    ClientCountSides() {
        Check(one.TranslateText(kSentence) == kReply, "not the sentence's translation");
    }
    void OneClient(size_t) {
        for (int i = 0; i < kClients; ++i) benchmark::DoNotOptimize(one.TranslateText(kSentence));
    }
    void EightClients(size_t) { eight.Round(); }
};

struct ColdStartSides {
    comserver::TranslationOptions options = Options();

    void ColdStart(size_t) {
        bench::WaitForNoServer();
        Client client;
        Check(client.TranslateText(kSentence) == kReply, "not the sentence's translation");
    }
    void LibraryLoad(size_t) {
        std::unique_ptr<comserver::EngineHolder> holder = NewHolder();
        Check(TranslateInProcess(*holder, options, kSentence) == kReply,
              "not the sentence's translation");
    }
};

// About 1 MB of English paragraphs of four sentences each.
std::string EnglishMegabyte() {
    std::vector<std::string> sentences;
    std::ifstream in(std::string(VANTREL_BENCH_TEXT_DIR) + "/english_sentences.txt");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) sentences.push_back(line);
    }
    std::string text;
    for (size_t i = 0; text.size() < (1u << 20); ++i) {
        text += sentences[i % sentences.size()];
        text += i % 4 == 3 ? "\n\n" : " ";
    }
    return text;
}

// Runs `verbatrix translate --pair en-es` on `input`; its output is read
// and dropped.
void RunCommand(const std::string& input) {
    int in[2];
    int out[2];
    Check(::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0, "no pipes");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::execl(kProgram.c_str(), kProgram.c_str(), "translate", "--pair", "en-es", nullptr);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    std::thread writer([&] {
        platform::WriteAll(in[1], input.data(), input.size());
        ::close(in[1]);
    });
    platform::ReadBlocks(out[0], [](const char*, size_t) { return true; });
    writer.join();
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the command failed");
}

struct CommandSides {
    std::unique_ptr<comserver::EngineHolder> holder = NewHolder();
    comserver::TranslationOptions options = Options();
    Client keeper;  // keeps the server running between the commands
    std::string text = EnglishMegabyte();
    std::vector<std::u16string> paragraphs;

    CommandSides() {
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find("\n\n", at), text.size());
            paragraphs.push_back(comserver::NarrowToWideAcp(text.substr(at, end - at)));
            at = end + 2;
        }
    }
    void Command(size_t) { RunCommand(text); }
    void InProcess(size_t) {
        comserver::EngineLock lock(*holder, options);
        for (const std::u16string& paragraph : paragraphs) {
            benchmark::DoNotOptimize(lock.TranslateText(paragraph));
        }
    }
};

const bool kRegistered = [] {
    bench::RegisterSide<SocketSides>("SocketTranslateText", &SocketSides::Socket);
    bench::RegisterSide<SocketSides>("EngineLockTranslateText", &SocketSides::InProcess);
    bench::RegisterSide<SocketSides>("EngineObjectTranslateText", &SocketSides::Object);
    bench::RegisterSide<SocketSides>("SocketRoundTrip", &SocketSides::RoundTrip);
    bench::RegisterPair<SocketSides>("SocketTranslateTextOverEngineLock", 20, &SocketSides::Socket,
                                     &SocketSides::InProcess);
    bench::RegisterPair<SocketSides>("SocketTranslateTextOverEngineObject", 20,
                                     &SocketSides::Socket, &SocketSides::Object);
    bench::RegisterPair<SocketSides>("EngineObjectOverEngineLock", 20, &SocketSides::Object,
                                     &SocketSides::InProcess);
    bench::RegisterPair<SocketSides>("SocketTranslateText20OverEngineLock", 5,
                                     &SocketSides::Socket20, &SocketSides::InProcess20);
    bench::RegisterPair<SocketSides>("SocketRoundTripOverUnixEcho", 50, &SocketSides::RoundTrip,
                                     &SocketSides::Echo);
    bench::RegisterSide<ClientCountSides>("SocketOneClientEightTimes",
                                          &ClientCountSides::OneClient);
    bench::RegisterSide<ClientCountSides>("SocketEightClientsOnce",
                                          &ClientCountSides::EightClients);
    bench::RegisterPair<ClientCountSides>("SocketOneClientOverEightClients", 5,
                                          &ClientCountSides::OneClient,
                                          &ClientCountSides::EightClients);
    bench::RegisterSide<ColdStartSides>("ColdStart", &ColdStartSides::ColdStart)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterSide<ColdStartSides>("LibraryLoadAndPairSetUp", &ColdStartSides::LibraryLoad)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterPair<ColdStartSides>("ColdStartOverLibraryLoad", 1, &ColdStartSides::ColdStart,
                                        &ColdStartSides::LibraryLoad)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterPair<CommandSides>("CommandStdinOverEngineLockParagraphs", 1,
                                      &CommandSides::Command, &CommandSides::InProcess)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
