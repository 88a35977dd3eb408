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
// belongs to no one here and leaves no zombie.
bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            if (null > 2) ::close(null);
        }
        // The server outlives this process: it keeps none of its files.
        ::close_range(3, ~0U, 0);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace

HRESULT ConnectToServer(const std::string& folder, std::shared_ptr<Connection>* out) {
    std::string error;
    if (!PrepareRuntimeFolder(folder, &error)) return E_ACCESSDENIED;
    const std::string path = folder + "/" + kSocketFileName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return E_INVALIDARG;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return E_FAIL;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return CO_E_SERVER_EXEC_FAILURE;
    }
    *out = Connection::Open(socket, Connection::Role::kClient);
    return S_OK;
}

HRESULT ConnectOrStartServer(const std::string& folder, const std::string& program,
                             const std::vector<std::string>& args, uint32_t timeoutMs,
                             std::shared_ptr<Connection>* out) {
    HRESULT hr = ConnectToServer(folder, out);
    if (hr != CO_E_SERVER_EXEC_FAILURE) return hr;
    if (!StartDetached(program, args)) return CO_E_SERVER_EXEC_FAILURE;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hr = ConnectToServer(folder, out);
        if (hr != CO_E_SERVER_EXEC_FAILURE) return hr;
    }
    return CO_E_SERVER_EXEC_FAILURE;
}

}  // namespace platform::com
