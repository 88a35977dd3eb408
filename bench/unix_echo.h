// A child process that sends back every byte it gets over a Unix socket:
// the plainest request and reply this machine can make, the reference for
// the transport's round trips.
#pragma once

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "bench/verbatrix_server.h"
#include "platform/fd_io.h"

namespace bench {

class UnixEcho {
  public:
    UnixEcho() {
        int fds[2];
        Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0, "no socket pair");
        m_child = ::fork();
        Check(m_child >= 0, "no echo process");
        if (m_child == 0) {
            ::close(fds[0]);
            char bytes[4096];
            for (ssize_t got; (got = ::read(fds[1], bytes, sizeof bytes)) > 0;) {
                if (!platform::WriteAll(fds[1], bytes, static_cast<size_t>(got))) break;
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        m_socket = fds[0];
    }
    ~UnixEcho() {
        ::close(m_socket);
        ::waitpid(m_child, nullptr, 0);
    }
    UnixEcho(const UnixEcho&) = delete;
    UnixEcho& operator=(const UnixEcho&) = delete;

    // Sends `size` bytes and waits until they have all come back.
    void RoundTrip(size_t size) {
        m_bytes.resize(size);
        Check(platform::WriteAll(m_socket, m_bytes.data(), size), "echo request failed");
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(m_socket, m_bytes.data() + got, size - got);
            Check(n > 0, "echo reply failed");
            got += static_cast<size_t>(n);
        }
    }

  private:
    pid_t m_child = -1;
    int m_socket = -1;
    std::vector<char> m_bytes;
};

}  // namespace bench
