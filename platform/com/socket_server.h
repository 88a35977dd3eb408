// The server's end of the object transport: a Unix-domain socket in the
// runtime folder (runtime_folder.h) and the connections made on it.
//
// One server per runtime folder: it holds an exclusive flock on
// engine.lock, which holds its process id in decimal, until it stops; it
// removes the lock file and the socket when it stops. A socket file left by
// a server that has gone is replaced. A connection whose peer is silent
// for the idle time inside a frame, or while nothing goes on over it, is
// closed (connection.h). The socket is 0600 and every peer is checked: a peer
// whose user id (SO_PEERCRED) is not the server's effective user id gets an
// Error frame with E_ACCESSDENIED and is closed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/com/connection.h"
#include "platform/com/runtime_folder.h"

namespace platform::com {

class SocketServer {
  public:
    enum class StartStatus { kOk, kAlreadyRunning, kFailed };

    static constexpr uint32_t kIdleMs = 30000;

    // `create` makes the objects that clients ask for.
    SocketServer(std::string folder, Connection::CreateHandler create, uint32_t idleMs = kIdleMs);
    // Stops, closes every connection and waits for their clean-up.
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Prepares the folder, takes the lock, and listens. *error says why on
    // failure.
    StartStatus Start(std::string* error);
    // Accepts clients until Stop; returns at once when not started.
    void Serve();
    // Stops accepting, removes the socket and lock files and gives up the
    // lock, so that a new server may start while the open connections are
    // served to their end. Any thread; more than once is harmless.
    void Stop();
    // Waits until every connection has ended.
    void WaitForConnectionsToEnd();

    const std::string& Folder() const { return m_folder; }
    std::string SocketPath() const { return m_folder + "/" + kSocketFileName; }

  private:
    void Accept(int socket);
    StartStatus TakeLock(std::string* error);

    const std::string m_folder;
    const Connection::CreateHandler m_create;
    const uint32_t m_idleMs;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    std::atomic<bool> m_stopped{false};
    std::mutex m_mutex;
    std::condition_variable m_connectionEnded;
    std::set<std::shared_ptr<Connection>> m_connections;
};

}  // namespace platform::com
