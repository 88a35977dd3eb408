/*
 * Gives TCP connections the shape of sequential file streams. A name is checked and turned into an
 * address and port, a platform call connects or waits for a client, and the resulting socket is
 * wrapped in a stream object that owns it. Open and Create share the checks and differ in the
 * platform call and in the error code for a name of another kind. Reads pass through a small
 * receive buffer that is refilled once it is used up, while writes go straight to the socket.
 */
#include "mt/libraries/mtbase/filespace/socket_file_space.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_name.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/sequential_file_rep.h"
#include "mt/libraries/mtbase/streams/xfile_error.h"
#include "platform/tcp_socket.h"

namespace MTBase {
namespace {

class CXSocketFile : public CXSequentialFileRep {
  public:
    static constexpr uint32_t kReceiveSize = 1024;

    CXSocketFile(const CStr& name, int socket)
        : CXSequentialFileRep(name, kXFileBinary, "Not supported for this file type!"),
          m_socket(socket) {}
    ~CXSocketFile() override { platform::CloseTcp(m_socket); }

    uint32_t ReadBlock(void* buffer, uint32_t count) override {
        // A count of 0 returns before the socket is touched, so it neither blocks nor marks the
        // end. Once the end was seen, no further receive is tried.
        if (m_atEnd || count == 0) return 0;
        // Bytes still held are handed out without a receive, even when fewer than asked. A request
        // for 4000 bytes gets 1024 at most, so callers must loop.
        if (m_readPosition == m_held) {
            if (m_buffer.empty()) m_buffer.resize(kReceiveSize);
            // Both go to zero before the receive, so a failed or ended one leaves them equal,
            // meaning nothing is held, and new bytes are read from the start of the buffer.
            m_held = 0;
            m_readPosition = 0;
            const int64_t received =
                platform::ReceiveTcp(m_socket, m_buffer.data(), m_buffer.size());
            if (received < 0)
                MTThrowXFileError(kMTErrorInputOutput, "Error reading from a socket", __LINE__);
            if (received == 0) {
                m_atEnd = true;
                return 0;
            }
            m_held = static_cast<uint32_t>(received);
        }
        const uint32_t unread = m_held - m_readPosition;
        const uint32_t taken = count < unread ? count : unread;
        std::copy_n(m_buffer.data() + m_readPosition, taken, static_cast<unsigned char*>(buffer));
        m_readPosition += taken;
        return taken;
    }

    uint32_t GetUnit() override {
        unsigned char bytes[2];
        // The two bytes may arrive in separate receives, so one read can give just the first. If
        // the end comes after one byte, that byte is dropped.
        for (uint32_t got = 0; got < 2;) {
            const uint32_t read = ReadBlock(bytes + got, 2 - got);
            if (read == 0) return kXFileEnd;
            got += read;
        }
        // Bytes 0x4B, 0x4F give 0x4F4B.
        return bytes[0] | (bytes[1] << 8);
    }

    uint32_t WriteBlock(const void* buffer, uint32_t count) override {
        if (!platform::SendAllTcp(m_socket, buffer, count)) {
            MTThrowXFileErrorWithName(kMTErrorInputOutput, "Error writing to a socket : ", m_name,
                                      __LINE__);
        }
        return count;
    }

    uint32_t PutByte(uint32_t value) override {
        // The low eight bits are sent and returned: 0x141 becomes 0x41.
        const auto byte = static_cast<unsigned char>(value);
        WriteBlock(&byte, 1);
        return byte;
    }

    // Turns true after a read has met the end, not when the last byte is handed out.
    bool AtEnd() override { return m_atEnd; }

  private:
    int m_socket;
    std::vector<unsigned char> m_buffer;
    // Bytes from m_readPosition up to m_held are received but not yet handed out; m_readPosition
    // never exceeds m_held.
    uint32_t m_held = 0;
    uint32_t m_readPosition = 0;
    bool m_atEnd = false;
};

// The port text read as "atoi" would, without overflow: 0 when not a
// number, a value above 65535 kept above it.
int64_t PortNumber(const CStr& text) {
    const char* p = text.GetText();
    const char* end = p + text.GetLength();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int64_t value = 0;
    // The bound on value stops the loop early: "999999" ends at 99999, and the largest possible
    // result is 655369. "8080:0" stops at the colon and gives 8080.
    for (; p < end && *p >= '0' && *p <= '9' && value <= 65536; ++p)
        value = value * 10 + (*p - '0');
    return negative ? -value : value;
}

struct Endpoint {
    uint32_t address;
    uint16_t port;
};

// Steps shared by Open and Create: the checks, the lookup and the port.
Endpoint CheckedEndpoint(const CStr& name, int32_t textType, int32_t notSocketCode) {
    // The order of the checks decides which error is seen: text type, kind of name, host lookup,
    // then port. A wrong text type therefore costs no lookup, but a bad port is reported after
    // one.
    if (textType != kXFileBinary) {
        MTThrowXFileError(kMTErrorMisuse, "Only binary mode sockets are supported yet.", __LINE__);
    }
    CXFileName parsed;
    parsed.ConstructFromPath(name);
    if (!parsed.IsValid() || parsed.GetKind() != CXFileName::kKindSocket) {
        MTThrowXFileError(notSocketCode, "not a socket name", __LINE__);
    }
    std::string host = parsed.GetComponents().empty()
                           ? std::string()
                           : std::string(parsed.GetComponents()[0].GetText());
    if (host == "*") host = "localhost";
    Endpoint endpoint{};
    if (platform::ResolveIPv4(host, &endpoint.address) != platform::TcpStatus::kOk) {
        MTThrowXFileError(kMTErrorInputOutput, "Unknown IP address", __LINE__);
    }
    if (endpoint.address == 0xFFFFFFFFu) {
        MTThrowXFileError(kMTErrorInputOutput, "Invalid Socket", __LINE__);
    }
    // A missing port reads as 0 and "-80" as -80, so both fail the lower bound. The range check
    // makes the cast to 16 bits lossless.
    const int64_t port = PortNumber(parsed.GetFileNameField());
    if (port <= 0 || port > 65535) {
        MTThrowXFileError(kMTErrorInputOutput, "Invalid socket number", __LINE__);
    }
    endpoint.port = static_cast<uint16_t>(port);
    return endpoint;
}

}  // namespace

CXSocketFileSpace::CXSocketFileSpace() : CXStreamFileSpace("Not supported") {}

CXFile CXSocketFileSpace::Open(const CStr& name, bool /*buffered*/, int32_t textType,
                               bool /*readOnly*/, int32_t /*shareMode*/) {
    const Endpoint endpoint = CheckedEndpoint(name, textType, kMTErrorMisuse);
    int socket = -1;
    // Control reaches the return through kOk alone, so the stream is built around a connected
    // socket and closes it in its destructor.
    switch (platform::ConnectTcp(endpoint.address, endpoint.port, &socket)) {
        case platform::TcpStatus::kOk:
            break;
        case platform::TcpStatus::kNoSocket:
            MTThrowXFileError(kMTErrorInputOutput, "Unable to create socket!", __LINE__);
        default:
            MTThrowXFileError(kMTErrorInputOutput, "Sockets not available", __LINE__);
    }
    return CXFile(new CXSocketFile(name, socket));
}

CXFile CXSocketFileSpace::Create(const CStr& name, bool /*buffered*/, int32_t textType) {
    const Endpoint endpoint = CheckedEndpoint(name, textType, kMTErrorInputOutput);
    int socket = -1;
    // The calling thread is held here until a client connects, so the client must run on another
    // thread or in another process.
    switch (platform::AcceptOneTcp(endpoint.address, endpoint.port, &socket)) {
        case platform::TcpStatus::kOk:
            break;
        case platform::TcpStatus::kNoSocket:
            MTThrowXFileError(kMTErrorInputOutput, "Unable to create socket!", __LINE__);
        case platform::TcpStatus::kBindFailed:
            MTThrowXFileError(kMTErrorInputOutput, "Unable to bind the socket to the address",
                              __LINE__);
        case platform::TcpStatus::kListenFailed:
            MTThrowXFileError(kMTErrorInputOutput, "Unable to listen on the socket", __LINE__);
        default:
            MTThrowXFileError(kMTErrorInputOutput, "No communication established with client",
                              __LINE__);
    }
    return CXFile(new CXSocketFile(name, socket));
}

// The directory is ignored and host and port are not checked yet. Because the same name is
// accepted for every directory of a root, a failing Open through the registry is repeated: with
// two directories it is tried three times.
bool CXSocketFileSpace::ResolveName(const CStr& /*directory*/, CStr& name) {
    CXFileName parsed;
    parsed.ConstructFromPath(name);
    return parsed.IsValid() && parsed.GetKind() == CXFileName::kKindSocket;
}

}  // namespace MTBase
