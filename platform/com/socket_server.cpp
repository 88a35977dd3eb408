/*
 * Owns the listening socket, the lock file and the set of live connections of one runtime folder.
 * Start must succeed before Serve, which runs on a caller's thread until Stop wakes it through a
 * pipe. An accepted peer of the same user becomes a Connection held in m_connections; its ended
 * callback takes it out under m_mutex and wakes those who wait. Serve must have returned before
 * the object is destroyed, since the destructor closes the pipe it polls.
 */
#include "platform/com/socket_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform::com {

namespace {

bool FillAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Answers a refused peer with an Error frame and closes, on a thread of
// its own: what the peer sent meanwhile is read and dropped first (up to
// a second), so that closing does not reset the connection before the
// peer has read the answer.
void Refuse(int socket, HRESULT result, const char* message) {
    Frame error;
    error.kind = FrameKind::kError;
    error.result = result;
    error.excepDescription = Bstr(std::u16string(message, message + std::strlen(message)));
    // The thread holds its own copy of the bytes and no pointer to the server, so it may outlive
    // the server.
    std::thread([socket, bytes = EncodeFrame(error)] {
        (void)::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(socket, SHUT_WR);
        timeval limit{1, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char drain[4096];
        while (::recv(socket, drain, sizeof drain, 0) > 0) {
        }
        ::close(socket);
    }).detach();
}

}  // namespace

SocketServer::SocketServer(std::string folder, Connection::CreateHandler create, uint32_t idleMs)
    : m_folder(std::move(folder)), m_create(std::move(create)), m_idleMs(idleMs) {}

SocketServer::~SocketServer() {
    Stop();
    std::set<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The loops below work on a copy: the ended callback locks m_mutex and erases from
        // m_connections, so waiting under the lock would block it. Closing all before waiting for
        // the first lets them wind down side by side.
        connections = m_connections;
    }
    for (const auto& connection : connections) connection->Close();
    for (const auto& connection : connections) connection->WaitClosed();
    for (int fd : m_wakeFds) {
        if (fd >= 0) ::close(fd);
    }
    if (m_lockFd >= 0) ::close(m_lockFd);
}

SocketServer::StartStatus SocketServer::Start(std::string* error) {
    if (!PrepareRuntimeFolder(m_folder, error)) return StartStatus::kFailed;
    sockaddr_un address;
    const std::string socketPath = SocketPath();
    if (!FillAddress(socketPath, &address)) {
        *error = "socket path too long: " + socketPath;
        return StartStatus::kFailed;
    }
    // The lock comes before the unlink below; without it a second server would delete the socket
    // of a running one.
    const StartStatus locked = TakeLock(error);
    if (locked != StartStatus::kOk) return locked;
    // Whoever held the lock before us has gone: its socket file is stale.
    ::unlink(socketPath.c_str());
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0 || ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a socket: ") + std::strerror(errno);
        return StartStatus::kFailed;
    }
    // bind creates the file with 0777 less the mask, so 0177 gives 0600 from the first moment and
    // leaves no gap before chmod. The mask belongs to the whole process and is therefore put back
    // at once.
    const mode_t oldMask = ::umask(0177);
    const int bound = ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::umask(oldMask);
    if (bound != 0 || ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(m_listenFd, 64) != 0) {
        *error = "cannot listen on " + socketPath + ": " + std::strerror(errno);
        return StartStatus::kFailed;
    }
    return StartStatus::kOk;
}

SocketServer::StartStatus SocketServer::TakeLock(std::string* error) {
    const std::string lockPath = m_folder + "/" + kLockFileName;
    // A server that stops removes the lock file while it holds the lock:
    // a lock won on a file that is no longer at the path is worth nothing,
    // so the file is opened again.
    int fd = -1;
    for (;;) {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            *error = "cannot open " + lockPath + ": " + std::strerror(errno);
            return StartStatus::kFailed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            *error = held ? "a server already runs for " + m_folder
                          : "cannot lock " + lockPath + ": " + std::strerror(errno);
            ::close(fd);
            return held ? StartStatus::kAlreadyRunning : StartStatus::kFailed;
        }
        struct stat locked;
        struct stat named;
        // The old server may unlink the file between open and flock here. The descriptor then has
        // an inode that the path no longer names, and the loop goes round to open the path afresh.
        if (::fstat(fd, &locked) == 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            break;
        }
        ::close(fd);
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied under the lock, so a losing server cannot wipe the holder's id. Without truncation a
    // shorter id would leave a tail: 99 over 12345 would read 99, then 45 on a second line.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        *error = "cannot write " + lockPath + ": " + std::strerror(errno);
        ::close(fd);
        return StartStatus::kFailed;
    }
    m_lockFd = fd;
    return StartStatus::kOk;
}

void SocketServer::Serve() {
    if (m_listenFd < 0) return;
    while (!m_stopped.load()) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (m_stopped.load() || (fds[1].revents & POLLIN)) break;
        if (!(fds[0].revents & POLLIN)) continue;
        const int socket = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0) Accept(socket);
    }
    ::close(m_listenFd);
    m_listenFd = -1;
}

void SocketServer::Stop() {
    if (m_stopped.exchange(true)) return;
    // A server that lost the lock has both descriptors at -1, so it deletes nothing of the running
    // one's. The files go before LOCK_UN: after it a new server may have put its own files at the
    // same paths.
    if (m_listenFd >= 0) ::unlink(SocketPath().c_str());
    if (m_lockFd >= 0) {
        ::unlink((m_folder + "/" + kLockFileName).c_str());
        ::flock(m_lockFd, LOCK_UN);
    }
    if (m_wakeFds[1] >= 0) (void)::write(m_wakeFds[1], "x", 1);
}

void SocketServer::WaitForConnectionsToEnd() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_connectionEnded.wait(lock, [&] { return m_connections.empty(); });
}

void SocketServer::Accept(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // A peer whose id cannot be read is refused like a stranger.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::geteuid()) {
        Refuse(socket, E_ACCESSDENIED, "the server serves its own user only");
        return;
    }
    auto connection = Connection::Open(
        socket, Connection::Role::kServer, m_create,
        [this](Connection& ended) {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
                if (it->get() == &ended) {
                    m_connections.erase(it);
                    break;
                }
            }
            m_connectionEnded.notify_all();
        },
        m_idleMs);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The connection may end before it is in the set, and its callback then finds nothing to
    // erase. The IsOpen check keeps such a connection out; an entry added after its callback had
    // run would stay and keep WaitForConnectionsToEnd waiting.
    if (connection->IsOpen()) m_connections.insert(connection);
}

}  // namespace platform::com
