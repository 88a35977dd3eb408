/*
 * Starts threads, tracks them in a global registry and ends them in a fixed order. Begin creates
 * the std::thread, registers the body and only then opens its gate; ThreadProcedure waits there,
 * runs the body, unregisters it and marks it finished. The registry's handle keeps a running body
 * alive, and one lock guards both the vector and the index stored in each body. Ids come from one
 * atomic counter shared by begun threads and by foreign threads that ask for a number.
 */
#include "mt/libraries/mtbase/process/mt_thread.h"

#include <system_error>
#include <vector>

#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/process/process_error.h"
#include "mt/libraries/mtbase/strings/str.h"
#include "mt/libraries/mtbase/testing/thread_start_fault.h"

namespace MTBase {
namespace {

std::atomic<uint32_t> g_nextThreadId{1};
thread_local uint32_t t_threadId = 0;

// Built on first registration and kept for the life of the process: a
// detached thread may still leave it while the process ends.
CLazyQuickLock g_registryLock;
std::vector<CMTThread>* g_registry = nullptr;  // guarded by g_registryLock

// Call with g_registryLock held, as the null check and the creation are not atomic by themselves.
std::vector<CMTThread>& Registry() {
    if (g_registry == nullptr) g_registry = new std::vector<CMTThread>();
    return *g_registry;
}

// Thread starts still allowed; -1 for no limit (thread_start_fault.h).
std::atomic<int32_t> g_threadStartsLeft{-1};

bool TakeThreadStart() {
    int32_t left = g_threadStartsLeft.load();
    // A failed exchange reloads left and tries again. On success left keeps the old value: with a
    // limit of 1, 0 is stored and left stays 1, so the start is allowed. At -1 the loop is
    // skipped, and at 0 the start is refused.
    while (left > 0 && !g_threadStartsLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left != 0;
}

void LogThreadLine(const char* text, uint32_t id) {
    MTLogWarningLineA(
        CStr::ConcatTextStr(text, CStr::FromInt(static_cast<int32_t>(id), 0, 1, ' ')));
}

}  // namespace

uint32_t MTCurrentThreadId() {
    // Zero marks a thread without a number, which is why the counter starts at 1.
    if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
    return t_threadId;
}

void MTSetThreadStartLimit(int32_t count) {
    g_threadStartsLeft.store(count);
}

int32_t MTProcessorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    // The standard library may return 0 when it cannot tell the count.
    return count == 0 ? 1 : static_cast<int32_t>(count);
}

CMTThreadBase::~CMTThreadBase() {
    if (!m_thread.joinable()) return;
    // A thread cannot join itself, so a body destroyed on its own thread goes on to the warning
    // and detach below.
    if (m_thread.get_id() != std::this_thread::get_id() && m_state.load() == kStateFinished) {
        m_thread.join();  // past its Run: only its last log line remains
        return;
    }
    MTLogWarningLineW(u"A thread is being deleted without being cleaned up!");
    m_thread.detach();
}

void CMTThreadBase::Begin() {
    if (m_hasThread)
        MTThrowProcessError(kMTErrorThreadOrType, "Attempt to begin a thread twice!!", __LINE__);
    m_state.store(kStateBegun);
    m_threadId = g_nextThreadId.fetch_add(1);
    try {
        // A used-up test limit raises the same error type as a real refusal, so both take the
        // catch path below.
        if (!TakeThreadStart())
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        m_thread = std::thread(&CMTThreadBase::ThreadProcedure, this);
    } catch (const std::system_error&) {
        MTThrowProcessError(kMTErrorThreadOrType, "Unable to create a new thread", __LINE__);
    }
    m_hasThread = true;
    try {
        CMTThreadRegistry::Add(this);
    } catch (...) {
        // A plain bool is enough, since the gate's mutex orders this write before the read in
        // ThreadProcedure. The join then lets the thread end before the exception leaves.
        m_abandoned = true;
        m_gate.Signal();
        m_thread.join();
        throw;
    }
    // Must stay the last step: once the gate opens, the thread may finish and drop the last
    // handle, destroying this body.
    m_gate.Signal();
}

void CMTThreadBase::Join() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

int32_t CMTThreadBase::GetRegistryIndex() const {
    CTLockGuard guard(g_registryLock);
    return m_registryIndex;
}

void CMTThreadBase::ThreadProcedure(CMTThreadBase* body) {
    body->m_gate.Wait();
    if (body->m_abandoned) return;
    const uint32_t id = body->m_threadId;
    t_threadId = id;
    LogThreadLine("Beginning thread #", id);
    body->m_state.store(kStateRunning);
    body->Run();
    {
        // Removal drops the registry's handle, which may be the last one; hold keeps the body
        // alive for the state change after it.
        CMTThread hold(body);
        CMTThreadRegistry::Remove(body);
        body->m_state.store(kStateFinished);
    }  // may destroy the body
    LogThreadLine("ending thread #", id);
}

void CMTThread::Begin() {
    if (Get() == nullptr) {
        MTThrowProcessError(kMTErrorThreadOrType, "Begin thread called on a NULL handle", __LINE__);
    }
    Get()->Begin();
}

int32_t CMTThreadRegistry::Add(CMTThreadBase* body) {
    CTLockGuard guard(g_registryLock);
    std::vector<CMTThread>& threads = Registry();
    const auto index = static_cast<int32_t>(threads.size());
    threads.emplace_back(body);
    body->m_registryIndex = index;
    return index;
}

void CMTThreadRegistry::Remove(CMTThreadBase* body) {
    // Declared before the guard, so it is destroyed after the unlock and a body's destructor,
    // which may log or join, does not run under the registry lock.
    CMTThread removed;  // released after the lock
    CTLockGuard guard(g_registryLock);
    const int32_t index = body->m_registryIndex;
    if (index == -1) return;
    std::vector<CMTThread>& threads = Registry();
    if (threads.empty() || index < 0 || static_cast<size_t>(index) >= threads.size()) {
        MTThrowProcessError(kMTErrorThreadOrType, "threading error", __LINE__);
    }
    removed = std::move(threads[index]);
    // With A, B, C registered, removing A moves C to position 0, sets its index to 0 and leaves C,
    // B. When the last entry is removed there is no gap to fill.
    if (static_cast<size_t>(index) + 1 != threads.size()) {
        threads[index] = std::move(threads.back());
        threads[index]->m_registryIndex = index;
    }
    threads.pop_back();
    body->m_registryIndex = -1;
}

int32_t CMTThreadRegistry::GetCount() {
    CTLockGuard guard(g_registryLock);
    return static_cast<int32_t>(Registry().size());
}

CMTThread CMTThreadRegistry::GetAt(int32_t index) {
    CTLockGuard guard(g_registryLock);
    const std::vector<CMTThread>& threads = Registry();
    if (index < 0 || static_cast<size_t>(index) >= threads.size()) return CMTThread();
    // The handle is copied under the lock, so the body stays alive for the caller even if its
    // thread unregisters straight afterwards.
    return threads[index];
}

}  // namespace MTBase
