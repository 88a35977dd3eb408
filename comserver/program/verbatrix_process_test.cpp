// The verbatrix program as its own process, over a scratch installation
// that holds a copy of the program beside the fake engine library, and a
// scratch runtime folder and settings hives.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "comserver/common/options/translation_options.h"
#include "comserver/common/records/correspondence.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"
#include "comserver/program/callback_interfaces.h"
#include "comserver/program/client.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/testing/dictionary_fixture.h"
#include "comserver/program/testing/fake_engine_fixture.h"
#include "comserver/program/testing/test_callbacks.h"
#include "comserver/program/translation_engine.h"
#include "platform/com/frame.h"
#include "platform/com/socket_client.h"
#include "platform/engine_api/exports.h"
#include "platform/fd_io.h"

namespace comserver {
namespace {

using platform::com::ComPtr;
using platform::com::DispParams;
using platform::com::Variant;
using testing::FakeEnginePath;
using testing::ScratchFolder;

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    long maxRssKb = 0;  // the peak memory of the process
};

// Runs `program` with `args`, `input` on its standard input, and waits
// for it.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input = "") {
    int inPipe[2];
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
        ::pipe2(errPipe, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(inPipe[0], 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    RunResult result;
    std::thread writer([&] {
        platform::WriteAll(inPipe[1], input.data(), input.size());
        ::close(inPipe[1]);
    });
    std::thread errReader([&] { platform::ReadAll(errPipe[0], &result.err); });
    platform::ReadAll(outPipe[0], &result.out);
    errReader.join();
    writer.join();
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.maxRssKb = usage.ru_maxrss;
    return result;
}

// Whether `pid` is a live process of `program` (not a zombie, not another
// program that got the number since).
bool IsRunning(pid_t pid, const std::string& program) {
    char target[4096];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 && std::string(target, static_cast<size_t>(n)) == program;
}

// Notes the process id of every server of a runtime folder from its lock
// file while it lives, so that a test waits for its own servers alone.
class ServerWatch {
  public:
    explicit ServerWatch(std::string lockFile)
        : m_lockFile(std::move(lockFile)), m_thread([this] { Watch(); }) {}
    ~ServerWatch() {
        m_stop = true;
        m_thread.join();
    }

    std::set<pid_t> Seen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

  private:
    void Watch() {
        while (!m_stop) {
            std::string text;
            const int fd = ::open(m_lockFile.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                platform::ReadAll(fd, &text);
                ::close(fd);
            }
            if (!text.empty() && text.back() == '\n') {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_seen.insert(static_cast<pid_t>(std::atoi(text.c_str())));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const std::string m_lockFile;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::set<pid_t> m_seen;
    std::thread m_thread;
};

class VerbatrixProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_program = m_install.Path() + "verbatrix";
        std::filesystem::copy_file(VANTREL_VERBATRIX_PATH, m_program);
        std::filesystem::copy_file(FakeEnginePath(),
                                   m_install.Path() + "libVantrelEngineWrapper.so");
        m_runtime = m_state.Path() + "run";
        ::setenv("VERBATRIX_RUNTIME_DIR", m_runtime.c_str(), 1);
        ::setenv("VERBATRIX_MACHINE_HIVE", (m_state.Path() + "machine").c_str(), 1);
        ::setenv("VERBATRIX_USER_HIVE", (m_state.Path() + "user").c_str(), 1);
        m_watch = std::make_unique<ServerWatch>(m_runtime + "/engine.lock");
    }
    void TearDown() override {
        // A server that outlived its test (a failure) is ended here.
        for (pid_t pid : m_watch->Seen()) {
            if (IsRunning(pid, m_program) || IsRunning(pid, VANTREL_VERBATRIX_PATH)) {
                ::kill(pid, SIGKILL);
            }
        }
        m_watch.reset();
        ::unsetenv("VERBATRIX_RUNTIME_DIR");
        ::unsetenv("VERBATRIX_MACHINE_HIVE");
        ::unsetenv("VERBATRIX_USER_HIVE");
    }

    RunResult Translate(const std::string& text) {
        return RunProgram(m_program, {"translate", "--pair", "en-es", text});
    }
    std::string SocketPath() const { return m_runtime + "/engine.sock"; }
    // Calls member `id` of ITQSTranslationEngine on a new object of the
    // server of `program` (reached as the command's client reaches it, past
    // a server that is ending) with text arguments; the text result.
    std::u16string CallEngine(const std::string& program, int id,
                              const std::vector<std::u16string>& arguments) {
        std::shared_ptr<platform::com::Connection> connection;
        ComPtr<IDispatch> engine;
        std::string why;
        EXPECT_EQ(ConnectTranslationEngine(program, &connection, &engine, &why), platform::S_OK)
            << why;
        if (!connection) return u"(no server)";
        if (!engine) {
            connection->Close();
            connection->WaitClosed();
            return u"(no object)";
        }
        Variant result;
        {
            DispParams params;
            for (const std::u16string& argument : arguments) {
                params.args.push_back(Variant::Text(Bstr(argument)));
            }
            EXPECT_EQ(engine->Invoke(id, platform::com::kIidNull, platform::com::DISPATCH_METHOD,
                                     params, &result, nullptr),
                      platform::S_OK);
            engine.Reset();
        }
        connection->Close();
        connection->WaitClosed();
        return result.Text().ToWide();
    }
    // Waits for every server this test's runtime folder had to end (of
    // `program`, the test's copy by default). Bounded at 40 s: a sanitized
    // server's exit checks can be slow on a loaded machine, and a server
    // started for a client that then reached its predecessor waits out its
    // idle time (30 s) before it ends.
    bool ServerEnds(const std::string& program = "") {
        const std::string& which = program.empty() ? m_program : program;
        for (int i = 0; i < 4000; ++i) {
            bool running = false;
            for (pid_t pid : m_watch->Seen()) running = running || IsRunning(pid, which);
            if (!running) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // One sentence of a direction and the translation its grammar asks for.
    struct SampleSentence {
        const char* pair;
        const char* source;
        const char* target;
    };
    // Translates each sentence through the build's own program over the
    // sample installation, expects its translation, then the server's end.
    void ExpectSampleTranslations(std::initializer_list<SampleSentence> sentences) {
        const std::string program = VANTREL_VERBATRIX_PATH;
        for (const SampleSentence& s : sentences) {
            const RunResult result =
                RunProgram(program, {"translate", "--pair", s.pair, s.source});
            EXPECT_EQ(result.exitCode, 0) << s.pair << ": " << result.err;
            EXPECT_EQ(result.out, std::string(s.target) + "\n") << s.pair;
        }
        EXPECT_TRUE(ServerEnds(program)) << "the server ends with its last object";
    }
    // The server now serving the runtime folder, by its lock file; 0 when none.
    pid_t ServingServer() {
        std::string text;
        const int fd = ::open((m_runtime + "/engine.lock").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 0;
        platform::ReadAll(fd, &text);
        ::close(fd);
        return static_cast<pid_t>(std::atoi(text.c_str()));
    }
    int RawConnect() {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath().c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    ScratchFolder m_install;
    ScratchFolder m_state;
    std::string m_program;
    std::string m_runtime;
    std::unique_ptr<ServerWatch> m_watch;
};

TEST_F(VerbatrixProcessTest, TranslateStartsTheServerWhichEndsWithTheLastObject) {
    const RunResult result = Translate("The house is big.");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "ES:The house is big.\n");
    EXPECT_TRUE(ServerEnds());
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
    EXPECT_FALSE(std::filesystem::exists(m_runtime + "/engine.lock"));
    struct stat info;
    ASSERT_EQ(::stat(m_runtime.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const RunResult xml = RunProgram(m_program, {"translate", "--pair", "en-es", "--xml", "a<b"});
    EXPECT_EQ(xml.out, "<Translation>ES:a&lt;b</Translation>\n");
    EXPECT_EQ(RunProgram(m_program, {"translate", "--pair", "english", "x"}).exitCode, 2);
}

TEST_F(VerbatrixProcessTest, EightClientsAtOnce) {
    std::vector<RunResult> results(8);
    std::vector<std::thread> clients;
    for (size_t i = 0; i < results.size(); ++i) {
        clients.emplace_back([&, i] { results[i] = Translate("Client " + std::to_string(i)); });
    }
    for (auto& c : clients) c.join();
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].exitCode, 0) << results[i].err;
        EXPECT_EQ(results[i].out, "ES:Client " + std::to_string(i) + "\n");
    }
    EXPECT_TRUE(ServerEnds());
}

TEST_F(VerbatrixProcessTest, OneServerPerFolderAndHostileFramesEndOnlyTheirConnection) {
    const pid_t server = ::fork();
    if (server == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::execl(m_program.c_str(), m_program.c_str(), nullptr);
        ::_exit(127);
    }
    for (int i = 0; i < 1000 && !std::filesystem::exists(SocketPath()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const RunResult second = RunProgram(m_program, {});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("already runs"), std::string::npos) << second.err;

    // A hand-started server without objects serves on; hostile peers are
    // answered with an Error frame and closed.
    const std::vector<std::vector<uint8_t>> hostile = {
        {0x00, 0x00, 0x00, 0x02, 5, 0, 0, 0, 0},                        // over the limit
        {9, 0, 0, 0, 0x55, 0, 0, 0, 0, 1, 2, 3, 4},                     // unknown kind
        {14, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0},  // text past its end
    };
    for (const auto& bytes : hostile) {
        const int fd = RawConnect();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(platform::WriteAll(fd, bytes.data(), bytes.size()));
        std::string answer;
        platform::ReadAll(fd, &answer);
        platform::com::Frame frame;
        std::string what;
        EXPECT_EQ(platform::com::DecodeFrame(
                      std::span(reinterpret_cast<const uint8_t*>(answer.data()), answer.size()),
                      &frame, &what),
                  platform::com::FrameStatus::kOk)
            << what;
        EXPECT_EQ(frame.kind, platform::com::FrameKind::kError);
        ::close(fd);
    }
    // A truncated frame: the peer goes away mid-frame.
    {
        const int fd = RawConnect();
        const uint8_t half[] = {40, 0, 0, 0, 5};
        platform::WriteAll(fd, half, sizeof half);
        ::close(fd);
    }
    EXPECT_TRUE(IsRunning(server, m_program)) << "a hostile peer ended the server";

    // A client killed in the middle of a translation frees the engine for
    // the next one; the last object's release ends the server.
    const pid_t doomed = ::fork();
    if (doomed == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(m_program.c_str(), m_program.c_str(), "translate", "--pair", "en-es",
                "SLOW: never finished", nullptr);
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(doomed, SIGKILL);
    ::waitpid(doomed, nullptr, 0);
    const RunResult next = Translate("Next.");
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, "ES:Next.\n");
    int status = 0;
    for (int i = 0; i < 1000 && ::waitpid(server, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(VerbatrixProcessTest, AnEngineThatCannotBeSetUpFailsTheCommandInEveryMode) {
    std::filesystem::copy_file(FakeEnginePath("fake_null"),
                               m_install.Path() + "libVantrelEngineWrapper.so",
                               std::filesystem::copy_options::overwrite_existing);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"translate", "--pair", "en-es", "x"},
          std::vector<std::string>{"translate", "--pair", "en-es", "--xml", "x"}}) {
        const RunResult result = RunProgram(m_program, args);
        EXPECT_EQ(result.exitCode, 1) << args[3];
        EXPECT_NE(result.err.find("could not be set up for the language pair en-es"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_TRUE(ServerEnds());
}

// A socket folder the program refuses: the server and the client both say
// why, naming the folder.
TEST_F(VerbatrixProcessTest, ABadSocketFolderIsRefusedWithItsReason) {
    const std::string open = m_state.Path() + "open";
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    const std::string link = m_state.Path() + "link";
    ASSERT_EQ(::symlink(m_state.Path().c_str(), link.c_str()), 0);
    const std::string deep = m_state.Path() + std::string(120, 'd');
    const std::pair<std::string, std::string> cases[] = {
        {open, "the socket folder " + open + " is open to group or others (mode 0755)"},
        {link, "the socket folder " + link + " is a symbolic link"},
        {deep, "the runtime folder path is too long for a socket"},
    };
    for (const auto& [folder, why] : cases) {
        ::setenv("VERBATRIX_RUNTIME_DIR", folder.c_str(), 1);
        const RunResult server = RunProgram(m_program, {});
        EXPECT_EQ(server.exitCode, 1) << folder;
        EXPECT_NE(server.err.find(why), std::string::npos) << server.err;
        const RunResult client = Translate("x");
        EXPECT_EQ(client.exitCode, 1) << folder;
        EXPECT_TRUE(client.out.empty()) << client.out;
        EXPECT_NE(client.err.find(why), std::string::npos) << client.err;
    }
    ::setenv("VERBATRIX_RUNTIME_DIR", m_runtime.c_str(), 1);
}

TEST_F(VerbatrixProcessTest, HelpVersionAndWrongArguments) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;  // in standard output
        const char* err;  // in standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: verbatrix translate", ""},
        {{"-h"}, 0, "VERBATRIX_RUNTIME_DIR", ""},
        {{"help"}, 0, "--file PATH", ""},
        {{"translate", "--help"}, 0, "usage: verbatrix translate", ""},
        {{"--version"}, 0, "verbatrix ", ""},
        {{"--bogus"}, 2, "", "unknown command or switch \"--bogus\""},
        {{"/RegServer", "/s"}, 2, "", "usage: verbatrix translate"},
        {{"translate", "hello", "--pair"}, 2, "", "--pair needs a value"},
        {{"translate", "hello"}, 2, "", "--pair is missing"},
        {{"translate", "--pair", "en-es", "--file", m_state.Path() + "missing.txt"},
         1,
         "",
         "cannot open"},
    };
    for (const Case& c : cases) {
        const RunResult result = RunProgram(m_program, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << result.err;
        EXPECT_NE(result.out.find(c.out), std::string::npos) << c.args[0] << ": " << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << c.args[0] << ": " << result.err;
    }
    EXPECT_TRUE(m_watch->Seen().empty()) << "no server was started";
}

// The fake engine's translation of a piece is "ES:" and the piece: the
// output without those marks is the input, and their number the pieces.
std::pair<std::string, size_t> WithoutMarks(std::string out) {
    size_t pieces = 0;
    for (size_t at = out.find("ES:"); at != std::string::npos; at = out.find("ES:", at)) {
        out.erase(at, 3);
        ++pieces;
    }
    return {out, pieces};
}

// A text of `sentences` sentences, `perParagraph` to a paragraph (0: one
// paragraph), with words outside the basic plane.
std::string Sentences(int sentences, int perParagraph) {
    std::string text;
    for (int i = 0; i < sentences; ++i) {
        text += "Sentence " + std::to_string(i) + " of the text says \xF0\x9F\x98\x80 so.";
        text += perParagraph > 0 && i % perParagraph == perParagraph - 1 ? "\n\n" : " ";
    }
    text.back() = '\n';
    return text;
}

TEST_F(VerbatrixProcessTest, WholeTextsComeBackWholeFromEveryInput) {
    const std::string hundred = Sentences(100, 0);
    std::string paragraph;
    while (paragraph.size() < 20000) paragraph += "a long sentence without end goes on ";
    paragraph = paragraph.substr(0, 20000) + "\n";
    const std::string book = Sentences(300, 4) + "\n\n" + paragraph;
    m_state.WriteFile("book.txt", book);
    struct Case {
        std::vector<std::string> args;
        std::string input;  // standard input
        std::string text;   // what comes back
        size_t leastPieces;
    };
    const Case cases[] = {
        {{hundred}, "", hundred, 3},
        {{}, paragraph, paragraph, 17},
        {{"-"}, book, book, 90},
        {{"--file", m_state.Path() + "book.txt"}, "", book, 90},
        // Bytes that are not UTF-8 come back as U+FFFD; the words after them stay.
        {{}, "The \xFF\xFE dog \xE2\x82 eats.\n", "The \uFFFD\uFFFD dog \uFFFD eats.\n", 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"translate", "--pair", "en-es"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult result = RunProgram(m_program, args, c.input);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto [text, pieces] = WithoutMarks(result.out);
        EXPECT_EQ(text, c.text) << args.back();
        EXPECT_GE(pieces, c.leastPieces) << args.back();
    }
    EXPECT_TRUE(ServerEnds());
}

TEST_F(VerbatrixProcessTest, StandardInputIsTranslatedAsItComesInBoundedMemory) {
    // The first paragraph's translation is out before the input ends.
    int inPipe[2];
    int outPipe[2];
    ASSERT_EQ(::pipe2(inPipe, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(outPipe, O_CLOEXEC), 0);
    const pid_t client = ::fork();
    if (client == 0) {
        ::dup2(inPipe[0], 0);
        ::dup2(outPipe[1], 1);
        ::execl(m_program.c_str(), m_program.c_str(), "translate", "--pair", "en-es", nullptr);
        ::_exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    const std::string first = "The first paragraph.\n\n";
    ASSERT_TRUE(platform::WriteAll(inPipe[1], first.data(), first.size()));
    std::string out;
    pollfd reader{outPipe[0], POLLIN, 0};
    while (out.find("\n\n") == std::string::npos && ::poll(&reader, 1, 20000) == 1) {
        char bytes[256];
        const ssize_t got = ::read(outPipe[0], bytes, sizeof bytes);
        if (got <= 0) break;
        out.append(bytes, static_cast<size_t>(got));
    }
    EXPECT_EQ(out, "ES:The first paragraph.\n\n");
    const std::string second = "The second.";
    platform::WriteAll(inPipe[1], second.data(), second.size());
    ::close(inPipe[1]);
    platform::ReadAll(outPipe[0], &out);
    ::close(outPipe[0]);
    int status = 0;
    ::waitpid(client, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(out, "ES:The first paragraph.\n\nES:The second.\n");

    // Twenty times the input takes no more memory (the sanitizer keeps no freed
    // memory aside here, so the peak follows what is held).
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    ::setenv("ASAN_OPTIONS", (asan + ":quarantine_size_mb=0").c_str(), 1);
    const std::string small = Sentences(3000, 25);
    std::string large;
    for (int i = 0; i < 20; ++i) large += small;
    const RunResult smallRun = RunProgram(m_program, {"translate", "--pair", "en-es"}, small);
    const RunResult largeRun = RunProgram(m_program, {"translate", "--pair", "en-es"}, large);
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    EXPECT_EQ(largeRun.exitCode, 0) << largeRun.err;
    EXPECT_EQ(WithoutMarks(largeRun.out).first, large);
    EXPECT_LT(largeRun.maxRssKb, smallRun.maxRssKb + 2048)
        << "input of " << large.size() << " bytes";
}

// The server's resident memory in KiB.
long ResidentKb(pid_t pid) {
    std::string status;
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/status").c_str(), O_RDONLY);
    if (fd < 0) return -1;
    platform::ReadAll(fd, &status);
    ::close(fd);
    const size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

TEST_F(VerbatrixProcessTest, FrameHeadersCommitNoMemoryAndSignalsEndTheServerCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t server = ::fork();
        if (server == 0) {
            ::execl(m_program.c_str(), m_program.c_str(), nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 1000 && ServingServer() != server; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(ServingServer(), server);
        // A hand-started server ends by itself once its first clients have
        // come and gone: an object held across the signal keeps it serving.
        std::shared_ptr<platform::com::Connection> keeper;
        ComPtr<IDispatch> kept;
        ASSERT_EQ(ConnectTranslationEngine(m_program, &keeper, &kept), platform::S_OK);
        if (signal == SIGTERM) {
            // Twenty peers announce frames of almost 16 MiB and send no more.
            const long before = ResidentKb(server);
            std::vector<int> peers;
            for (int i = 0; i < 20; ++i) {
                const int fd = RawConnect();
                ASSERT_GE(fd, 0);
                const uint8_t header[] = {0xF0, 0xFF, 0xFF, 0x00, 5, 1, 0, 0, 0};
                ASSERT_TRUE(platform::WriteAll(fd, header, sizeof header));
                peers.push_back(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            EXPECT_LT(ResidentKb(server) - before, 40 * 1024);
            const RunResult beside = Translate("Beside them.");
            EXPECT_EQ(beside.out, "ES:Beside them.\n") << beside.err;
            for (int fd : peers) ::close(fd);
        }
        ASSERT_EQ(::kill(server, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(server, &status, 0), server);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(std::filesystem::exists(SocketPath())) << signal;
        EXPECT_FALSE(std::filesystem::exists(m_runtime + "/engine.lock")) << signal;
        kept.Reset();
        keeper->Close();
        keeper->WaitClosed();
    }
}

// The English-Spanish options with the user dictionary "demo" and `more`.
std::u16string DemoOptions(const std::u16string& more = u"") {
    return u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
           u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
           u"<t:Option Name=\"UDs_0\">demo</t:Option>" +
           more;
}

// The client's request for the alternatives of the word at `target` in
// `translation`, which translates the word at `source` of `text`.
std::u16string AlternativesRequest(const std::u16string& text, WordSpan source,
                                   const std::u16string& translation, WordSpan target) {
    AlternativesInfo info;
    info.sourceText = text;
    info.translation = translation;
    info.correspondence.sharedEntries.resize(1);
    info.correspondence.sourceWords = {source};
    info.correspondence.targetWords = {target};
    return info.ToXml();
}

TEST_F(VerbatrixProcessTest, PatchPhrasesAndAlternateWordsReachTheClient) {
    testing::AddUserDictionary(m_install, "demo", u"New York\tNueva York\n");
    EXPECT_EQ(CallEngine(m_program, 3, {DemoOptions(), u"I live in New York."}),
              u"<Translation>ES:I live in Nueva York.</Translation>\n");
    // The fake engine offers no translations of its own: the current word.
    EXPECT_EQ(CallEngine(m_program, 4,
                         {DemoOptions(), AlternativesRequest(u"The house", {4, 5, 0, 0}, u"La casa",
                                                             {3, 4, 0, 0})}),
              u"<A>casa</A>\n");
    // A request whose word lies outside its text: the empty reply.
    EXPECT_EQ(CallEngine(m_program, 4,
                         {DemoOptions(), AlternativesRequest(u"The house", {40, 5, 0, 0},
                                                             u"La casa", {3, 4, 0, 0})}),
              u"");
    EXPECT_TRUE(ServerEnds());
}

// The build's own program over the sample installation and the engine
// library beside it: the English-Spanish sentences, by TranslateText (the
// command line) and by Translate with this process's source and sink.
TEST_F(VerbatrixProcessTest, TheSampleInstallationTranslatesEnglishIntoSpanish) {
    const std::string program = VANTREL_VERBATRIX_PATH;
    const std::pair<const char*, const char*> sentences[] = {
        {"The house is big.", "La casa es grande."},
        {"I buy the red house.", "Compro la casa roja."},
        {"Is the house red?",
         "\xC2\xBF"
         "Es la casa roja?"},
        {"The women did not eat.", "Las mujeres no comieron."},
        {"She looks after the small cars.", "Ella cuida los coches peque\xC3\xB1os."},
        // The surface parser's sentences: a quoted one keeps its capital and
        // its last word before the period, and each of two is a sentence.
        {"\"The dog is big.\"", "\"El perro es grande.\""},
        {"She wrote \"The dog is big\".", "Ella escribi\xC3\xB3 \"El perro es grande\"."},
        {"The dog eats. The cats run.", "El perro come. Los gatos corren."},
    };
    std::vector<std::u16string> pieces;
    std::vector<std::u16string> expected;
    for (const auto& [english, spanish] : sentences) {
        const RunResult result = RunProgram(program, {"translate", "--pair", "en-es", english});
        EXPECT_EQ(result.exitCode, 0) << english << ": " << result.err;
        EXPECT_EQ(result.out, std::string(spanish) + "\n") << english;
        pieces.push_back(NarrowToWideAcp(english));
        expected.push_back(u"<Translation>" + NarrowToWideAcp(spanish) + u"</Translation>\n");
    }

    // A pair the installation lacks: the server says which it has.
    const RunResult missing = RunProgram(program, {"translate", "--pair", "de-fr", "Hallo."});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("the language pair de-fr is not installed (installed: "),
              std::string::npos)
        << missing.err;
    EXPECT_NE(missing.err.find("en-es"), std::string::npos) << missing.err;

    RegisterCallbackProxies();
    std::shared_ptr<platform::com::Connection> connection;
    ASSERT_EQ(
        platform::com::ConnectOrStartServer(m_runtime, program, {"-Embedding"}, 10000, &connection),
        platform::S_OK);
    {
        ComPtr<IDispatch> engine;
        ASSERT_EQ(connection->CreateInstance(CLSID_TranslationEngine, ITQSTranslationEngine::kIid,
                                             &engine),
                  platform::S_OK);
        ComPtr<testing::PieceSource> source(new testing::PieceSource(pieces));
        ComPtr<testing::CollectingSink> sink(new testing::CollectingSink());
        DispParams params;
        params.args = {Variant::Text(Bstr(u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
                                          u"<t:Option Name=\"TranslationLanguage\">es</t:Option>")),
                       Variant::Dispatch(source.Get()), Variant::Dispatch(sink.Get())};
        Variant result;
        ASSERT_EQ(engine->Invoke(2, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                                 &result, nullptr),
                  platform::S_OK);
        EXPECT_EQ(sink->pieces, expected);
        EXPECT_EQ(sink->finished, (std::vector<int32_t>{1}));
    }
    connection->Close();
    connection->WaitClosed();
    EXPECT_TRUE(ServerEnds(program)) << "the server ends with its last object";
}

// Sixty-four clients of the sample installation translating at once for
// thirty seconds, each over a connection of its own: every reply is the
// translation this process's own engine gives the same text.
TEST_F(VerbatrixProcessTest, SixtyFourClientsForThirtySecondsGetTheirOwnTranslations) {
    const std::string program = VANTREL_VERBATRIX_PATH;
    const std::string engineDir = std::filesystem::path(program).parent_path().string() + "/";
    const std::u16string options = u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
                                   u"<t:Option Name=\"TranslationLanguage\">es</t:Option>";
    const std::vector<std::u16string> texts = {
        u"The house is big.", u"Is the house red?", u"I buy the red house.",
        u"The houses are big. The house is red.", u"Are the houses red? I buy the house."};
    std::vector<std::u16string> expected;
    {
        EngineHolder holder(engineDir + MTApi2::kEngineLibraryFileName, engineDir);
        TranslationOptions parsed;
        parsed.Parse(options);
        EngineLock lock(holder, parsed);
        for (const std::u16string& text : texts) expected.push_back(lock.TranslateText(text));
    }

    constexpr int kClients = 64;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::atomic<int> failed{0}, wrong{0}, replies{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            std::shared_ptr<platform::com::Connection> connection;
            ComPtr<IDispatch> engine;
            if (ConnectTranslationEngine(program, &connection, &engine) != platform::S_OK) {
                ++failed;
                if (connection) connection->Close();
                return;
            }
            for (size_t i = c; std::chrono::steady_clock::now() < end; ++i) {
                const size_t which = i % texts.size();
                DispParams params;
                params.args = {Variant::Text(Bstr(options)), Variant::Text(Bstr(texts[which]))};
                Variant result;
                if (engine->Invoke(3, platform::com::kIidNull, platform::com::DISPATCH_METHOD,
                                   params, &result, nullptr) != platform::S_OK) {
                    ++failed;
                    break;
                }
                ++replies;
                if (result.Text().ToWide() != expected[which]) ++wrong;
            }
            engine.Reset();
            connection->Close();
            connection->WaitClosed();
        });
    }
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GE(replies.load(), kClients);
    EXPECT_TRUE(ServerEnds(program)) << "the server ends with its last object";
}

// The build's own program over the sample installation: a sentence of each
// direction into English, its verb conjugated for the tense and subject.
TEST_F(VerbatrixProcessTest, TheSampleInstallationTranslatesIntoEnglish) {
    ExpectSampleTranslations({
        {"es-en", "Los perros comieron.", "The dogs ate."},
        {"de-en", "Die T\xC3\xBCr ist nicht rot.", "The door is not red."},
        {"fr-en", "L'enfant ne mange pas.", "The child doesn't eat."},
        {"it-en", "Compro la casa rossa.", "I buy the red house."},
        {"pt-en", "O livro do homem \xC3\xA9 velho.", "The book of the man is old."},
    });
}

// A document through the client keeps its lines: a heading stays on its
// line above the sentence under it, list items on theirs, CR LF, tabs and
// blank lines where they were; a sentence wrapped over lines is translated
// whole, also where a line breaks before a name, and keeps its line ends
// between words; runs of marks keep their spacing.
TEST_F(VerbatrixProcessTest, ADocumentComesBackLineForLine) {
    ExpectSampleTranslations({
        {"en-es",
         "THE HOUSE\nThe house is big.\r\nIs the house red?\r\n\r\n- I buy the red house.\n"
         "- The dog eats.\nThe women did not\neat.",
         "LA CASA\nLa casa es grande.\r\n\xC2\xBF"
         "Es la casa roja?\r\n\r\n- Compro la casa roja.\n- El perro come.\n"
         "Las mujeres no\ncomieron."},
        {"en-es",
         "The red house\nThe dog eats.\n\t- I buy the red house.\n\t- The women did not eat.\n\n"
         "We saw the big dog with\r\nJohn in the city.",
         "La casa roja\nEl perro come.\n\t- Compro la casa roja.\n\t- Las mujeres no comieron.\n\n"
         "Vimos al perro grande con\r\nJohn en la ciudad."},
        {"de-en", "Die T\xC3\xBCr\nDie T\xC3\xBCr ist nicht rot.", "The door\nThe door is not red."},
        {"es-en", "\xC2\xA1\xC2\xA1Los perros comieron!!\nLos perros grandes comieron con\nJuan.",
         "The dogs ate!!\nThe big dogs ate with\nJuan."},
    });
}

// The build's own program over the sample installation: a sentence of each
// direction out of English, its verb conjugated and its articles agreeing.
TEST_F(VerbatrixProcessTest, TheSampleInstallationTranslatesOutOfEnglish) {
    ExpectSampleTranslations({
        {"en-de", "I buy the red car.", "Ich kaufe den roten Wagen."},
        {"en-pt", "The friends look after the dog.", "Os amigos cuidam do c\xC3\xA3o."},
        {"en-fr", "We did not go to the house.",
         "Nous ne sommes pas all\xC3\xA9s \xC3\xA0 la maison."},
        {"en-it", "The friends look after the old dog.",
         "Gli amici si prendono cura del vecchio cane."},
    });
}

// The sample installation's user dictionary "demo": its patch phrase, the
// alignment of a sentence, and the alternatives of a word.
TEST_F(VerbatrixProcessTest, TheSampleUserDictionaryServesPhrasesAlignmentAndAlternates) {
    const std::string program = VANTREL_VERBATRIX_PATH;
    const std::u16string phrase = CallEngine(program, 3, {DemoOptions(), u"New York is big."});
    EXPECT_NE(phrase.find(u"Nueva York"), std::u16string::npos) << WideToNarrowAcp(phrase);

    // "house" (4, 5) is linked to "casa" (3, 4).
    const std::u16string aligned = CallEngine(
        program, 3,
        {DemoOptions(u"<t:Option Name=\"CorrespondingWord\">1</t:Option>"), u"The house is big."});
    EXPECT_TRUE(aligned.starts_with(u"<Translation>La casa es grande.</Translation>\n"))
        << WideToNarrowAcp(aligned);
    Correspondence record;
    record.FromXml(aligned);
    int32_t houseEntry = -1;
    for (const WordSpan& word : record.sourceWords) {
        if (word.start == 4 && word.length == 5) houseEntry = word.entry;
    }
    bool linked = false;
    for (const WordSpan& word : record.targetWords) {
        linked = linked || (word.entry == houseEntry && word.start == 3 && word.length == 4);
    }
    EXPECT_TRUE(linked) << WideToNarrowAcp(aligned);

    const std::u16string alternates =
        CallEngine(program, 4,
                   {DemoOptions(), AlternativesRequest(u"The house is big.", {4, 5, 0, 0},
                                                       u"La casa es grande.", {3, 4, 0, 0})});
    EXPECT_TRUE(alternates.starts_with(u"<A>casa</A>\n")) << WideToNarrowAcp(alternates);
    EXPECT_EQ(alternates.find(u"<A>casa</A>", 1), std::u16string::npos);
}

// The browsing interface of a new object of the server at `runtime`.
ComPtr<IDispatch> Browsing(const std::shared_ptr<platform::com::Connection>& connection) {
    ComPtr<IDispatch> browsing;
    connection->CreateInstance(CLSID_TranslationEngine, ITQSDictionaryBrowsing::kIid, &browsing);
    return browsing;
}

// Browse through the browsing interface; the sink collects the entries.
HRESULT InvokeBrowse(IDispatch* browsing, std::u16string_view options, std::u16string_view search,
                     testing::CollectingBrowseSink* sink) {
    DispParams params;
    params.args = {Variant::Text(Bstr(options)), Variant::Text(Bstr(search)),
                   Variant::Dispatch(sink)};
    Variant result;
    return browsing->Invoke(2, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                            &result, nullptr);
}

// The text result of browsing method `id` (UpdateEntry 5, PrivateCommand 8).
std::u16string InvokeText(IDispatch* browsing, int id, std::vector<std::u16string> args) {
    DispParams params;
    for (const auto& arg : args) params.args.push_back(Variant::Text(Bstr(arg)));
    Variant result;
    if (browsing->Invoke(id, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                         &result, nullptr) != platform::S_OK) {
        return u"(failed)";
    }
    Bstr text;
    result.ToBstr(&text);
    return text.ToWide();
}

const std::u16string kStartCa =
    u"<SearchWhere>S</SearchWhere><SearchType>Start</SearchType><POS>*</POS><Text>ca</Text>"
    u"<Dictionary><D>System</D></Dictionary>";

// A client that goes away in the middle of a browse: the server ends that
// walk and serves the next client.
TEST_F(VerbatrixProcessTest, ABrowseClientThatVanishesLeavesTheEngineToTheNext) {
    const std::string dictionary = m_state.Path() + "dictionary.tsv";
    m_state.WriteFile("dictionary.tsv",
                      "cable\tcable\t0x00010000\t0x00000000\t0\n"
                      "car\tcoche\t0x00010000\t0x00000000\t0\n"
                      "card\ttarjeta\t0x00010000\t0x00000000\t0\n"
                      "cat\tgato\t0x00010000\t0x00000000\t0\n"
                      "dog\tperro\t0x00010000\t0x00000000\t0\n");
    ::setenv("FAKE_ENGINE_DICTIONARY", dictionary.c_str(), 1);
    RegisterCallbackProxies();
    const std::u16string options =
        u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
        u"<t:Option Name=\"TranslationLanguage\">es</t:Option>";
    // Another client's object keeps the server running after the first
    // client is gone, so the next client meets the same server and engine.
    std::shared_ptr<platform::com::Connection> keeper;
    ASSERT_EQ(
        platform::com::ConnectOrStartServer(m_runtime, m_program, {"-Embedding"}, 10000, &keeper),
        platform::S_OK);
    ComPtr<IDispatch> kept = Browsing(keeper);
    ASSERT_TRUE(kept);
    std::shared_ptr<platform::com::Connection> first;
    ASSERT_EQ(
        platform::com::ConnectOrStartServer(m_runtime, m_program, {"-Embedding"}, 10000, &first),
        platform::S_OK);
    {
        ComPtr<IDispatch> browsing = Browsing(first);
        ASSERT_TRUE(browsing);
        ComPtr<testing::CollectingBrowseSink> sink(new testing::CollectingBrowseSink());
        sink->onEntry = [&] { first->Close(); };
        EXPECT_NE(InvokeBrowse(browsing.Get(), options, kStartCa, sink.Get()), platform::S_OK);
    }
    first->WaitClosed();

    std::shared_ptr<platform::com::Connection> next;
    ASSERT_EQ(
        platform::com::ConnectOrStartServer(m_runtime, m_program, {"-Embedding"}, 10000, &next),
        platform::S_OK);
    {
        ComPtr<IDispatch> browsing = Browsing(next);
        ASSERT_TRUE(browsing);
        ComPtr<testing::CollectingBrowseSink> sink(new testing::CollectingBrowseSink());
        EXPECT_EQ(InvokeBrowse(browsing.Get(), options, kStartCa, sink.Get()), platform::S_OK);
        std::vector<std::u16string> sources;
        for (const auto& entry : sink->entries) sources.push_back(XmlGetElement(entry, u"Source"));
        EXPECT_EQ(sources, (std::vector<std::u16string>{u"cable", u"car", u"card", u"cat"}));
        EXPECT_EQ(sink->finished, (std::vector<int32_t>{1}));
    }
    next->Close();
    next->WaitClosed();
    kept.Reset();
    keeper->Close();
    keeper->WaitClosed();
    ::unsetenv("FAKE_ENGINE_DICTIONARY");
}

// The build's own program over a copy of the sample installation: a browse
// of the sample dictionaries, and an entry added to the user dictionary
// "demo", shown, changed and removed. The copy keeps the edit away from
// the servers of other tests, which hold the installed "demo" open.
TEST_F(VerbatrixProcessTest, TheSampleDictionariesBrowseAndEdit) {
    const std::string engine = m_install.Path() + "engine/";
    std::filesystem::copy(VANTREL_TEST_DATA_DIR, engine, std::filesystem::copy_options::recursive);
    RegisterCallbackProxies();
    std::shared_ptr<platform::com::Connection> connection;
    ASSERT_EQ(platform::com::ConnectOrStartServer(m_runtime, engine + "verbatrix", {"-Embedding"},
                                                  10000, &connection),
              platform::S_OK);
    {
        const std::u16string options =
            u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
            u"<t:Option Name=\"TranslationLanguage\">es</t:Option>"
            u"<t:Option Name=\"UDs_0\">demo</t:Option>";
        ComPtr<IDispatch> browsing = Browsing(connection);
        ASSERT_TRUE(browsing);
        auto sources = [&](std::u16string_view search) {
            ComPtr<testing::CollectingBrowseSink> sink(new testing::CollectingBrowseSink());
            EXPECT_EQ(InvokeBrowse(browsing.Get(), options, search, sink.Get()), platform::S_OK);
            EXPECT_EQ(sink->finished, (std::vector<int32_t>{1}));
            std::vector<std::u16string> found;
            for (const auto& entry : sink->entries) {
                found.push_back(XmlGetElement(entry, u"Source"));
            }
            return found;
        };
        const auto walked = sources(kStartCa);
        ASSERT_FALSE(walked.empty());
        EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));

        const std::u16string computer =
            u"<Dictionary>demo</Dictionary><Source>computer</Source>"
            u"<Translation>ordenador</Translation><POS>Noun</POS>";
        const std::u16string computadora =
            u"<Dictionary>demo</Dictionary><Source>computer</Source>"
            u"<Translation>computadora</Translation><POS>Noun</POS>";
        const std::u16string exact =
            u"<SearchWhere>S</SearchWhere><SearchType>Exact</SearchType><POS>*</POS>"
            u"<Text>computer</Text><Dictionary><D>demo</D></Dictionary>";
        EXPECT_EQ(InvokeText(browsing.Get(), 5, {options, u"", computer}), u"");
        EXPECT_EQ(sources(exact), (std::vector<std::u16string>{u"computer"}));
        EXPECT_EQ(InvokeText(browsing.Get(), 5, {options, computer, computadora}), u"");
        EXPECT_EQ(InvokeText(browsing.Get(), 5, {options, computadora, u""}), u"");
        EXPECT_TRUE(sources(exact).empty());
    }
    connection->Close();
    connection->WaitClosed();
}

// Forms of words under the pattern "Standard" (an entry added without
// one), asked of the build's own program over the sample installation: a
// noun, a verb and an adjective of each language.
TEST_F(VerbatrixProcessTest, TheSampleInstallationInflectsUnderTheStandardPattern) {
    RegisterCallbackProxies();
    std::shared_ptr<platform::com::Connection> connection;
    ASSERT_EQ(platform::com::ConnectOrStartServer(m_runtime, VANTREL_VERBATRIX_PATH, {"-Embedding"},
                                                  10000, &connection),
              platform::S_OK);
    {
        ComPtr<IDispatch> browsing = Browsing(connection);
        ASSERT_TRUE(browsing);
        const struct {
            std::u16string_view source, target, word, pos;
            std::vector<std::u16string_view> forms;  // some of the forms it must give
        } cases[] = {
            {u"es", u"en", u"casa", u"Noun", {u"casa", u"casas"}},
            {u"es", u"en", u"hablar", u"Verb", {u"habla", u"habl\u00f3", u"hablaba", u"hablar\u00e1"}},
            {u"es", u"en", u"rojo", u"Adjective", {u"rojo", u"rojos", u"roja"}},
            {u"en", u"es", u"house", u"Noun", {u"house", u"houses"}},
            {u"en", u"es", u"walk", u"Verb", {u"walks", u"walked"}},
            {u"en", u"es", u"small", u"Adjective", {u"small", u"smaller", u"smallest"}},
            {u"de", u"en", u"Haus", u"Noun", {u"Haus", u"H\u00e4user"}},
            {u"de", u"en", u"machen", u"Verb", {u"macht", u"machte", u"machen"}},
            {u"de", u"en", u"klein", u"Adjective", {u"klein", u"kleiner"}},
            {u"fr", u"en", u"maison", u"Noun", {u"maison", u"maisons"}},
            {u"fr", u"en", u"donner", u"Verb", {u"donne", u"donnait", u"donnera"}},
            {u"fr", u"en", u"petit", u"Adjective", {u"petit", u"petits", u"petite"}},
            {u"it", u"en", u"libro", u"Noun", {u"libro", u"libri"}},
            {u"it", u"en", u"amare", u"Verb", {u"ama", u"am\u00f2", u"amava", u"amer\u00e0"}},
            {u"it", u"en", u"rosso", u"Adjective", {u"rosso", u"rossi", u"rossa"}},
            {u"pt", u"en", u"casa", u"Noun", {u"casa", u"casas"}},
            {u"pt", u"en", u"falar", u"Verb", {u"fala", u"falou", u"falava", u"falar\u00e1"}},
            {u"pt", u"en", u"vermelho", u"Adjective", {u"vermelho", u"vermelhos", u"vermelha"}},
        };
        for (const auto& c : cases) {
            const std::u16string options =
                u"<t:Option Name=\"SourceLanguage\">" + std::u16string(c.source) +
                u"</t:Option><t:Option Name=\"TranslationLanguage\">" + std::u16string(c.target) +
                u"</t:Option>";
            const std::u16string command =
                u"<Command>Inflect</Command><Source>" + std::u16string(c.word) + u"</Source><POS>" +
                std::u16string(c.pos) + u"</POS><Inflection_Pattern>Standard</Inflection_Pattern>";
            const std::u16string reply = InvokeText(browsing.Get(), 8, {options, command});
            std::vector<std::u16string> given;
            for (size_t at = 0; at <= reply.size();) {
                const size_t comma = std::min(reply.find(u", ", at), reply.size());
                given.emplace_back(reply.substr(at, comma - at));
                at = comma + 2;
            }
            for (const std::u16string_view form : c.forms) {
                EXPECT_NE(std::find(given.begin(), given.end(), form), given.end())
                    << std::string(c.word.begin(), c.word.end()) << " lacks a form; gave "
                    << WideToNarrowAcp(reply);
            }
        }
    }
    connection->Close();
    connection->WaitClosed();
}

}  // namespace
}  // namespace comserver
