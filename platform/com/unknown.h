// The object model's root: interface identifiers, IUnknown, and ComPtr.
//
// An object counts its references; AddRef and Release are thread-safe and
// the last Release frees it. QueryInterface hands out an added reference
// through *out on S_OK and sets *out to null on E_NOINTERFACE.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/hresult.h"

namespace platform::com {

// A 128-bit identifier of an interface or a class.
struct Iid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    friend bool operator==(const Iid& a, const Iid& b) {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
        for (int i = 0; i < 8; ++i) {
            if (a.data4[i] != b.data4[i]) return false;
        }
        return true;
    }
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
std::string IidToString(const Iid& iid);

inline constexpr Iid kIidNull{};
inline constexpr Iid IID_IUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IUnknown {
  public:
    virtual HRESULT QueryInterface(const Iid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

  protected:
    virtual ~IUnknown() = default;
};

// Owns one reference to an interface (null allowed).
template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    // Takes a new reference on `p`.
    explicit ComPtr(T* p) : m_p(p) {
        if (m_p) m_p->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_p) {}
    ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }

    // Takes over a reference the caller already holds.
    static ComPtr Adopt(T* p) {
        ComPtr r;
        r.m_p = p;
        return r;
    }

    void Reset() {
        if (T* p = std::exchange(m_p, nullptr)) p->Release();
    }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(m_p, nullptr); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // Queries the held object for `iid`, taking the new reference.
    template <typename U>
    HRESULT As(const Iid& iid, ComPtr<U>* out) const {
        out->Reset();
        if (!m_p) return E_POINTER;
        void* raw = nullptr;
        const HRESULT hr = m_p->QueryInterface(iid, &raw);
        if (Succeeded(hr)) *out = ComPtr<U>::Adopt(static_cast<U*>(raw));
        return hr;
    }

  private:
    T* m_p = nullptr;
};

// The reference count of an object that frees itself with `delete` at the
// last Release. Derive with `RefCount` beside the interfaces and forward
// AddRef/Release to it. The count starts at 0.
class RefCount {
  public:
    uint32_t Increment() { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The count after the decrement; the caller deletes the object at 0.
    uint32_t Decrement() { return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1; }

  private:
    std::atomic<uint32_t> m_count{0};
};

}  // namespace platform::com
