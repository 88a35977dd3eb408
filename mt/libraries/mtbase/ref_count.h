// Reference counts and the body base classes of every handle/body type.
//
// A handle holds one body pointer or null. Copying a handle shares the body
// and increments its count; releasing a handle decrements the count and,
// when it reaches zero, deletes the body; the handle is then null. Counts
// change only with locked instructions, so handles to one body may be copied
// and released on different threads; the body's contents are not locked.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace MTBase {

// Locked increment and decrement of a body's count; each returns true when
// the result is zero (after MTAtomicDecrement the caller destroys the body).
bool MTAtomicIncrement(int32_t* count);
bool MTAtomicDecrement(int32_t* count);

// Root of every reference-counted body.
class CRepBase {
  public:
    virtual ~CRepBase() = default;
};

// A body with its reference count, changed only through the two functions
// above. A new body starts at 0; the handle that takes it increments.
class CBodyBase : public CRepBase {
  public:
    int32_t m_refCount = 0;
};

// Releases the handle cell *cell: drops its reference, deletes the body when
// that was the last one, and sets *cell to null. A null cell does nothing.
// Containers of handles use it to destroy elements.
void DestroyGenericElement(CBodyBase** cell);

// A handle over a TBody (derived from CBodyBase): the shared acquire and
// release code of the library's handle classes.
template <class TBody>
class CBodyHandle {
  public:
    CBodyHandle() = default;
    // Takes a reference on `body` (null gives an empty handle).
    explicit CBodyHandle(TBody* body) : m_body(body) { AddRef(m_body); }
    CBodyHandle(const CBodyHandle& other) : m_body(other.m_body) { AddRef(m_body); }
    CBodyHandle(CBodyHandle&& other) noexcept : m_body(std::exchange(other.m_body, nullptr)) {}
    CBodyHandle& operator=(const CBodyHandle& other) {
        Reset(other.m_body);
        return *this;
    }
    CBodyHandle& operator=(CBodyHandle&& other) noexcept {
        if (this != &other) {
            Release();
            m_body = std::exchange(other.m_body, nullptr);
        }
        return *this;
    }
    ~CBodyHandle() { Release(); }

    // Shares `body` (may be null) and releases the body held before; safe
    // when both are the same.
    void Reset(TBody* body = nullptr) {
        AddRef(body);
        Release();
        m_body = body;
    }

    TBody* Get() const { return m_body; }
    TBody* operator->() const { return m_body; }
    TBody& operator*() const { return *m_body; }
    explicit operator bool() const { return m_body != nullptr; }

    // True when another handle shares the body: it must then be copied
    // before it is changed.
    bool IsShared() const {
        return m_body != nullptr &&
               std::atomic_ref<int32_t>(m_body->m_refCount).load(std::memory_order_acquire) > 1;
    }

  private:
    static void AddRef(TBody* body) {
        if (body != nullptr) {
            MTAtomicIncrement(&body->m_refCount);
        }
    }
    void Release() {
        CBodyBase* cell = m_body;
        m_body = nullptr;
        DestroyGenericElement(&cell);
    }

    TBody* m_body = nullptr;
};

}  // namespace MTBase
