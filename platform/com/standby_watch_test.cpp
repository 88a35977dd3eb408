/*
 * Drives the process-wide standby over a local socket pair: one end is registered, the other sends
 * single bytes or closes. One atomic counter, raised by the handler on the standby thread, is
 * checked after each step, so the expected counts build on one another from 0 to 3.
 */
#include "platform/com/standby_watch.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/com/testing/eventually.h"

namespace platform::com {
namespace {

using namespace std::chrono_literals;

using testing::Eventually;

// Empties the receive buffer without blocking; recv ends the loop with -1 when nothing is left or
// 0 at the end of the stream.
void Drain(int socket) {
    char bytes[64];
    while (::recv(socket, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
    }
}

// The handler runs once per arming, for input that was waiting or that
// came later, and for the end of the stream; never while disarmed or
// removed.
TEST(StandbyWatchTest, AnArmedSocketStirsItsHandlerOnce) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    std::atomic<int> stirred{0};
    StandbyWatch& standby = StandbyWatch::Shared();
    const uint64_t id = standby.Add(fds[0], [&] { ++stirred; });
    ASSERT_NE(id, 0u);
    // Proving that nothing happens needs a fixed wait: a wrong call gets 50 ms to show up in the
    // counter.
    const auto quiet = [&](int expected) {
        std::this_thread::sleep_for(50ms);
        return stirred.load() == expected;
    };

    ASSERT_EQ(::send(fds[1], "a", 1, 0), 1);
    EXPECT_TRUE(quiet(0)) << "disarmed";
    ASSERT_TRUE(standby.Arm(id));
    EXPECT_TRUE(Eventually([&] { return stirred.load() == 1; })) << "input already waiting";
    ASSERT_EQ(::send(fds[1], "b", 1, 0), 1);
    EXPECT_TRUE(quiet(1)) << "once per arming";

    // Both "a" and "b" are still unread here, and arming with them waiting would run the handler
    // at once.
    Drain(fds[0]);
    ASSERT_TRUE(standby.Arm(id));
    EXPECT_TRUE(quiet(1)) << "nothing arrived";
    ASSERT_EQ(::send(fds[1], "c", 1, 0), 1);
    EXPECT_TRUE(Eventually([&] { return stirred.load() == 2; })) << "input that came later";

    Drain(fds[0]);
    ASSERT_TRUE(standby.Arm(id));
    standby.Disarm(id);
    ASSERT_EQ(::send(fds[1], "d", 1, 0), 1);
    EXPECT_TRUE(quiet(2)) << "disarmed again";

    Drain(fds[0]);
    ASSERT_TRUE(standby.Arm(id));
    ::close(fds[1]);
    EXPECT_TRUE(Eventually([&] { return stirred.load() == 3; })) << "the end of the stream";

    standby.Remove(id);
    // Remove erased the id, so the lookup fails before the socket is touched.
    EXPECT_FALSE(standby.Arm(id));
    ::close(fds[0]);
}

}  // namespace
}  // namespace platform::com
