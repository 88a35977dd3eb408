/*
 * Runs the server, the client and the folder check against real sockets, processes and files under
 * a fresh scratch folder in /tmp. Where a server is needed, Serve runs on a second thread while
 * the test plays the client, in this process or in a forked child. Such a test calls Stop and
 * joins the thread before the server goes out of scope. Some checks need root, because they
 * involve a second user.
 */
#include "platform/com/socket_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/com/socket_client.h"
#include "platform/com/testing/test_objects.h"

namespace platform::com {
namespace {

using testing::CreateTestObject;
using testing::kTestClassId;
using testing::kTestIid;

class SocketServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/verbatrix_sock_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        // Not created here: making it is the work of PrepareRuntimeFolder.
        m_folder = m_scratch + "/run";
    }
    void TearDown() override { std::filesystem::remove_all(m_scratch); }

    std::string m_scratch;
    std::string m_folder;
};

TEST_F(SocketServerTest, AStartedServerKeepsNoneOfTheClientsFiles) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);  // inherited: no close-on-exec
    std::shared_ptr<Connection> connection;
    // The shell never listens, so the call gives up after 300 ms while the sleep goes on; that
    // leaves a live program to look at.
    EXPECT_NE(ConnectOrStartServer(m_folder, "/bin/sh", {"-c", "sleep 8"}, 300, &connection), S_OK);
    ::close(ends[1]);
    pollfd reader{ends[0], POLLIN, 0};
    // With the write end closed here, poll reports a hang-up once no other process holds it. The 4
    // s limit is shorter than the 8 s sleep, so an inherited copy would make poll time out.
    ASSERT_EQ(::poll(&reader, 1, 4000), 1) << "the started program holds the pipe";
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);
    ::close(ends[0]);
}

TEST_F(SocketServerTest, TheRuntimeFolderMustBeAPrivateFolderOfTheUser) {
    std::string error;
    ASSERT_TRUE(PrepareRuntimeFolder(m_folder, &error)) << error;
    struct stat info;
    ASSERT_EQ(::stat(m_folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string open = m_scratch + "/open";
    ASSERT_EQ(::mkdir(open.c_str(), 0700), 0);
    // mkdir's mode is cut by the umask; chmod sets 0755 exactly.
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    const std::string link = m_scratch + "/link";
    ASSERT_EQ(::symlink(m_folder.c_str(), link.c_str()), 0);
    const std::string file = m_scratch + "/file";
    std::ofstream(file) << "x";
    const std::string other = m_scratch + "/other";
    ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
    // Giving a folder away takes root, so the foreign-owner check runs for root alone.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
    }

    // The last path fails because mkdir makes one level and m_scratch/missing does not exist.
    for (const std::string& bad : {open, link, file, m_scratch + "/missing/deeper"}) {
        EXPECT_FALSE(PrepareRuntimeFolder(bad, &error)) << bad;
        EXPECT_NE(error.find(m_scratch), std::string::npos) << error;
        SocketServer server(bad, CreateTestObject);
        EXPECT_EQ(server.Start(&error), SocketServer::StartStatus::kFailed) << bad;
    }
    if (::geteuid() == 0) {
        EXPECT_FALSE(PrepareRuntimeFolder(other, &error));
    }
}

TEST_F(SocketServerTest, RuntimeFolderComesFromTheEnvironment) {
    ::setenv("VERBATRIX_RUNTIME_DIR", "/x/own/", 1);
    // This variable wins over the others and loses its trailing slash. Each variable is unset
    // before the next step, down to the P_tmpdir default.
    EXPECT_EQ(RuntimeFolderPath(), "/x/own");
    ::unsetenv("VERBATRIX_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
    EXPECT_EQ(RuntimeFolderPath(), "/run/user/7/verbatrix");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(RuntimeFolderPath(),
              std::string(P_tmpdir) + "/verbatrix-" + std::to_string(::geteuid()));
}

TEST_F(SocketServerTest, OneServerPerFolderServesClientsUntilStopped) {
    std::string error;
    ASSERT_TRUE(PrepareRuntimeFolder(m_folder, &error));
    const std::string socketPath = m_folder + "/" + kSocketFileName;
    // A plain file stands in the socket's place: bind would fail on an existing name, so Start has
    // to remove it.
    std::ofstream(socketPath) << "left by a server that died";

    SocketServer server(m_folder, CreateTestObject);
    ASSERT_EQ(server.Start(&error), SocketServer::StartStatus::kOk) << error;
    struct stat info;
    ASSERT_EQ(::stat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::thread serving([&] { server.Serve(); });

    const std::string lockPath = m_folder + "/" + kLockFileName;
    std::string pid;
    std::getline(std::ifstream(lockPath), pid);
    EXPECT_EQ(pid, std::to_string(::getpid()));
    {
        // A second server neither starts nor touches the first one's files.
        SocketServer second(m_folder, CreateTestObject);
        // flock belongs to the open file and not to the process, so a second open in the same
        // process is refused too. The block then ends and runs second's destructor, which must
        // leave the files in place.
        EXPECT_EQ(second.Start(&error), SocketServer::StartStatus::kAlreadyRunning);
    }
    EXPECT_EQ(::access(lockPath.c_str(), F_OK), 0);
    EXPECT_EQ(::access(socketPath.c_str(), F_OK), 0);

    std::shared_ptr<Connection> client;
    ASSERT_EQ(ConnectToServer(m_folder, &client), S_OK);
    ComPtr<IDispatch> object;
    ASSERT_EQ(client->CreateInstance(kTestClassId, kTestIid, &object), S_OK);
    DispParams params;
    params.args.push_back(Variant::I4(9));
    Variant result;
    EXPECT_EQ(object->Invoke(1, kIidNull, DISPATCH_METHOD, params, &result, nullptr), S_OK);
    EXPECT_EQ(result.Number(), 9);

    server.Stop();
    serving.join();
    EXPECT_NE(::access(socketPath.c_str(), F_OK), 0);
    EXPECT_NE(::access(lockPath.c_str(), F_OK), 0);
    std::shared_ptr<Connection> late;
    EXPECT_EQ(ConnectToServer(m_folder, &late), CO_E_SERVER_EXEC_FAILURE);
    // A connection made before the stop is still served.
    EXPECT_EQ(object->Invoke(1, kIidNull, DISPATCH_METHOD, params, &result, nullptr), S_OK);
    object.Reset();
    client->Close();
    client->WaitClosed();
}

TEST_F(SocketServerTest, APeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    // The child is forked before the server's threads exist (a fork beside
    // running threads may copy a held allocator lock), then waits for the
    // socket's path.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the array keeps a closing zero, as address starts zeroed. The read
        // also holds the child back until the parent has finished its chmod calls.
        const ssize_t got = ::read(go[0], address.sun_path, sizeof address.sun_path - 1);
        if (got <= 0) ::_exit(5);
        // The group goes first: once root is given up, setgid to another group is no longer
        // allowed. The exit codes tell the failures apart: 5 no path, 2 no change of user, 3 no
        // connection, 4 another result.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        // The folder check itself refuses the other user's folder; go to the
        // socket directly.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
        auto connection = Connection::Open(fd, Connection::Role::kClient);
        ComPtr<IDispatch> object;
        // The server's Error frame has to surface as the result of this call.
        const HRESULT hr = connection->CreateInstance(kTestClassId, kTestIid, &object);
        ::_exit(hr == E_ACCESSDENIED ? 0 : 4);
    }
    ::close(go[0]);
    std::string error;
    SocketServer server(m_folder, CreateTestObject);
    ASSERT_EQ(server.Start(&error), SocketServer::StartStatus::kOk) << error;
    std::thread serving([&] { server.Serve(); });
    // Let the other user reach the socket, as a careless administrator might.
    ASSERT_EQ(::chmod(m_scratch.c_str(), 0711), 0);
    // Done after Start, which refuses a folder open to others. 0711 lets others pass through, and
    // connect needs write permission on the socket, hence 0666.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0711), 0);
    ASSERT_EQ(::chmod(server.SocketPath().c_str(), 0666), 0);
    const std::string path = server.SocketPath();
    ASSERT_EQ(::write(go[1], path.data(), path.size()), static_cast<ssize_t>(path.size()));
    ::close(go[1]);

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    server.Stop();
    serving.join();
}

}  // namespace
}  // namespace platform::com
