/*
 * Runs real TCP connections over the loopback interface, with the server in a second thread and
 * the client on the test's own. Each fixture picks a free port and adds the socket space to its
 * own registry, which leaves the process-wide one without sockets, as the last test needs.
 * Connections are opened through the registry, but exact error codes are checked on a space called
 * directly, because the registry turns a failed open into "File not found".
 */
#include "mt/libraries/mtbase/filespace/socket_file_space.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"

namespace MTBase {
namespace {

using testing::CaughtCode;

// A loopback port nobody listens on at the moment.
int FreeLoopbackPort() {
    // The address is zeroed, so the bind asks for port 0 and the system picks a free one, which
    // getsockname reads back. The socket is closed again so that Create can bind the same port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "no free port";
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

class SocketSpaceTest : public ::testing::Test {
  protected:
    SocketSpaceTest() { registry_.RegisterSocketSpace(); }

    // Connects through the registry (to `name`, by default the server's
    // name), retrying while the server is not yet listening (for up to five
    // seconds).
    CXFile Connect(const CStr* name = nullptr) {
        const CStr& target = name != nullptr ? *name : name_;
        // While the server is not ready, the registry reports the same "not found" as for a bad
        // name, so every failure is retried and a wrong name takes the full 500 waits of 10 ms to
        // show.
        for (int attempt = 0; attempt < 500; ++attempt) {
            try {
                return registry_.Open(0, target, false, 0, false, 0);
            } catch (const CMTException&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ADD_FAILURE() << "no connection to " << target.GetText();
        // The empty stream lets the caller test IsEmpty.
        return CXFile();
    }

    CXFileSpaceRegistry registry_;
    CXFileSpaceManager space_{new CXSocketFileSpace()};
    // Must stay declared before name_, which is built from it.
    const std::string port_ = std::to_string(FreeLoopbackPort());
    const CStr name_ = CStr::ConcatTextStr("SOCKET:*:", port_.c_str());
};

TEST_F(SocketSpaceTest, ClientAndServerExchangeRawBytes) {
    std::vector<unsigned char> sent(1 << 20);
    // The low byte alone would repeat every 256 bytes. Mixing in i >> 11 changes the pattern every
    // 2048 bytes (index 2048 gives 1, not 0), so lost or swapped blocks show up.
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<unsigned char>(i ^ (i >> 11));

    std::vector<unsigned char> received;
    // The starting values differ from the expected ones, so a server thread that gives up early
    // cannot pass the checks.
    uint32_t endRead = 1, endByte = 0;
    bool atEnd = false;
    std::thread server([&] {
        CXFile connection;
        try {
            connection = registry_.Create(0, name_, false, 0);
        } catch (const CMTException&) {
            ADD_FAILURE() << "the server found no client";
            return;
        }
        unsigned char block[4000];
        // One read gives 1024 bytes at most, so the megabyte takes many rounds; 0 means the client
        // closed too soon.
        while (received.size() < sent.size()) {
            const uint32_t n = connection.ReadBlock(block, sizeof block);
            if (n == 0) break;
            received.insert(received.end(), block, block + n);
        }
        connection.GetRep()->PutUnit(0x4F4B);  // "KO" on the wire, low byte first
        connection.WriteBlock("!", 1);
        // Waits until the client releases its stream, then gives 0.
        endRead = connection.ReadBlock(block, sizeof block);
        endByte = connection.GetRep()->GetByte();
        atEnd = connection.GetRep()->AtEnd();
    });

    CXFile client = Connect();
    ASSERT_FALSE(client.IsEmpty());
    EXPECT_EQ(sent.size(), client.WriteBlock(sent.data(), static_cast<uint32_t>(sent.size())));
    EXPECT_EQ(0x4F4Bu, client.GetRep()->GetUnit());
    EXPECT_EQ(uint32_t{'!'}, client.GetRep()->GetByte());
    std::string message;
    EXPECT_EQ(10009, CaughtCode([&] { client.GetSize(); }, &message));
    EXPECT_EQ("Not supported for this file type!", message);
    // Must come before the join: the server is waiting for the end of the stream, and joining
    // first would block both sides.
    client.Release();
    server.join();

    EXPECT_EQ(sent, received);
    EXPECT_EQ(0u, endRead);
    EXPECT_EQ(kXFileEnd, endByte);
    EXPECT_TRUE(atEnd);
}

TEST_F(SocketSpaceTest, PortIsTheNumberAfterTheHost) {
    // "SOCKET:*:<port>:0": the port text is "<port>:0", read as a number up
    // to the ":".
    uint32_t byte = 0;
    std::thread server([&] {
        try {
            // The stream is a temporary, so the connection closes as soon as the byte is read.
            byte = registry_.Create(0, name_, false, 0).GetRep()->GetByte();
        } catch (const CMTException&) {
            ADD_FAILURE() << "the server found no client";
        }
    });
    // With port 40000 the port text is "40000:0", which reads as 40000.
    const CStr withTail = CStr::ConcatStrText(name_, ":0");
    CXFile client = Connect(&withTail);
    if (client.IsEmpty()) client = Connect();  // only to release the server
    EXPECT_EQ(1u, client.WriteBlock("z", 1));
    server.join();
    EXPECT_EQ(uint32_t{'z'}, byte);
}

TEST_F(SocketSpaceTest, ClosedPeerRaisesInsteadOfSignalling) {
    // The server accepts and closes at once.
    std::thread server([&] { CaughtCode([&] { registry_.Create(0, name_, false, 0); }); });
    CXFile client = Connect();
    server.join();
    const std::vector<char> block(1 << 16, 'x');
    int32_t code = -1;
    // Sends made just after the peer closed may still be taken by the system, so the test keeps
    // writing until one fails. The waits add up to one second at most; -1 stands for no exception
    // so far.
    for (int i = 0; i < 200 && code == -1; ++i) {
        code = CaughtCode(
            [&] { client.WriteBlock(block.data(), static_cast<uint32_t>(block.size())); });
        if (code == -1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(11001, code);
}

TEST_F(SocketSpaceTest, RefusedNames) {
    // The two "TTPIPE:x" rows differ only in the call: Open reports 10009 and Create 11001 for the
    // same name.
    const struct {
        const char* name;
        int32_t textType;
        bool create;
        int32_t code;
        const char* message;
    } cases[] = {
        {"SOCKET:localhost:0", 0, false, 11001, "Invalid socket number"},
        {"SOCKET:localhost:70000", 0, false, 11001, "Invalid socket number"},
        {"SOCKET:localhost:-80", 0, true, 11001, "Invalid socket number"},
        {"SOCKET:localhost", 0, false, 11001, "Invalid socket number"},
        {"SOCKET:*:80", 1, false, 10009, "Only binary mode sockets are supported yet."},
        {"TTPIPE:x", 0, false, 10009, "not a socket name"},
        {"TTPIPE:x", 0, true, 11001, "not a socket name"},
    };
    for (const auto& c : cases) {
        std::string message;
        const int32_t code = CaughtCode(
            [&] {
                if (c.create) {
                    // The port is checked before anything listens, so the Create rows fail at once
                    // instead of waiting for a client.
                    space_->Create(c.name, false, c.textType);
                } else {
                    space_->Open(c.name, false, c.textType, false, 0);
                }
            },
            &message);
        EXPECT_EQ(c.code, code) << c.name;
        EXPECT_EQ(c.message, message) << c.name;
    }
    std::string message;
    // Exists throws here; it does not answer false.
    EXPECT_EQ(10009, CaughtCode([&] { space_->Exists("SOCKET:*:80"); }, &message));
    EXPECT_EQ("Not supported", message);
}

TEST_F(SocketSpaceTest, RegistriesWithoutTheSocketSpaceFindNothing) {
    std::string message;
    // With no space accepting the name, the search ends without a connection attempt, and the
    // message carries the name as given.
    EXPECT_EQ(11002,
              CaughtCode([&] { CXFileSpaceRegistry::Global().Open(0, name_, false, 0, false, 0); },
                         &message));
    EXPECT_EQ(std::string("File not found : ") + name_.GetText(), message);
}

}  // namespace
}  // namespace MTBase
