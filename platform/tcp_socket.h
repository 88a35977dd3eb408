// TCP connections over IPv4 for the socket streams.
//
// Addresses are IPv4 in network byte order. Sends never raise SIGPIPE
// (MSG_NOSIGNAL); a send to a closed peer fails instead. Interrupted calls
// are repeated. Every socket is close-on-exec. Thread-safe; each socket is
// used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class TcpStatus {
    kOk,
    kUnknownHost,  // the name lookup found no IPv4 address
    kNoSocket,     // the system refused a socket
    kConnectFailed,
    kBindFailed,
    kListenFailed,
    kAcceptFailed,
};

// The first IPv4 address the system's name lookup gives for `host`.
TcpStatus ResolveIPv4(const std::string& host, uint32_t* address);

// Connects to address:port; *socket is the connection on kOk.
TcpStatus ConnectTcp(uint32_t address, uint16_t port, int* socket);

// Listens on address:port (the address may be reused at once), waits
// without time limit for one client, closes the listening socket and gives
// the connection in *socket.
TcpStatus AcceptOneTcp(uint32_t address, uint16_t port, int* socket);

// Receives once: the count received, 0 when the peer closed, -1 on error.
int64_t ReceiveTcp(int socket, void* buffer, size_t size);

// Sends every byte; false on an error (the peer closed, reset ...).
bool SendAllTcp(int socket, const void* data, size_t size);

void CloseTcp(int socket);

}  // namespace platform
