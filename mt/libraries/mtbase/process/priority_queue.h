// CPriorityQueue<T>: a heap of elements that blocks its consumers.
//
// The heap lives in a vector: position 0 holds the element that goes first,
// the children of position i are 2i + 1 and 2i + 2. Order: for tasks
// CParallelTaskRep::GoesBefore, an empty task handle going after every
// task; for strings a text goes before another when it compares greater
// (so they leave from 'Z' down to 'A').
//
// Consumers wait on the counted "work" event; each Push wakes one waiting
// consumer, Stop wakes them all. After Stop, PopOrWait and TryPop answer
// "stopped" even while elements remain, so queued elements are never taken.
// WaitUntilIdle blocks until at least `threshold` consumers wait in
// PopOrWait with the heap empty, or the queue is stopped. Any number of
// threads may wait there at once, each with its own threshold: every
// consumer that starts to wait, and Stop, wake them all to check again.
//
// Thread-safe: every operation holds the queue's lock, which is released
// before any wait; the events' own locks are taken inside it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "mt/libraries/mtbase/lock.h"
#include "mt/libraries/mtbase/process/mt_event.h"
#include "mt/libraries/mtbase/process/parallel_task.h"
#include "mt/libraries/mtbase/strings/match_mode.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

inline bool MTGoesBefore(const CParallelTask& a, const CParallelTask& b) {
    if (!a) return false;
    if (!b) return true;
    return a->GoesBefore(*b);
}

inline bool MTGoesBefore(const CUniStr& a, const CUniStr& b) {
    return a.Compare(b) == kMTCompareGreater;
}

template <class T>
class CPriorityQueue {
  public:
    static constexpr int32_t kTaken = 1;
    static constexpr int32_t kStopped = 2;
    static constexpr int32_t kEmpty = 0;

    CPriorityQueue() = default;
    CPriorityQueue(const CPriorityQueue&) = delete;
    CPriorityQueue& operator=(const CPriorityQueue&) = delete;

    void Push(const T& element) {
        CTLockGuard guard(&m_lock);
        m_heap.push_back(element);
        SiftUp(m_heap.size() - 1);
        if (m_waiting > 0) {
            --m_waiting;
            m_work.Signal();
        }
    }

    // The first element into `out` (kTaken), waiting while the heap is
    // empty; kStopped once the queue is stopped.
    int32_t PopOrWait(T& out) {
        CTLockGuard guard(&m_lock);
        while (!m_stopped) {
            if (!m_heap.empty()) {
                out = TakeFirst();
                return kTaken;
            }
            ++m_waiting;
            WakeIdleWaiters();
            m_lock.Unlock();
            m_work.Wait();
            m_lock.Lock();
        }
        return kStopped;
    }

    // kStopped, kTaken with the first element in `out`, or kEmpty.
    int32_t TryPop(T& out) {
        CTLockGuard guard(&m_lock);
        if (m_stopped) return kStopped;
        if (m_heap.empty()) return kEmpty;
        out = TakeFirst();
        return kTaken;
    }

    void Stop() {
        CTLockGuard guard(&m_lock);
        m_stopped = true;
        while (m_waiting > 0) {
            --m_waiting;
            m_work.Signal();
        }
        WakeIdleWaiters();
    }

    void WaitUntilIdle(int32_t threshold) {
        CTLockGuard guard(&m_lock);
        while (!m_stopped && (m_waiting < threshold || !m_heap.empty())) {
            ++m_idleWaiters;
            m_lock.Unlock();
            m_idle.Wait();
            m_lock.Lock();
        }
    }

    bool IsStopped() {
        CTLockGuard guard(&m_lock);
        return m_stopped;
    }
    int32_t GetWaitingCount() {
        CTLockGuard guard(&m_lock);
        return m_waiting;
    }
    int32_t GetCount() {
        CTLockGuard guard(&m_lock);
        return static_cast<int32_t>(m_heap.size());
    }

  private:
    // One signal for each thread in WaitUntilIdle; each takes one and checks
    // its condition again. Called under the lock.
    void WakeIdleWaiters() {
        while (m_idleWaiters > 0) {
            --m_idleWaiters;
            m_idle.Signal();
        }
    }

    void SiftUp(size_t i) {
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (!MTGoesBefore(m_heap[i], m_heap[parent])) break;
            std::swap(m_heap[i], m_heap[parent]);
            i = parent;
        }
    }

    T TakeFirst() {
        T first = std::move(m_heap.front());
        if (m_heap.size() > 1) m_heap.front() = std::move(m_heap.back());
        m_heap.pop_back();
        size_t i = 0;
        for (;;) {
            const size_t left = 2 * i + 1;
            if (left >= m_heap.size()) break;
            const size_t right = left + 1;
            size_t child = left;
            if (right < m_heap.size() && MTGoesBefore(m_heap[right], m_heap[left])) child = right;
            if (!MTGoesBefore(m_heap[child], m_heap[i])) break;
            std::swap(m_heap[child], m_heap[i]);
            i = child;
        }
        return first;
    }

    std::vector<T> m_heap;
    CMTEvent m_work;
    int32_t m_waiting = 0;
    int32_t m_idleWaiters = 0;  // threads in WaitUntilIdle not yet signalled
    CMTEvent m_idle;
    bool m_stopped = false;
    CQuickLock m_lock;
};

}  // namespace MTBase
