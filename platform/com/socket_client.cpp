/*
 * Connects to the server's socket and, when asked to, starts the server program and waits until it
 * listens. ConnectOrStartServer makes one ConnectToServer attempt, at most one StartDetached, then
 * further attempts 10 ms apart until the result is no longer CO_E_SERVER_EXEC_FAILURE or the time
 * is up. That code is the signal between the two functions that a start or a retry is worthwhile.
 */
#include "platform/com/socket_client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/com/runtime_folder.h"

namespace platform::com {

namespace {

// Starts `program` as the child of a child that exits at once, so that it
// belongs to no one here and leaves no zombie. False with *why when the
// program cannot be run.
bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                   std::string* why) {
    // Built before the fork: in the child of a process with threads, allocating memory could hang
    // on a lock that another thread held. The pointers lead into program and args, which must stay
    // unchanged until execv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The started program's exec failure comes back through this pipe;
    // a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        *why = std::string("cannot start ") + program + ": " + std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        *why = std::string("cannot start ") + program + ": " + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::setsid();
        // setsid made this child a session leader; its own child is not one and so cannot pick up
        // a controlling terminal.
        if (::fork() != 0) ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // If 0, 1 or 2 was closed beforehand, open may have returned one of them, and that one
            // must stay open.
            if (null > 2) ::close(null);
        }
        // The server outlives this process: it keeps none of its files.
        ::dup3(report[1], 3, O_CLOEXEC);
        ::close_range(4, ~0U, 0);
        ::execv(program.c_str(), argv.data());
        const int error = errno;
        (void)::write(3, &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    // A failed execv sends its errno; after a successful one the pipe closes and read gives 0.
    // That end is seen because the parent has closed its own write end above.
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        *why = "cannot start " + program + ": " + std::strerror(error);
        return false;
    }
    return true;
}

}  // namespace

HRESULT ConnectToServer(const std::string& folder, std::shared_ptr<Connection>* out,
                        std::string* why) {
    std::string error;
    if (!PrepareRuntimeFolder(folder, &error)) {
        if (why) *why = error;
        return E_ACCESSDENIED;
    }
    const std::string path = folder + "/" + kSocketFileName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // PrepareRuntimeFolder has checked that the path and its closing zero fit sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        if (why) *why = std::string("cannot make a socket: ") + std::strerror(errno);
        return E_FAIL;
    }
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (why) *why = "no server answers on " + path + ": " + std::strerror(errno);
        ::close(socket);
        return CO_E_SERVER_EXEC_FAILURE;
    }
    *out = Connection::Open(socket, Connection::Role::kClient);
    return S_OK;
}

HRESULT ConnectOrStartServer(const std::string& folder, const std::string& program,
                             const std::vector<std::string>& args, uint32_t timeoutMs,
                             std::shared_ptr<Connection>* out, std::string* why) {
    std::string error;
    HRESULT hr = ConnectToServer(folder, out, &error);
    // A refused folder or a failed socket call starts no program, since a new server would not
    // cure either.
    if (hr == CO_E_SERVER_EXEC_FAILURE && !StartDetached(program, args, &error)) {
        if (why) *why = error;
        return CO_E_SERVER_EXEC_FAILURE;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The program is started once; this loop merely repeats the connection. A folder that fails
    // its check meanwhile ends the wait at once.
    while (hr == CO_E_SERVER_EXEC_FAILURE && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hr = ConnectToServer(folder, out, &error);
    }
    if (hr == CO_E_SERVER_EXEC_FAILURE) {
        error = "the server " + program + " did not answer within " +
                std::to_string(timeoutMs / 1000) + " s (" + error + ")";
    }
    if (why && Failed(hr)) *why = error;
    return hr;
}

}  // namespace platform::com
