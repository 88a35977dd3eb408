/*
 * Blocking IPv4 stream sockets as plain descriptors. ResolveIPv4 yields an address that goes
 * unchanged into ConnectTcp; that or AcceptOneTcp yields the descriptor for ReceiveTcp and
 * SendAllTcp, which the caller ends with CloseTcp. Output parameters are written only on kOk.
 */
#include "platform/tcp_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Only the port is converted: 8080 (0x1F90) is stored as bytes 1F 90, while `address` is already
// in network order.
sockaddr_in SocketAddress(uint32_t address, uint16_t port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = address;
    return socketAddress;
}

int NewTcpSocket() {
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
}

}  // namespace

TcpStatus ResolveIPv4(const std::string& host, uint32_t* address) {
    addrinfo hints{};
    // Restricting the lookup to AF_INET is what makes the cast of ai_addr to sockaddr_in valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0 || results == nullptr) {
        return TcpStatus::kUnknownHost;
    }
    *address = reinterpret_cast<const sockaddr_in*>(results->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(results);
    return TcpStatus::kOk;
}

TcpStatus ConnectTcp(uint32_t address, uint16_t port, int* socket) {
    const int fd = NewTcpSocket();
    if (fd < 0) return TcpStatus::kNoSocket;
    const sockaddr_in target = SocketAddress(address, port);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return TcpStatus::kConnectFailed;
    }
    *socket = fd;
    return TcpStatus::kOk;
}

TcpStatus AcceptOneTcp(uint32_t address, uint16_t port, int* socket) {
    const int listener = NewTcpSocket();
    if (listener < 0) return TcpStatus::kNoSocket;
    const int reuse = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    const sockaddr_in local = SocketAddress(address, port);
    // Failures past this point set the status instead of returning, so every outcome reaches the
    // close of the listener.
    TcpStatus status = TcpStatus::kOk;
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        status = TcpStatus::kBindFailed;
    } else if (::listen(listener, SOMAXCONN) != 0) {
        status = TcpStatus::kListenFailed;
    } else {
        int fd;
        do {
            // Accepted sockets do not inherit close-on-exec from the listener, so the flag is
            // passed again.
            fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            status = TcpStatus::kAcceptFailed;
        } else {
            *socket = fd;
        }
    }
    ::close(listener);
    return status;
}

// A `size` of 0 also gives 0, which then does not mean that the peer closed.
int64_t ReceiveTcp(int socket, void* buffer, size_t size) {
    ssize_t received;
    do {
        received = ::recv(socket, buffer, size, 0);
    } while (received < 0 && errno == EINTR);
    return received;
}

// After false, part of the data may already have been sent, and the count is not reported. A size
// of 0 succeeds without a send.
bool SendAllTcp(int socket, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t sent = ::send(socket, bytes, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // send may take fewer bytes than offered: if 600 of 1000 go out, the next round offers the
        // remaining 400.
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Negative descriptors are ignored, so a variable initialised to -1 can be passed even if no
// connection was made.
void CloseTcp(int socket) {
    if (socket >= 0) ::close(socket);
}

}  // namespace platform
