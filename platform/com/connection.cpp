/*
 * Carries object calls over one socket as frames. One thread at a time holds the read turn: a
 * caller waiting for its reply, or the watcher. Replies go to their pending call by id, and
 * requests are served by a waiting client thread, the watcher or a pool worker. Objects sent out
 * stay in an export table until the other end releases them or the connection ends; proxies stand
 * for them there. When reading ends, the watcher runs Shutdown, which completes the calls still
 * pending and empties the table.
 */
#include "platform/com/connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>
#include <utility>

#include "platform/com/standby_watch.h"
#include "platform/com/worker_pool.h"

namespace platform::com {

namespace {

// The read buffer of a connection.
constexpr size_t kReadBuffer = 16 * 1024;
// The most a frame's body grows by before its bytes have arrived.
constexpr size_t kReadPiece = 64 * 1024;
// How long the watcher leaves the socket to callers after the last
// callback, and how often it looks again while it does.
constexpr auto kCallerLinger = std::chrono::milliseconds(10);

// Waits up to `timeoutMs` (-1: no limit) for `socket` to have something to
// read, to be closed or to fail; false when the time ran out.
bool SocketStirs(int socket, int timeoutMs) {
    for (;;) {
        pollfd watched{socket, POLLIN, 0};
        const int ready = ::poll(&watched, 1, timeoutMs);
        // A signal is no input; the wait starts again with the full timeout.
        if (ready < 0 && errno == EINTR) continue;
        // A failed poll counts as stirring too, so that the read that follows meets the error.
        return ready != 0;
    }
}

std::mutex g_proxyMutex;
std::vector<std::pair<Iid, ProxyFactory>>& ProxyFactories() {
    // Built on first use, so that registration also works from the initializers of other source
    // files.
    static std::vector<std::pair<Iid, ProxyFactory>> factories;
    return factories;
}

ProxyFactory FindProxyFactory(const Iid& iid) {
    std::lock_guard<std::mutex> lock(g_proxyMutex);
    for (const auto& [known, make] : ProxyFactories()) {
        // The first registration of an identifier wins; a later one for the same identifier is not
        // reached.
        if (known == iid) return make;
    }
    return nullptr;
}

// The generic proxy of one table entry of the other end, for the interface
// it was obtained for.
class RemoteObject final : public IDispatch {
  public:
    RemoteObject(std::shared_ptr<Connection> connection, uint64_t id, const Iid& iid)
        : m_connection(std::move(connection)), m_id(id), m_iid(iid) {}

    const Connection* Owner() const { return m_connection.get(); }
    uint64_t Id() const { return m_id; }

    HRESULT QueryInterface(const Iid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Identifiers this proxy already answers for need no round trip. Any other is asked of the
        // other end, and an object granted there gets a proxy of its own.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_iid) {
            AddRef();
            *out = static_cast<IDispatch*>(this);
            return S_OK;
        }
        Frame request;
        request.kind = FrameKind::kQueryInterface;
        request.objectId = m_id;
        request.iid = iid;
        Frame reply;
        HRESULT hr = m_connection->Call(std::move(request), &reply);
        if (Failed(hr)) return hr;
        if (Failed(reply.result)) return reply.result;
        if (reply.value.object.owner != ObjectOwner::kSender) return E_NOINTERFACE;
        ComPtr<IDispatch> remote =
            ComPtr<IDispatch>::Adopt(new RemoteObject(m_connection, reply.value.object.id, iid));
        remote->AddRef();
        // A registered factory receives the generic proxy and wraps it for the interface. Without
        // one the caller gets the generic proxy itself.
        if (ProxyFactory make = FindProxyFactory(iid)) {
            *out = make(std::move(remote));
            return *out ? S_OK : E_OUTOFMEMORY;
        }
        *out = remote.Detach();
        return S_OK;
    }
    uint32_t AddRef() override { return m_count.Increment(); }
    uint32_t Release() override {
        const uint32_t left = m_count.Decrement();
        if (left == 0) {
            // Goes out before the delete, which also gives up this proxy's share in the
            // connection. One proxy stands for one table entry, so it sends one release.
            m_connection->SendRelease(m_id);
            delete this;
        }
        return left;
    }

    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                          std::vector<DispId>* ids) override {
        Frame request;
        request.kind = FrameKind::kGetIDsOfNames;
        request.objectId = m_id;
        request.iid = Target(iid);
        for (const std::u16string& name : names) request.names.emplace_back(name);
        Frame reply;
        const HRESULT hr = m_connection->Call(std::move(request), &reply);
        if (Failed(hr)) return hr;
        *ids = std::move(reply.dispIds);
        // The caller gets one id per name whatever the reply held: a short list is filled up with
        // DISPID_UNKNOWN and a long one is cut.
        ids->resize(names.size(), DISPID_UNKNOWN);
        return reply.result;
    }
    HRESULT Invoke(DispId id, const Iid& iid, uint16_t flags, const DispParams& params,
                   Variant* result, ExcepInfo* excepInfo) override {
        Frame request = MethodCall(FrameKind::kInvoke, id, iid, flags);
        for (const Variant& arg : params.args) request.args.push_back(m_connection->Marshal(arg));
        Frame reply;
        HRESULT hr = m_connection->Call(std::move(request), &reply);
        // A failure here means that the call got no reply. What the remote method returned is in
        // the reply, and the result and exception details are handed on even when that is a
        // failure.
        if (Failed(hr)) return hr;
        if (result) {
            hr = m_connection->Unmarshal(reply.value, result);
            if (Failed(hr)) return hr;
        }
        if (excepInfo) {
            excepInfo->scode = reply.excepCode;
            excepInfo->source = std::move(reply.excepSource);
            excepInfo->description = std::move(reply.excepDescription);
        }
        return reply.result;
    }
    // Sends one method with many argument lists in a single frame, so that the whole run costs one
    // round trip. `made` includes a call that failed: when the third of five fails, it is 3 and
    // the failure is returned.
    HRESULT InvokeBatch(DispId id, const Iid& iid, uint16_t flags,
                        const std::vector<DispParams>& calls, size_t* made) {
        *made = 0;
        if (calls.empty()) return S_OK;
        if (calls.size() > kMaxBatchCalls) return E_INVALIDARG;
        Frame request = MethodCall(FrameKind::kInvokeBatch, id, iid, flags);
        request.batch.resize(calls.size());
        for (size_t i = 0; i < calls.size(); ++i) {
            for (const Variant& arg : calls[i].args) {
                request.batch[i].push_back(m_connection->Marshal(arg));
            }
        }
        Frame reply;
        const HRESULT hr = m_connection->Call(std::move(request), &reply);
        if (Failed(hr)) return hr;
        // The other end counts the calls it made: more than were sent, or
        // fewer without a failure, is damage.
        const int32_t n = reply.value.number;
        // The sign is tested before the cast, as a negative count would become a huge size_t.
        const bool counted = reply.value.type == VT_I4 && n >= 0 && size_t(n) <= calls.size();
        if (counted) *made = static_cast<size_t>(n);
        if (Failed(reply.result)) return reply.result;
        // Success stands only when every call was counted: 4 of 5 without a failure code is an
        // invalid packet.
        return counted && *made == calls.size() ? reply.result : RPC_E_INVALID_DATAPACKET;
    }

  private:
    ~RemoteObject() override = default;

    // An Invoke or InvokeBatch frame without its arguments.
    Frame MethodCall(FrameKind kind, DispId id, const Iid& iid, uint16_t flags) const {
        Frame request;
        request.kind = kind;
        request.objectId = m_id;
        request.iid = Target(iid);
        request.dispId = id;
        request.flags = flags;
        return request;
    }
    // A late-bound caller passes the null or IDispatch identifier: it means
    // the interface this proxy stands for.
    const Iid& Target(const Iid& iid) const {
        return (iid == kIidNull || iid == IID_IDispatch) ? m_iid : iid;
    }

    RefCount m_count;
    const std::shared_ptr<Connection> m_connection;
    const uint64_t m_id;
    const Iid m_iid;
};

}  // namespace

HRESULT InvokeBatch(IDispatch* proxy, DispId id, const Iid& iid, uint16_t flags,
                    const std::vector<DispParams>& calls, size_t* made) {
    *made = 0;
    // A null pointer or an object of any other class gives E_INVALIDARG, and nothing is sent.
    auto* remote = dynamic_cast<RemoteObject*>(proxy);
    return remote ? remote->InvokeBatch(id, iid, flags, calls, made) : E_INVALIDARG;
}

void RegisterInterfaceProxy(const Iid& iid, ProxyFactory make) {
    std::lock_guard<std::mutex> lock(g_proxyMutex);
    ProxyFactories().emplace_back(iid, make);
}

Connection::Connection(int socket, Role role, CreateHandler create, ClosedHandler closed,
                       uint32_t idleMs)
    : m_socket(socket),
      m_role(role),
      m_create(std::move(create)),
      m_closed(std::move(closed)),
      m_idleMs(idleMs) {}

// The descriptor is closed only once the last reference has gone. Close and Shutdown merely shut
// the socket down, so its number cannot be reused while another thread still polls or reads it.
Connection::~Connection() {
    ::close(m_socket);
}

std::shared_ptr<Connection> Connection::Open(int socket, Role role, CreateHandler create,
                                             ClosedHandler closed, uint32_t idleMs) {
    std::shared_ptr<Connection> connection(
        new Connection(socket, role, std::move(create), std::move(closed), idleMs));
    // The callback holds the connection weakly, so that being registered for standby does not keep
    // it alive.
    connection->m_standby =
        StandbyWatch::Shared().Add(socket, [weak = std::weak_ptr<Connection>(connection)] {
            if (auto stirred = weak.lock()) stirred->TakeVacantWatch();
        });
    // The thread owns a share, so the connection lives for as long as it is watched, even when the
    // caller drops its pointer.
    std::thread([connection] { connection->Watch(); }).detach();
    return connection;
}

// Asks the other end's create handler for an object and wraps the table entry it answers with.
// `out` is emptied first and stays empty on failure.
HRESULT Connection::CreateInstance(const Iid& classId, const Iid& iid, ComPtr<IDispatch>* out) {
    out->Reset();
    Frame request;
    request.kind = FrameKind::kCreate;
    request.classId = classId;
    request.iid = iid;
    Frame reply;
    HRESULT hr = Call(std::move(request), &reply);
    if (Failed(hr)) return hr;
    if (Failed(reply.result)) return reply.result;
    if (reply.value.object.owner != ObjectOwner::kSender) return E_NOINTERFACE;
    *out =
        ComPtr<IDispatch>::Adopt(new RemoteObject(shared_from_this(), reply.value.object.id, iid));
    (*out)->AddRef();
    return S_OK;
}

// Only begins the end. Shutting the socket down makes the reading side see the end of the stream,
// after which the watcher runs Shutdown. Closing again does nothing.
void Connection::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open) return;
        m_open = false;
    }
    ::shutdown(m_socket, SHUT_RDWR);
    // The watcher may be lingering here instead of polling. With m_open false it no longer leaves
    // the socket to callers, so it goes on and meets the end.
    m_turnFree.notify_all();
}

// Returns after the last step of Shutdown, when the closed handler has already run. That handler
// must therefore not wait here itself.
void Connection::WaitClosed() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_readerDone.wait(lock, [&] { return m_finished; });
}

bool Connection::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

size_t Connection::ExportedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exports.size();
}

// The watcher's loop. Leaving it because the connection ended leads to Shutdown; leaving it
// because the watch was taken over while serving does not, since another thread goes on watching.
void Connection::Watch() {
    while (AwaitInput()) {
        // A caller got the turn first, or the end was reached; AwaitInput tells which.
        if (!TakeReadTurn()) continue;
        // A caller may have read what stirred the socket before the turn
        // came here.
        std::optional<Frame> kept;
        // With nothing left to read, the turn ends as after a frame, instead of holding it in a
        // wait that callers could be doing.
        EndReadTurn(ReceiveWaiting() ? ReadAndDispatch(&kept) : ReadOutcome::kFrame);
        // Served after the turn has ended, so that others can read while the request runs.
        if (kept && !ServeWatching(*kept)) return;
    }
    Shutdown();
}

// Serves a request on the watcher's own thread and so spares the hand-over to a worker. Meanwhile
// the watch is up for taking, and the result tells whether this thread still has it.
bool Connection::ServeWatching(const Frame& request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before the standby is armed, which may call TakeVacantWatch at once and has to find
        // the flag.
        m_watchVacant = true;
    }
    // Without the standby, a worker watches at once.
    if (!StandbyWatch::Shared().Arm(m_standby)) TakeVacantWatch();
    const Frame reply = Reply(request);
    // The watch comes back before the reply goes: the client's next call
    // may come as soon as it has the reply.
    bool kept;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // This exchange and the one in TakeVacantWatch compete for the flag under the lock. Just
        // one of them finds it true, so there is one watcher afterwards, not two or none.
        kept = std::exchange(m_watchVacant, false);
    }
    if (kept) StandbyWatch::Shared().Disarm(m_standby);
    Send(reply);
    // Counted as serving until the reply has gone, so that the connection does not look idle
    // before that.
    EndServing();
    return kept;
}

void Connection::TakeVacantWatch() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!std::exchange(m_watchVacant, false)) return;
    }
    // The worker becomes the watcher and keeps the connection alive through its own share.
    WorkerPool::Shared().Run([self = shared_from_this()] { self->Watch(); });
}

// True when the socket has something to look at, false when the connection has ended. It does not
// take the read turn, so a caller may still get there first.
bool Connection::AwaitInput() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Whoever makes the watcher needed wakes it; looking again
            // after each linger covers a linger that has run out.
            while (!m_ended && LeaveToCallers()) m_turnFree.wait_for(lock, kCallerLinger);
            if (m_ended) return false;
        }
        if (SocketStirs(m_socket, m_idleMs > 0 ? static_cast<int>(m_idleMs) : -1)) return true;
        // Silent for the idle time: a peer that keeps a connection with
        // nothing going on is let go.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_reading && NothingGoingOn()) {
            // Set under the lock, so that no caller can take the turn any more. A call that slips
            // in before Shutdown gets the end result from there.
            m_ended = true;
            return false;
        }
    }
}

// Needs the lock. Tells the watcher to stay off the socket while a caller is reading or is likely
// to read soon, so that they do not both wake for the same input.
bool Connection::LeaveToCallers() const {
    // A closing connection needs its watcher at once, to find the end and run Shutdown.
    if (!m_open) return false;
    if (m_reading) return true;
    // Callbacks come one after the other, and so do a client's calls: the
    // callers read them.
    const bool exchanging = !m_pending.empty() || m_serving > 0 || m_role == Role::kClient;
    // With the last exchange at 0 ms, the watcher still stays away at 9 ms and polls again from 10
    // ms on.
    return exchanging && std::chrono::steady_clock::now() < m_lastExchange + kCallerLinger;
}

// Needs the lock. A wake-up that would only send the watcher back to sleep is spared.
void Connection::WakeWatcherIfNeeded() {
    if (m_ended || !LeaveToCallers()) m_turnFree.notify_all();
}

// The flag also guards the read buffer and its offsets, which no mutex covers: only the thread
// that set it may touch them.
bool Connection::TakeReadTurn() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_reading || m_ended) return false;
    m_reading = true;
    return true;
}

void Connection::EndReadTurn(ReadOutcome outcome) {
    // Wakes a watcher that is polling the socket. It then fails to get the turn, finds m_ended and
    // goes on to Shutdown.
    if (outcome == ReadOutcome::kEnd) ::shutdown(m_socket, SHUT_RDWR);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reading = false;
    if (outcome == ReadOutcome::kEnd) m_ended = true;
    WakeWatcherIfNeeded();
    // A caller still waiting for its reply may take the turn now.
    for (const std::shared_ptr<CallWaiter>& waiter : m_waiting) waiter->Wake();
}

// Goes on until the buffer is empty, because a poll cannot see bytes already taken from the
// socket: the next reader would wait for a frame that had arrived. One run can therefore dispatch
// several frames, of which at most one request is left in `keep`.
Connection::ReadOutcome Connection::ReadAndDispatch(std::optional<Frame>* keep) {
    // The turn is handed on with nothing read ahead.
    do {
        if (ReadFrame(keep) == ReadOutcome::kEnd) return ReadOutcome::kEnd;
    } while (m_inStart < m_inEnd);
    return ReadOutcome::kFrame;
}

// Reads a length and then the body it announces. The end of the stream, a damaged frame and an
// Error frame all give kEnd, after which the stream is not read further.
Connection::ReadOutcome Connection::ReadFrame(std::optional<Frame>* keep) {
    uint8_t lengthBytes[kFrameLengthSize];
    if (!Receive(lengthBytes, sizeof lengthBytes, false)) return ReadOutcome::kEnd;
    const uint32_t length = ReadFrameLength(lengthBytes);
    if (CheckFrameLength(length) != FrameStatus::kOk) {
        SendError(RPC_E_INVALID_DATAPACKET,
                  length < 5 ? "frame shorter than its header" : "frame over the size limit");
        return ReadOutcome::kEnd;
    }
    Frame frame;
    std::string what;
    FrameStatus status;
    // The whole body is already here, so it is decoded in place without a copy.
    if (m_inEnd - m_inStart >= length) {
        status = DecodeFrameBody(std::span(m_in.data() + m_inStart, length), &frame, &what);
        m_inStart += length;
    } else {
        std::vector<uint8_t> body;
        while (body.size() < length) {
            const size_t at = body.size();
            // Memory follows the bytes that arrive, not the length announced: a body of 150 KiB
            // grows by 64, 64 and 22 KiB.
            body.resize(at + std::min<size_t>(length - at, kReadPiece));
            if (!Receive(body.data() + at, body.size() - at, true)) return ReadOutcome::kEnd;
        }
        status = DecodeFrameBody(body, &frame, &what);
    }
    if (status != FrameStatus::kOk) {
        SendError(RPC_E_INVALID_DATAPACKET, what);
        return ReadOutcome::kEnd;
    }
    if (frame.kind == FrameKind::kError) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // This becomes the result of the calls still pending and of later ones. A success code
        // would hide the end from them, so it is replaced.
        m_endResult = Failed(frame.result) ? frame.result : RPC_E_DISCONNECTED;
        return ReadOutcome::kEnd;
    }
    Dispatch(std::move(frame), keep);
    return ReadOutcome::kFrame;
}

// The condition of a caller's wait, which does the reading itself when the turn is free. False
// sends the caller back to its waiter until something wakes it.
bool Connection::ReadForCall(const PendingCall& pending) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (pending.done) return true;
        // Whoever reads hands the reply over; at the end, Shutdown does. A
        // caller with calls posted to it runs them before it may block in
        // a read: the other end may be waiting for their answers.
        if (m_reading || m_ended || m_posted.count(pending.waiter.get())) return false;
        m_reading = true;
    }
    // Ending the turn wakes this caller too, to look again.
    EndReadTurn(ReadAndDispatch(nullptr));
    std::lock_guard<std::mutex> lock(m_mutex);
    return pending.done;
}

// Fills all of `count`, buffered bytes first. False means the end of the stream, a failure or a
// silence that is not allowed. `midFrame` says that part of the frame was read before.
bool Connection::Receive(uint8_t* bytes, size_t count, bool midFrame) {
    size_t done = TakeBuffered(bytes, count);
    while (done < count) {
        // The wait is a poll for input, not the read: a thread blocked in a
        // read of the socket shares its wait with the socket's writers and
        // is woken for nothing each time the peer takes in what this end
        // sent.
        if (!SocketStirs(m_socket, m_idleMs > 0 ? static_cast<int>(m_idleMs) : -1)) {
            // Silent for the idle time: a peer that stalls inside a frame,
            // or that keeps a connection with nothing going on, is let go.
            if (midFrame || done > 0) return false;
            std::lock_guard<std::mutex> lock(m_mutex);
            // Between frames silence is allowed as long as an exported object, a pending call or a
            // request being served remains.
            if (NothingGoingOn()) return false;
            continue;
        }
        // A short piece comes through the buffer, so that what follows it
        // comes in the same read; a long one goes straight to its place.
        const bool direct = count - done >= kReadBuffer;
        if (!direct && m_in.empty()) m_in.resize(kReadBuffer);
        uint8_t* into = direct ? bytes + done : m_in.data();
        const ssize_t got =
            ::recv(m_socket, into, direct ? count - done : m_in.size(), MSG_DONTWAIT);
        // Input that poll announced may be gone by now. The read does not block, so the loop goes
        // back to the poll with its timeout.
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) return false;
        if (direct) {
            done += static_cast<size_t>(got);
        } else {
            // Nothing is overwritten: bytes are still missing, so TakeBuffered has already emptied
            // the buffer.
            m_inStart = 0;
            m_inEnd = static_cast<size_t>(got);
            done += TakeBuffered(bytes + done, count - done);
        }
    }
    return true;
}

// Takes in what has arrived without blocking; false when there is nothing. It fills the buffer
// from the start, so the buffer must be empty, as ReadAndDispatch leaves it.
bool Connection::ReceiveWaiting() {
    if (m_in.empty()) m_in.resize(kReadBuffer);
    for (;;) {
        const ssize_t got = ::recv(m_socket, m_in.data(), m_in.size(), MSG_DONTWAIT);
        if (got > 0) {
            m_inStart = 0;
            m_inEnd = static_cast<size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        // The end of the stream or a failure: the next read meets it again.
        return !(got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    }
}

size_t Connection::TakeBuffered(uint8_t* bytes, size_t count) {
    const size_t taken = std::min(count, m_inEnd - m_inStart);
    std::copy_n(m_in.data() + m_inStart, taken, bytes);
    m_inStart += taken;
    if (m_inStart == m_inEnd) m_inStart = m_inEnd = 0;
    return taken;
}

// Needs the lock. An exported object alone keeps the connection, since the other end may hold its
// proxy for a long time without sending anything.
bool Connection::NothingGoingOn() const {
    return m_exports.empty() && m_pending.empty() && m_serving == 0;
}

// Run by the watcher once reading has ended. Calls are completed first, then the objects go, then
// the closed handler runs, and only then are the threads in WaitClosed let go.
void Connection::Shutdown() {
    std::map<uint64_t, ComPtr<IUnknown>> exports;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
        // Emptied under the lock but released after it, as an object's last release may run code
        // that comes back to this connection and needs the lock.
        exports.swap(m_exports);
        for (auto& [id, pending] : m_pending) {
            pending->done = true;
            pending->reply = Frame();
            // A waiting call sees the end as if it had been answered with it: Call returns S_OK
            // and the failure is in the reply's result.
            pending->reply.result = m_endResult;
            pending->waiter->Wake();
        }
    }
    ::shutdown(m_socket, SHUT_RDWR);
    // Done while this thread still holds the connection, so the descriptor is open.
    StandbyWatch::Shared().Remove(m_standby);
    exports.clear();  // releases the objects, outside the lock
    // Called without the lock, so that the handler may ask the connection for its state.
    if (m_closed) m_closed(*this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
    m_readerDone.notify_all();
}

// Encodes before locking, then holds the send lock for the whole frame, so that frames from
// several threads do not mix on the socket.
bool Connection::Send(const Frame& frame) {
    const std::vector<uint8_t> bytes = EncodeFrame(frame);
    std::lock_guard<std::mutex> lock(m_sendMutex);
    size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a vanished
        // peer an error here instead of a signal that could end the process.
        const ssize_t n = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void Connection::SendError(HRESULT result, const std::string& message) {
    Frame error;
    error.kind = FrameKind::kError;
    error.result = result;
    error.excepDescription = Bstr(std::u16string(message.begin(), message.end()));
    // Whether it arrives does not matter here, as the reader that reports the error ends the
    // connection anyway.
    Send(error);
}

// Sends a request and waits for its reply, serving callbacks meanwhile. S_OK says only that the
// wait is over: the other end's own result is in the reply and has to be checked as well.
HRESULT Connection::Call(Frame request, Frame* reply) {
    PendingCall pending;
    pending.waiter = CurrentCallWaiter();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open) return m_endResult;
        request.callId = ++m_nextCallId;
        // Entered before the request goes out, since another thread may read the reply before Send
        // returns.
        m_pending[request.callId] = &pending;
        m_waiting.push_back(pending.waiter);
    }
    const uint32_t callId = request.callId;
    const bool sent = Send(request);
    if (sent) {
        pending.waiter->WaitUntil([&] { return ReadForCall(pending); });
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // `pending` lives on this stack. Readers reach it through the table under the lock, so once
    // erased it can go out of scope.
    m_pending.erase(callId);
    // Searched from the back, as nested calls of one thread list the same waiter more than once
    // and the innermost ends first.
    for (auto it = m_waiting.end(); it != m_waiting.begin();) {
        --it;
        if (*it == pending.waiter) {
            m_waiting.erase(it);
            break;
        }
    }
    if (sent) {
        // A call made while serving a request is a callback.
        if (m_serving > 0 || m_role == Role::kClient)
            m_lastExchange = std::chrono::steady_clock::now();
        WakeWatcherIfNeeded();
        *reply = std::move(pending.reply);
        return S_OK;
    }
    // A send fails when the other end has gone: let the readers take in
    // what it sent last (an Error frame gives the reason).
    m_turnFree.notify_all();
    // m_endResult is read only after Shutdown, when an Error frame still on its way has been taken
    // in.
    m_readerDone.wait(lock, [&] { return m_finished; });
    return m_endResult;
}

void Connection::SendRelease(uint64_t id) {
    // After the end no release is needed: Shutdown drops the whole table.
    if (!IsOpen()) return;
    Frame release;
    release.kind = FrameKind::kRelease;
    release.objectId = id;
    Send(release);
}

// Turns a value into its wire form. An object that is a proxy of this connection goes back under
// its own id, so the other end gets its original; any other, a proxy of another connection
// included, is exported.
WireValue Connection::Marshal(const Variant& value) {
    WireValue wire;
    wire.type = value.Type();
    wire.number = value.Number();
    wire.text = value.Text();
    IUnknown* object = value.Object();
    if (!object) return wire;
    if (auto* remote = dynamic_cast<RemoteObject*>(object); remote && remote->Owner() == this) {
        wire.object = {ObjectOwner::kReceiver, remote->Id()};
        return wire;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Shutdown may already have emptied the table, and an entry added now would be released by
    // nobody until the connection goes.
    if (!m_open) return WireValue();
    // An object sent twice gets two entries, so that the release from one proxy does not take it
    // away from the other.
    const uint64_t id = ++m_nextExportId;
    m_exports.emplace(id, ComPtr<IUnknown>(object));
    wire.object = {ObjectOwner::kSender, id};
    return wire;
}

HRESULT Connection::Unmarshal(const WireValue& value, Variant* out) {
    out->Clear();
    switch (value.type) {
        case VT_EMPTY:
            return S_OK;
        case VT_NULL:
            *out = Variant();
            return S_OK;
        case VT_I4:
            *out = Variant::I4(value.number);
            return S_OK;
        case VT_ERROR:
            *out = Variant::Error(value.number);
            return S_OK;
        case VT_BOOL:
            *out = Variant::Bool(value.number != 0);
            return S_OK;
        case VT_BSTR:
            *out = Variant::Text(value.text);
            return S_OK;
        default:
            break;
    }
    ComPtr<IUnknown> object;
    // The owner is named from the sender's side: what the sender owns needs a proxy here, and what
    // the receiver owns is looked up in this end's table.
    if (value.object.owner == ObjectOwner::kSender) {
        object = ComPtr<IUnknown>::Adopt(
            new RemoteObject(shared_from_this(), value.object.id, IID_IDispatch));
        object->AddRef();
    } else if (value.object.owner == ObjectOwner::kReceiver) {
        object = FindExport(value.object.id);
        // The id is in no entry of this end, so the value cannot be rebuilt.
        if (!object) return RPC_E_INVALID_DATAPACKET;
    }
    if (value.type == VT_DISPATCH) {
        ComPtr<IDispatch> dispatch;
        // A missing object passes as a null interface; only an object without IDispatch is a
        // mismatch.
        if (object && Failed(object.As(IID_IDispatch, &dispatch))) return DISP_E_TYPEMISMATCH;
        *out = Variant::Dispatch(dispatch.Get());
    } else {
        *out = Variant::Unknown(object.Get());
    }
    return S_OK;
}

// The reference is taken under the lock, so the object outlasts a Release frame that arrives while
// it is being called.
ComPtr<IUnknown> Connection::FindExport(uint64_t id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_exports.find(id);
    return it == m_exports.end() ? ComPtr<IUnknown>() : it->second;
}

// Runs on the reading thread, so it hands requests on instead of serving them: a slow object would
// hold up the replies behind it.
void Connection::Dispatch(Frame frame, std::optional<Frame>* keep) {
    if (frame.kind == FrameKind::kReply) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_pending.find(frame.callId);
        if (it == m_pending.end()) return;  // an answer nobody waits for any more
        it->second->reply = std::move(frame);
        it->second->done = true;
        it->second->waiter->Wake();
        return;
    }
    if (frame.kind == FrameKind::kRelease) {
        ComPtr<IUnknown> released;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_exports.find(frame.objectId);
        if (it != m_exports.end()) {
            released = std::move(it->second);
            m_exports.erase(it);
        }
        // `released` is declared before the guard, so it goes after the unlock.
        return;
    }
    auto self = shared_from_this();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted on arrival, not when served, so that a queued request already keeps the
        // connection from ending as idle.
        ++m_serving;
        // A call that comes while this end waits for a reply is a callback.
        if (!m_pending.empty()) m_lastExchange = std::chrono::steady_clock::now();
        if (m_role == Role::kClient && !m_waiting.empty()) {
            // The wait begun last gets the callback. Its Post runs under the lock, so a waiter
            // must only queue the item there: running it would ask for the same lock again.
            const std::shared_ptr<CallWaiter>& waiter = m_waiting.back();
            ++m_posted[waiter.get()];
            waiter->Post([self, waiter, request = std::move(frame)] {
                // Uncounted before it is served, because a call made from inside the request must
                // be free to read its own reply.
                self->TakePosted(waiter.get());
                self->ServeCounted(request);
            });
            return;
        }
    }
    // The watcher keeps the first request of a run for itself. Further ones, and those read by a
    // caller, go to workers.
    if (keep && !*keep) {
        *keep = std::move(frame);
        return;
    }
    WorkerPool::Shared().Run([self, request = std::move(frame)] { self->ServeCounted(request); });
}

void Connection::ServeCounted(const Frame& request) {
    Send(Reply(request));
    EndServing();
}

void Connection::EndServing() {
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_serving;
    WakeWatcherIfNeeded();
}

void Connection::TakePosted(const CallWaiter* waiter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_posted.find(waiter);
    // Erased at zero, as ReadForCall tests only whether an entry exists.
    if (it != m_posted.end() && --it->second == 0) m_posted.erase(it);
}

// Gives a reply for every request, so that the caller is not left waiting: an exception becomes
// RPC_E_SERVERFAULT, and what was filled in before it is thrown away.
Frame Connection::Reply(const Frame& request) {
    Frame reply;
    try {
        reply = Answer(request);
    } catch (...) {
        reply = Frame();
        reply.result = RPC_E_SERVERFAULT;
    }
    // Set last, as Answer builds a whole new frame without them.
    reply.kind = FrameKind::kReply;
    reply.callId = request.callId;
    return reply;
}

// Carries out one request on an object of this end. Creating needs no table entry; everything else
// names one, and an id not in the table gives RPC_E_DISCONNECTED.
Frame Connection::Answer(const Frame& request) {
    Frame reply;
    if (request.kind == FrameKind::kCreate) {
        ComPtr<IUnknown> object;
        reply.result =
            m_create ? m_create(request.classId, request.iid, &object) : CLASS_E_CLASSNOTAVAILABLE;
        if (Succeeded(reply.result)) reply.value = Marshal(Variant::Unknown(object.Get()));
        return reply;
    }
    ComPtr<IUnknown> object = FindExport(request.objectId);
    if (!object) {
        reply.result = RPC_E_DISCONNECTED;
        return reply;
    }
    if (request.kind == FrameKind::kQueryInterface) {
        ComPtr<IUnknown> asked;
        reply.result = object.As(request.iid, &asked);
        // The interface asked for gets an entry of its own, apart from the one it was reached
        // through.
        if (Succeeded(reply.result)) reply.value = Marshal(Variant::Unknown(asked.Get()));
        return reply;
    }
    ComPtr<IDispatch> dispatch;
    reply.result = object.As(IID_IDispatch, &dispatch);
    if (Failed(reply.result)) return reply;
    if (request.kind == FrameKind::kGetIDsOfNames) {
        std::vector<std::u16string> names;
        for (const Bstr& name : request.names) names.push_back(name.ToWide());
        reply.result = dispatch->GetIDsOfNames(request.iid, names, &reply.dispIds);
        return reply;
    }
    if (request.kind == FrameKind::kInvoke) {
        InvokeOne(dispatch.Get(), request, request.args, &reply);
        return reply;
    }
    // A batch: the calls in order until one fails, or the client has gone.
    int32_t made = 0;
    for (const std::vector<WireValue>& args : request.batch) {
        if (!IsOpen()) {
            reply.result = RPC_E_DISCONNECTED;
            break;
        }
        // Counted before the call, so that one that fails is included: a failure in the third
        // gives 3.
        ++made;
        InvokeOne(dispatch.Get(), request, args, &reply);
        if (Failed(reply.result)) break;
    }
    // Takes the place of the last call's result. A batch returns only the count, with the outcome
    // and exception details of its last call.
    reply.value = WireValue();
    reply.value.type = VT_I4;
    reply.value.number = made;
    return reply;
}

// Makes one call with arguments rebuilt from the wire and puts its outcome into `reply`. The batch
// loop reuses the same reply, so each call that is made overwrites the one before.
void Connection::InvokeOne(IDispatch* dispatch, const Frame& request,
                           const std::vector<WireValue>& args, Frame* reply) {
    DispParams params;
    for (const WireValue& arg : args) {
        Variant value;
        reply->result = Unmarshal(arg, &value);
        // An argument that cannot be rebuilt stops the call before the object sees any of them.
        if (Failed(reply->result)) return;
        params.args.push_back(std::move(value));
    }
    Variant result;
    ExcepInfo excepInfo;
    reply->result =
        dispatch->Invoke(request.dispId, request.iid, request.flags, params, &result, &excepInfo);
    // Filled in even when the call failed, so that the exception details reach the caller together
    // with the failure code.
    reply->value = Marshal(result);
    reply->excepCode = excepInfo.scode;
    reply->excepSource = std::move(excepInfo.source);
    reply->excepDescription = std::move(excepInfo.description);
}

}  // namespace platform::com
