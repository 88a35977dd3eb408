// Locks of the support layer.
//
// CTLockable is the abstract lock; CQuickLock is its only form, a recursive
// mutex (re-entrant for the owning thread). CTLockGuard holds a lock for one
// scope; every locked region of the library is written with it.
//
// CLazyQuickLock is for static objects that may be used before their own
// static constructor has run (the small-block pool, the thread registry):
// its all-zero state is valid and means "lock not built yet"; the first
// CTLockGuard on it builds the CQuickLock in place. Locks never fail.
#pragma once

#include <atomic>
#include <mutex>
#include <new>

namespace MTBase {

class CTLockable {
  public:
    // Blocks until the calling thread holds the lock.
    virtual void Lock() = 0;
    // Blocks like Lock and returns true; it never fails and never returns
    // early. Callers written for a non-blocking try must not rely on it.
    virtual bool TryLock() = 0;
    // Releases one Lock or TryLock of the calling thread, which must hold it.
    virtual void Unlock() = 0;
    virtual ~CTLockable() = default;
};

// A recursive mutex: the owner may lock it again and must unlock it as many
// times as it locked it.
class CQuickLock : public CTLockable {
  public:
    CQuickLock() = default;
    CQuickLock(const CQuickLock&) = delete;
    CQuickLock& operator=(const CQuickLock&) = delete;

    void Lock() override;
    bool TryLock() override;
    void Unlock() override;

  private:
    std::recursive_mutex m_section;
};

// Storage for one CQuickLock, built on first use. Valid when zero-filled, so
// a namespace-scope instance works before its constructor has run. The first
// use is guarded, so two threads racing to it build the lock once.
class CLazyQuickLock {
  public:
    constexpr CLazyQuickLock() = default;
    // Destroys the lock if it was built and clears the pointer.
    ~CLazyQuickLock();
    CLazyQuickLock(const CLazyQuickLock&) = delete;
    CLazyQuickLock& operator=(const CLazyQuickLock&) = delete;

    // The lock, built in place the first time it is asked for.
    CQuickLock* Get();

  private:
    alignas(CQuickLock) unsigned char m_storage[sizeof(CQuickLock)] = {};
    std::atomic<CQuickLock*> m_lock{nullptr};
    std::atomic<bool> m_building{false};
};

// Locks for the lifetime of the guard. The lock must outlive the guard.
class CTLockGuard {
  public:
    // `lock` must not be null.
    explicit CTLockGuard(CTLockable* lock);
    // Builds `lock` on first use, then locks it.
    explicit CTLockGuard(CLazyQuickLock& lock);
    ~CTLockGuard();
    CTLockGuard(const CTLockGuard&) = delete;
    CTLockGuard& operator=(const CTLockGuard&) = delete;

  private:
    CTLockable* m_lock;
};

}  // namespace MTBase
