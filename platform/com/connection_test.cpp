/*
 * Runs both ends of the object transport in one process over socket pairs and checks calls,
 * callbacks, batches, object lifetimes, damaged input and idle limits. The fixture joins a server
 * end to a client end and calls through one proxy; the later tests open their own ends, some with
 * a raw socket as the peer so that they control the exact bytes. Because both ends share the
 * process, TestDispatch::s_live counts the objects of both. Clean-up runs on the watcher, so the
 * counts expected after a connection has ended are read once WaitClosed has returned.
 */
#include "platform/com/connection.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "platform/com/testing/test_objects.h"
#include "platform/fd_io.h"

namespace platform::com {
namespace {

using testing::CreateTestObject;
using testing::kSinkIid;
using testing::kTestClassId;
using testing::kTestIid;
using testing::TestDispatch;
using testing::TestSink;

// A server end and a client end over a socket pair.
class ConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        // Each end takes over its descriptor, so the fixture does not close either one itself.
        m_server = Connection::Open(fds[0], Connection::Role::kServer, CreateTestObject);
        m_client = Connection::Open(fds[1], Connection::Role::kClient);
        ASSERT_EQ(m_client->CreateInstance(kTestClassId, kTestIid, &m_object), S_OK);
    }
    // The order matters: the proxy goes while the connection can still carry its release, then
    // both ends finish their clean-up, and only then can the count of live objects be relied on to
    // be 0.
    void TearDown() override {
        m_object.Reset();
        m_client->Close();
        m_client->WaitClosed();
        m_server->WaitClosed();
        EXPECT_EQ(TestDispatch::s_live.load(), 0);
    }

    // Makes a full round trip: it returns when the server's object has answered or the connection
    // has failed, so a test can check the effects of the call at once.
    HRESULT Call(DispId id, std::vector<Variant> args, Variant* result) {
        DispParams params;
        params.args = std::move(args);
        return m_object->Invoke(id, kIidNull, DISPATCH_METHOD, params, result, nullptr);
    }

    std::shared_ptr<Connection> m_server;
    std::shared_ptr<Connection> m_client;
    ComPtr<IDispatch> m_object;
};

TEST_F(ConnectionTest, NamesMapToDispatchIdsAndTextsKeepTheirNullFlag) {
    std::vector<DispId> ids;
    EXPECT_EQ(m_object->GetIDsOfNames(kIidNull, {u"echo", u"ISNULL", u"Nope"}, &ids),
              DISP_E_UNKNOWNNAME);
    // One unknown name fails the whole lookup, yet the ids of the known names are still filled in,
    // and the unknown one gets DISPID_UNKNOWN in its own place.
    EXPECT_EQ(ids, (std::vector<DispId>{1, 2, DISPID_UNKNOWN}));

    struct Case {
        Bstr text;
        bool isNull;
    };
    // A null text and an empty one must stay distinct. The third text passes its length of 3,
    // since without it the string would stop at the embedded NUL and hold just "a". The last has
    // 70000 units, more than a 16-bit count could hold (65535).
    const Case cases[] = {{Bstr(), true},
                          {Bstr(u""), false},
                          {Bstr(std::u16string(u"a\0b", 3)), false},
                          {Bstr(std::u16string(70000, u'\x00E9')), false}};
    for (const Case& c : cases) {
        Variant result;
        ASSERT_EQ(Call(1, {Variant::Text(c.text)}, &result), S_OK);
        EXPECT_EQ(result.Type(), VT_BSTR);
        EXPECT_EQ(result.Text(), c.text);
        // Member 1 sends the text there and back; member 2 reports whether the server's object saw
        // a null text, so the flag is checked as it arrived and not just as it came back.
        ASSERT_EQ(Call(2, {Variant::Text(c.text)}, &result), S_OK);
        EXPECT_EQ(result.Number() != 0, c.isNull);
    }
}

TEST_F(ConnectionTest, CallbacksRunOnTheThreadThatWaits) {
    auto* sink = new TestSink();
    // Keeps the sink alive after the call, when the raw pointer is still used to read ranOn.
    ComPtr<IDispatch> held(sink);
    Variant result;
    ASSERT_EQ(Call(3, {Variant::Dispatch(sink), Variant::Text(Bstr(u"x"))}, &result), S_OK);
    EXPECT_EQ(result.Text().ToWide(), u"<x>");
    // The server's object calls the sink while this thread is waiting for the reply to member 3.
    // The callback must run right here, so an object handed out by a client is called on the
    // thread that made the outer call.
    EXPECT_EQ(sink->ranOn, std::this_thread::get_id());
}

// A batch runs its calls in order on the other end and stops at the first
// failure; it counts the calls made.
TEST_F(ConnectionTest, ABatchOfCallsStopsAtTheFirstFailure) {
    auto* sink = new TestSink();
    ComPtr<IDispatch> held(sink);
    // Builds the arguments of one call to member 3. A number in place of the sink makes that call
    // fail with E_POINTER, which is how the cases below choose where a batch stops.
    auto call = [&](Variant object, const char16_t* text) {
        DispParams params;
        params.args = {std::move(object), Variant::Text(Bstr(text))};
        return params;
    };
    struct Case {
        const char* name;
        std::vector<DispParams> calls;
        HRESULT result;
        size_t made;
    };
    // The failing call counts as made and those behind it do not: with a, b, c and b failing, a
    // and b were made and c was not, so `made` is 2. An empty batch succeeds with 0.
    const Case cases[] = {
        {"all succeed",
         {call(Variant::Dispatch(sink), u"a"), call(Variant::Dispatch(sink), u"b")},
         S_OK,
         2},
        {"the second fails",
         {call(Variant::Dispatch(sink), u"a"), call(Variant::I4(1), u"b"),
          call(Variant::Dispatch(sink), u"c")},
         E_POINTER,
         2},
        {"the first fails",
         {call(Variant::I4(1), u"a"), call(Variant::Dispatch(sink), u"b")},
         E_POINTER,
         1},
        {"no calls", {}, S_OK, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a count left unwritten shows up as a failure.
        size_t made = 99;
        EXPECT_EQ(InvokeBatch(m_object.Get(), 3, kIidNull, DISPATCH_METHOD, c.calls, &made),
                  c.result)
            << c.name;
        EXPECT_EQ(made, c.made) << c.name;
    }
    // Only a proxy of the transport sends batches.
    size_t made = 99;
    // `held` is the local sink itself and not a proxy, so there is no connection to send a batch
    // over; the count is still set to 0.
    EXPECT_EQ(InvokeBatch(held.Get(), 1, kIidNull, DISPATCH_METHOD, {DispParams()}, &made),
              E_INVALIDARG);
    EXPECT_EQ(made, 0u);
    // One call more than a batch may hold.
    const std::vector<DispParams> tooMany(kMaxBatchCalls + 1);
    EXPECT_EQ(InvokeBatch(m_object.Get(), 1, kIidNull, DISPATCH_METHOD, tooMany, &made),
              E_INVALIDARG);
}

TEST_F(ConnectionTest, FailuresStopAtTheObjectAndTheServerServesOn) {
    Variant result;
    EXPECT_EQ(Call(4, {}, &result), RPC_E_SERVERFAULT);
    EXPECT_EQ(Call(99, {}, &result), DISP_E_MEMBERNOTFOUND);
    ComPtr<IUnknown> other;
    EXPECT_EQ(m_object.As(kSinkIid, &other), E_NOINTERFACE);
    ComPtr<IDispatch> none;
    // An interface id passed as the class id serves as a class the server does not know.
    EXPECT_EQ(m_client->CreateInstance(kSinkIid, kTestIid, &none), CLASS_E_CLASSNOTAVAILABLE);
    // After four failures of different kinds, an ordinary call on the same proxy shows that the
    // connection and the object are still usable.
    EXPECT_EQ(Call(1, {Variant::I4(5)}, &result), S_OK);
    EXPECT_EQ(result.Number(), 5);
}

TEST_F(ConnectionTest, ALostConnectionReleasesItsObjectsAndFailsLaterCalls) {
    ComPtr<IDispatch> sink(new TestSink());
    Variant result;
    // Member 5 makes the server's object keep the sink, so the server holds a proxy and the
    // client's table an entry for it.
    ASSERT_EQ(Call(5, {Variant::Dispatch(sink.Get())}, &result), S_OK);
    // From here the client's table entry is what keeps the sink alive, so the count of 2 below
    // proves that the entry holds a reference of its own.
    sink.Reset();
    EXPECT_EQ(TestDispatch::s_live.load(), 2);  // the object and the sink it holds
    EXPECT_EQ(m_client->ExportedCount(), 1u);

    m_client->Close();
    m_client->WaitClosed();
    // Both waits are needed: the server's clean-up lets go of the object, the client's lets go of
    // the sink, and each runs on its own end's watcher.
    m_server->WaitClosed();
    EXPECT_EQ(TestDispatch::s_live.load(), 0);
    // The proxy outlives its connection and stays callable; it reports the loss. TearDown then
    // closes both ends a second time, which must do no harm.
    EXPECT_EQ(Call(1, {Variant::I4(1)}, &result), RPC_E_DISCONNECTED);
}

TEST_F(ConnectionTest, ReleasingAProxyReleasesTheObject) {
    m_object.Reset();
    // The release frame travels before this call's frames, on the same stream.
    ComPtr<IDispatch> second;
    // Giving back a proxy has no result to wait for, so the counts could be read too early. The
    // reply to this later request shows that the server has already dealt with the release, and
    // the one entry left belongs to `second`.
    ASSERT_EQ(m_client->CreateInstance(kTestClassId, kTestIid, &second), S_OK);
    EXPECT_EQ(m_server->ExportedCount(), 1u);
    EXPECT_EQ(TestDispatch::s_live.load(), 1);
}

// A server object whose member 1 waits until member 2 has been called or
// its connection has ended (S_OK), or until it gives up (E_FAIL); member 2
// opens the gate.
class Gate : public TestDispatch {
  public:
    // `ended` is polled from inside member 1 with the gate's mutex held, so it must not call back
    // into the gate.
    explicit Gate(std::function<bool()> ended)
        : TestDispatch(kTestIid), m_ended(std::move(ended)) {}

    // These flags are atomic because the test's thread reads them without taking m_mutex. `done`
    // is set by member 1 alone, after `sawEnd` has its final value.
    std::atomic<bool> waiting{false};
    std::atomic<bool> sawEnd{false};
    std::atomic<bool> done{false};

  protected:
    // Any id but 2 waits. wait_for gives up the mutex while it sleeps, which lets member 2 enter
    // on another thread and open the gate. Nothing notifies the gate when the connection ends, so
    // the loop wakes every 5 ms to ask. The 10 second limit turns a connection that is not being
    // read into E_FAIL instead of a hang.
    HRESULT Call(DispId id, const DispParams&, Variant*) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (id == 2) {
            m_open = true;
            m_opened.notify_all();
            return S_OK;
        }
        waiting = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_open && !sawEnd && std::chrono::steady_clock::now() < giveUp) {
            sawEnd = m_ended();
            m_opened.wait_for(lock, std::chrono::milliseconds(5));
        }
        done = true;
        return m_open || sawEnd ? S_OK : E_FAIL;
    }

  private:
    const std::function<bool()> m_ended;
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// While a request is being served, its connection is still read: another
// request on it is answered, and a client that goes away is noticed.
TEST(ConnectionServeTest, TheConnectionIsReadWhileARequestIsServed) {
    for (const bool clientLeaves : {false, true}) {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        std::shared_ptr<Connection> server;
        // The gate is needed before the server can be opened, so it captures the variable `server`
        // by reference; the variable is set by the time member 1 first uses it.
        ComPtr<Gate> gate(new Gate([&] { return !server->IsOpen(); }));
        server = Connection::Open(
            fds[0], Connection::Role::kServer,
            [&](const Iid&, const Iid& iid, ComPtr<IUnknown>* out) { return gate.As(iid, out); });
        auto client = Connection::Open(fds[1], Connection::Role::kClient);
        ComPtr<IDispatch> proxy;
        ASSERT_EQ(client->CreateInstance(kTestClassId, kTestIid, &proxy), S_OK);

        HRESULT waited = E_UNEXPECTED;
        // Member 1 blocks its caller, so it needs a thread of its own; `waited` is read after the
        // join.
        std::thread waiter([&] {
            Variant result;
            waited = proxy->Invoke(1, kIidNull, DISPATCH_METHOD, DispParams(), &result, nullptr);
        });
        while (!gate->waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (clientLeaves) {
            client->Close();
        } else {
            Variant result;
            // This call can be answered only if the server reads the socket while another thread
            // is still inside member 1. Otherwise the gate stays shut and member 1 gives up.
            EXPECT_EQ(proxy->Invoke(2, kIidNull, DISPATCH_METHOD, DispParams(), &result, nullptr),
                      S_OK);
        }
        waiter.join();
        EXPECT_EQ(waited, clientLeaves ? RPC_E_DISCONNECTED : S_OK) << clientLeaves;
        while (!gate->done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // When the client leaves, its waiting call fails at once, possibly before the handler has
        // noticed the end. Hence the wait for `done` before this flag is read.
        EXPECT_EQ(gate->sawEnd.load(), clientLeaves);
        proxy.Reset();
        client->Close();
        client->WaitClosed();
        // The server's handlers refer to locals of this loop, so its clean-up has to finish before
        // they go out of scope.
        server->WaitClosed();
    }
}

// Records the threads its calls run on.
class ThreadRecorder : public TestDispatch {
  public:
    ThreadRecorder() : TestDispatch(kTestIid) {}

    // Returns a copy made under the lock, so the caller can look at it while calls still arrive.
    std::set<std::thread::id> Threads() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

  protected:
    HRESULT Call(DispId, const DispParams&, Variant*) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
        return S_OK;
    }

  private:
    std::mutex m_mutex;
    std::set<std::thread::id> m_threads;
};

// A client's calls that follow one another are read and answered by one
// thread of the server's end: none of them waits for another thread.
TEST(ConnectionServeTest, CallsThatFollowOneAnotherAreAnsweredByOneThread) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    ComPtr<ThreadRecorder> recorder(new ThreadRecorder());
    auto server = Connection::Open(
        fds[0], Connection::Role::kServer,
        [&](const Iid&, const Iid& iid, ComPtr<IUnknown>* out) { return recorder.As(iid, out); });
    auto client = Connection::Open(fds[1], Connection::Role::kClient);
    ComPtr<IDispatch> proxy;
    ASSERT_EQ(client->CreateInstance(kTestClassId, kTestIid, &proxy), S_OK);
    // Each call has its reply before the next is sent, so the thread that served one can be back
    // to read the next. Had any of the 50 moved to another thread, the set would hold more than
    // one id.
    for (int i = 0; i < 50; ++i) {
        Variant result;
        ASSERT_EQ(proxy->Invoke(1, kIidNull, DISPATCH_METHOD, DispParams(), &result, nullptr),
                  S_OK);
    }
    EXPECT_EQ(recorder->Threads().size(), 1u);
    proxy.Reset();
    client->Close();
    client->WaitClosed();
    server->WaitClosed();
}

// A raw peer sends bytes to a server end and reads what comes back.
struct RawCase {
    const char* name;
    // What goes on the wire, the length field included.
    std::vector<uint8_t> bytes;
};

TEST(ConnectionDamageTest, ADamagedFrameGetsAnErrorFrameAndEndsThatConnectionOnly) {
    Frame invoke;
    invoke.kind = FrameKind::kInvoke;
    invoke.objectId = 1;
    Frame text;
    text.kind = FrameKind::kError;
    std::vector<uint8_t> pastEnd = EncodeFrame(text);
    // The frame keeps its true length while its text claims more units than the frame contains, so
    // the damage shows only when the body is decoded.
    pastEnd[pastEnd.size() - 2] = 0x7F;  // the text's unit count
    std::vector<uint8_t> unknownKind = EncodeFrame(invoke);
    // The byte right behind the four-byte length field holds the kind.
    unknownKind[4] = 0x42;
    // The first length field reads 0x01000001, which is 16777217 or one byte more than 16 MiB. The
    // body is not sent, so the server has to refuse on the length alone.
    const RawCase cases[] = {
        {"over the limit", {0x01, 0x00, 0x00, 0x01, 5, 0, 0, 0, 0}},
        {"text past its end", pastEnd},
        {"unknown kind", unknownKind},
    };
    int otherFds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, otherFds), 0);
    // Opened before the damage and used after it, this pair shows that the other connections of
    // the process carry on.
    auto bystander = Connection::Open(otherFds[0], Connection::Role::kServer, CreateTestObject);
    auto bystanderClient = Connection::Open(otherFds[1], Connection::Role::kClient);
    for (const RawCase& c : cases) {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        auto server = Connection::Open(fds[0], Connection::Role::kServer, CreateTestObject);
        ASSERT_TRUE(WriteAll(fds[1], c.bytes.data(), c.bytes.size())) << c.name;
        std::string answer;
        ASSERT_TRUE(ReadAll(fds[1], &answer)) << c.name;  // ends: the server closed
        Frame frame;
        std::string what;
        ASSERT_EQ(
            DecodeFrame(std::span(reinterpret_cast<const uint8_t*>(answer.data()), answer.size()),
                        &frame, &what),
            FrameStatus::kOk)
            << c.name << ": " << what;
        EXPECT_EQ(frame.kind, FrameKind::kError) << c.name;
        EXPECT_EQ(frame.result, RPC_E_INVALID_DATAPACKET) << c.name;
        server->WaitClosed();
        ::close(fds[1]);
    }
    ComPtr<IDispatch> object;
    EXPECT_EQ(bystanderClient->CreateInstance(kTestClassId, kTestIid, &object), S_OK);
    object.Reset();
    bystanderClient->Close();
    bystander->WaitClosed();
}

TEST(ConnectionReadTest, FramesThatArriveTogetherOrInPiecesAreEachAnswered) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    auto server = Connection::Open(fds[0], Connection::Role::kServer, CreateTestObject);
    // Without this limit on recv, a missing reply would hang the test.
    const timeval patience{5, 0};  // an unanswered frame fails the test
    ASSERT_EQ(::setsockopt(fds[1], SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience), 0);
    std::vector<uint8_t> bytes;
    for (uint32_t callId = 1; callId <= 3; ++callId) {
        Frame create;
        create.kind = FrameKind::kCreate;
        create.callId = callId;
        create.classId = kTestClassId;
        create.iid = kTestIid;
        const std::vector<uint8_t> frame = EncodeFrame(create);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    // The first frame and a piece of the second, then the rest.
    const size_t cut = bytes.size() / 3 + 10;
    ASSERT_TRUE(WriteAll(fds[1], bytes.data(), cut));
    // Gives the server time to read the first part by itself; otherwise both writes could arrive
    // in one read and the split frame would go untested.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(WriteAll(fds[1], bytes.data() + cut, bytes.size() - cut));
    // Each is answered, not necessarily in the order sent.
    std::set<uint32_t> answered;
    for (int i = 0; i < 3; ++i) {
        uint8_t length[kFrameLengthSize];
        // A stream may deliver fewer bytes than asked for, so MSG_WAITALL waits for the whole
        // field, and below for the whole body.
        ASSERT_EQ(::recv(fds[1], length, sizeof length, MSG_WAITALL),
                  static_cast<ssize_t>(sizeof length));
        std::vector<uint8_t> body(ReadFrameLength(length));
        ASSERT_EQ(::recv(fds[1], body.data(), body.size(), MSG_WAITALL),
                  static_cast<ssize_t>(body.size()));
        Frame reply;
        std::string what;
        ASSERT_EQ(DecodeFrameBody(body, &reply, &what), FrameStatus::kOk) << what;
        EXPECT_EQ(reply.kind, FrameKind::kReply);
        EXPECT_EQ(reply.result, S_OK);
        answered.insert(reply.callId);
    }
    EXPECT_EQ(answered, (std::set<uint32_t>{1, 2, 3}));
    ::close(fds[1]);
    server->WaitClosed();
    // The raw peer gave none of its three objects back, so the server must have released them when
    // the connection ended.
    EXPECT_EQ(TestDispatch::s_live.load(), 0);
}

TEST(ConnectionDamageTest, ATruncatedFrameEndsTheConnectionQuietly) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    auto server = Connection::Open(fds[0], Connection::Role::kServer, CreateTestObject);
    // Announces a body of 40 bytes and sends 3 of them. No idle time is set here, so it is the end
    // of the stream, 37 bytes early, that ends the connection.
    const uint8_t half[] = {40, 0, 0, 0, 5, 1, 0};
    ASSERT_TRUE(WriteAll(fds[1], half, sizeof half));
    ::shutdown(fds[1], SHUT_WR);
    server->WaitClosed();
    EXPECT_FALSE(server->IsOpen());
    ::close(fds[1]);
}

TEST(ConnectionIdleTest, ASilentPeerIsLetGoWhenItStallsAFrameOrHasNothingGoingOn) {
    constexpr uint32_t kIdleMs = 200;
    // The second length field is 0x00FFFFF0, or 16777200 bytes, of which 3 arrive. In each case
    // the peer keeps its socket open, so the idle limit alone can end the connection.
    const std::vector<uint8_t> stalls[] = {
        {},                                 // sends nothing at all
        {0xF0, 0xFF, 0xFF, 0x00, 5, 1, 0},  // a frame of almost 16 MiB begun
        {40, 0},                            // half a length field
    };
    for (const auto& bytes : stalls) {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        auto server =
            Connection::Open(fds[0], Connection::Role::kServer, CreateTestObject, {}, kIdleMs);
        ASSERT_TRUE(WriteAll(fds[1], bytes.data(), bytes.size()));
        server->WaitClosed();
        std::string rest;
        EXPECT_TRUE(ReadAll(fds[1], &rest)) << bytes.size();  // ends: the server closed
        ::close(fds[1]);
    }

    // A client that holds an object keeps its connection however long it
    // is silent; once it gives the object back, the connection goes idle.
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    auto server =
        Connection::Open(fds[0], Connection::Role::kServer, CreateTestObject, {}, kIdleMs);
    auto client = Connection::Open(fds[1], Connection::Role::kClient);
    ComPtr<IDispatch> object;
    ASSERT_EQ(client->CreateInstance(kTestClassId, kTestIid, &object), S_OK);
    // Three times the idle limit, 600 ms, passes in silence while the server still has an object
    // handed out, which keeps the connection from counting as idle.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kIdleMs));
    DispParams params;
    params.args.push_back(Variant::I4(4));
    Variant result;
    EXPECT_EQ(object->Invoke(1, kIidNull, DISPATCH_METHOD, params, &result, nullptr), S_OK);
    EXPECT_TRUE(server->IsOpen());
    object.Reset();
    // The client does not call Close, so this wait returns only because the server ended the
    // connection itself after the release; the client's end then follows.
    server->WaitClosed();
    client->WaitClosed();
}

}  // namespace
}  // namespace platform::com
