// One connection of the object transport (frames: frame.h), seen from
// either end.
//
// Each end keeps a table of the objects it has handed out over the
// connection: every object reference sent is a new entry holding one
// reference, and the receiver's proxy (RemoteObject) gives it back with a
// Release frame when its own last reference goes. When the connection is
// lost, every entry is released, every call waiting for a reply fails with
// RPC_E_DISCONNECTED (or the result of the Error frame that ended it), and
// every later call through a proxy fails the same way.
//
// One thread at a time reads the socket: it holds the read turn. A thread
// waiting for a reply takes the turn itself when it is free and reads until
// its reply has come, handing on whatever else arrives meanwhile; while no
// call waits, the watcher of the connection reads. So a reply reaches its
// caller without passing through another thread. While callbacks go back
// and forth (a call arrives while this end waits for a reply, or this end
// makes a call while it serves a request), and on a client's end while its
// calls follow one another, the callers read alone and the watcher sleeps
// until the exchange ends or pauses for a short linger.
// Reads fill a buffer of the connection, so a frame and the frames behind
// it come in one read; a frame's body larger than the buffer is read in
// bounded pieces as they arrive, so a length field alone commits no memory.
// With an idle time, the reader ends the connection when the peer sends
// nothing for that long while a frame is half read, or while the
// connection has nothing going on (no object handed out, no call waiting
// or being served). Calls that arrive run on the client's end on the thread
// waiting for a reply on the connection (call_waiter.h). Otherwise the
// watcher serves the first call it reads itself, so that a request meets no
// hand-off on its way to the reply, and leaves the socket meanwhile to the
// process's standby watch (standby_watch.h): whatever arrives before the
// watcher is back (another call, a callback's reply, the end) makes the
// standby hand the watch to a worker of the process's pool (worker_pool.h).
// So a client's calls that follow one another are all read and answered by
// one thread, which wakes no other. Without the standby, the watch goes to
// a worker at once. Any other call the watcher reads with its first one
// runs on a worker of its own. The watch begins on a thread of the
// connection's own and moves among the pool's workers in this way: the
// watcher is whichever thread holds it.
// A batch of calls (InvokeBatch) runs there in order, one after the other,
// and stops at the first failure or when the connection ends. A call whose
// handler throws is answered with RPC_E_SERVERFAULT. A damaged frame is
// answered with an Error frame and ends that connection alone.
//
// All members are thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/call_waiter.h"
#include "platform/com/dispatch.h"
#include "platform/com/frame.h"

namespace platform::com {

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    enum class Role { kServer, kClient };
    // Makes an object of class `classId` and queries it for `iid`.
    using CreateHandler =
        std::function<HRESULT(const Iid& classId, const Iid& iid, ComPtr<IUnknown>* out)>;
    // Called once by the watcher when the connection has ended.
    using ClosedHandler = std::function<void(Connection&)>;

    // Takes over `socket` (a connected stream socket) and starts the watch;
    // `idleMs` 0 waits for the peer without a limit.
    static std::shared_ptr<Connection> Open(int socket, Role role, CreateHandler create = {},
                                            ClosedHandler closed = {}, uint32_t idleMs = 0);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Asks the other end for a new object of class `classId`, queried for
    // `iid`; *out is a proxy to it.
    HRESULT CreateInstance(const Iid& classId, const Iid& iid, ComPtr<IDispatch>* out);

    // Ends the connection (the watcher finishes the clean-up).
    void Close();
    // Waits until the watcher has finished the clean-up.
    void WaitClosed();
    bool IsOpen() const;

    // For proxies: sends `request` (its call id is assigned here) and waits
    // for the reply. Fails with the connection's end result when it is lost.
    HRESULT Call(Frame request, Frame* reply);
    // For proxies: gives back the table entry `id` of the other end.
    void SendRelease(uint64_t id);
    // A value to send: objects enter the table (or go back as the other
    // end's own, when they are its proxies).
    WireValue Marshal(const Variant& value);
    // A value received; RPC_E_INVALID_DATAPACKET for an unknown own object.
    HRESULT Unmarshal(const WireValue& value, Variant* out);

    // The number of objects this end has handed out and not got back.
    size_t ExportedCount() const;

  private:
    struct PendingCall {
        std::shared_ptr<CallWaiter> waiter;
        bool done = false;
        Frame reply;
    };

    Connection(int socket, Role role, CreateHandler create, ClosedHandler closed, uint32_t idleMs);

    // What reading one frame came to.
    enum class ReadOutcome { kFrame, kEnd };

    void Watch();
    // Waits, without the read turn, until the socket has something to read
    // (true) or the connection is to end (false).
    bool AwaitInput();
    // The read turn is free or held by nobody; takes it when free.
    bool TakeReadTurn();
    void EndReadTurn(ReadOutcome outcome);
    // With the read turn: reads frames and hands them on until nothing is
    // left in the buffer. With `keep`, the first request to serve on a
    // worker goes there instead, counted in m_serving.
    ReadOutcome ReadAndDispatch(std::optional<Frame>* keep);
    ReadOutcome ReadFrame(std::optional<Frame>* keep);
    // For a caller waiting for `pending`: reads a frame when the turn is
    // free. True once the reply (or the end) has come.
    bool ReadForCall(const PendingCall& pending);
    // With the read turn and an empty buffer: fills the buffer with what
    // the socket holds, without waiting. False when it holds nothing.
    bool ReceiveWaiting();
    // Fills `bytes` from the buffer, then from the socket.
    bool Receive(uint8_t* bytes, size_t count, bool midFrame);
    // Moves up to `count` buffered bytes to `bytes`; how many it moved.
    size_t TakeBuffered(uint8_t* bytes, size_t count);
    // With m_mutex held: the watcher leaves the socket to callers for now.
    bool LeaveToCallers() const;
    // With m_mutex held: wakes the watcher when it is to read again.
    void WakeWatcherIfNeeded();
    // With m_mutex held: no object handed out, no call waiting or served.
    bool NothingGoingOn() const;
    void Shutdown();
    bool Send(const Frame& frame);
    void SendError(HRESULT result, const std::string& message);
    void Dispatch(Frame frame, std::optional<Frame>* keep);
    // A call posted to `waiter` has begun to run.
    void TakePosted(const CallWaiter* waiter);
    // The reply to `request`; a handler's exception makes it
    // RPC_E_SERVERFAULT.
    Frame Reply(const Frame& request);
    // Sends the reply to a request counted in m_serving, then EndServing.
    void ServeCounted(const Frame& request);
    // Counts a request out of m_serving.
    void EndServing();
    // On the watcher: ServeCounted, the socket left to the standby watch
    // meanwhile. True when the watch is still the caller's afterwards.
    bool ServeWatching(const Frame& request);
    // On the standby: hands the watch to a worker while it is vacant.
    void TakeVacantWatch();
    Frame Answer(const Frame& request);
    // One call of an Invoke or InvokeBatch request with `args`: fills the
    // result, value and exception fields of *reply.
    void InvokeOne(IDispatch* dispatch, const Frame& request, const std::vector<WireValue>& args,
                   Frame* reply);
    ComPtr<IUnknown> FindExport(uint64_t id) const;

    const int m_socket;
    const Role m_role;
    const CreateHandler m_create;
    const ClosedHandler m_closed;
    const uint32_t m_idleMs;

    std::mutex m_sendMutex;
    mutable std::mutex m_mutex;
    std::condition_variable m_readerDone;
    std::condition_variable m_turnFree;
    bool m_open = true;
    bool m_reading = false;  // a thread holds the read turn
    bool m_ended = false;    // the socket has given its last frame
    bool m_finished = false;
    HRESULT m_endResult = RPC_E_DISCONNECTED;
    uint32_t m_nextCallId = 0;
    std::map<uint32_t, PendingCall*> m_pending;
    std::vector<std::shared_ptr<CallWaiter>> m_waiting;
    std::map<const CallWaiter*, size_t> m_posted;  // calls posted to a waiter, not yet begun
    size_t m_serving = 0;                          // requests being answered
    uint64_t m_standby = 0;      // the socket's registration with the standby watch
    bool m_watchVacant = false;  // the watcher serves; the standby watches
    // A callback made or received; on a client, also a call that ended.
    std::chrono::steady_clock::time_point m_lastExchange;
    // Read ahead of the frame being read: only the holder of the read turn
    // touches these, and the buffer is empty whenever the turn is free.
    std::vector<uint8_t> m_in;
    size_t m_inStart = 0;
    size_t m_inEnd = 0;
    uint64_t m_nextExportId = 0;
    std::map<uint64_t, ComPtr<IUnknown>> m_exports;
};

// Calls method `id` of the remote object behind `proxy` (a proxy of this
// transport; E_INVALIDARG for any other object) once with each entry of
// `calls`, in order, in one frame: the other end stops at the first
// failure, which is returned. *made is the number of calls the other end
// made, the failing one included (0 when the connection failed). At most
// kMaxBatchCalls calls, whose encoded frame must stay within
// kMaxFrameLength.
HRESULT InvokeBatch(IDispatch* proxy, DispId id, const Iid& iid, uint16_t flags,
                    const std::vector<DispParams>& calls, size_t* made);

// Registers how to build a typed proxy for interface `iid` (an interface
// derived from IDispatch whose methods are dispatch ids 1, 2, ... in
// order): `make` wraps the generic proxy and returns the interface pointer
// with one reference. Register before any connection opens.
using ProxyFactory = void* (*)(ComPtr<IDispatch> remote);
void RegisterInterfaceProxy(const Iid& iid, ProxyFactory make);

}  // namespace platform::com
