/*
 * Implements the recursive lock, its lazily built holder and the scope guard. A guard on a lazy
 * lock calls Get, which builds the lock under a spin flag and afterwards takes only the fast path.
 */
#include "mt/libraries/mtbase/lock.h"

#include <thread>

namespace MTBase {

void CQuickLock::Lock() {
    m_section.lock();
}

bool CQuickLock::TryLock() {
    m_section.lock();
    return true;
}

void CQuickLock::Unlock() {
    m_section.unlock();
}

CLazyQuickLock::~CLazyQuickLock() {
    CQuickLock* lock = m_lock.exchange(nullptr, std::memory_order_acq_rel);
    if (lock != nullptr) {
        // The lock lives in m_storage, so it is destroyed in place and not deleted.
        lock->~CQuickLock();
    }
}

CQuickLock* CLazyQuickLock::Get() {
    CQuickLock* lock = m_lock.load(std::memory_order_acquire);
    if (lock != nullptr) {
        return lock;
    }
    while (m_building.exchange(true, std::memory_order_acquire)) {
        std::this_thread::yield();
    }
    // Another thread may have built the lock during the wait, so look again.
    lock = m_lock.load(std::memory_order_relaxed);
    if (lock == nullptr) {
        lock = new (m_storage) CQuickLock;
        m_lock.store(lock, std::memory_order_release);
    }
    m_building.store(false, std::memory_order_release);
    return lock;
}

CTLockGuard::CTLockGuard(CTLockable* lock) : m_lock(lock) {
    m_lock->Lock();
}

CTLockGuard::CTLockGuard(CLazyQuickLock& lock) : m_lock(lock.Get()) {
    m_lock->Lock();
}

CTLockGuard::~CTLockGuard() {
    m_lock->Unlock();
}

}  // namespace MTBase
