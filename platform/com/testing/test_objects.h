// Small dispatch objects for the transport's tests (header only: shared by
// the test programs that need them).
#pragma once

#include <atomic>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/com/dispatch.h"

namespace platform::com::testing {

// The three ids differ only in their last eight bytes, so a comparison that ignored data4 would
// confuse them.
inline constexpr Iid kTestClassId{0xA1B2C3D4, 1, 2, {1, 1, 1, 1, 1, 1, 1, 1}};
inline constexpr Iid kTestIid{0xA1B2C3D4, 1, 2, {2, 2, 2, 2, 2, 2, 2, 2}};
inline constexpr Iid kSinkIid{0xA1B2C3D4, 1, 2, {3, 3, 3, 3, 3, 3, 3, 3}};

// A base that counts references and answers IUnknown, IDispatch and one
// interface id; Invoke goes to Call.
class TestDispatch : public IDispatch {
  public:
    // The reference count is still 0 after construction; the first ComPtr or AddRef makes it 1.
    explicit TestDispatch(const Iid& iid) : m_iid(iid) { ++s_live; }

    HRESULT QueryInterface(const Iid& iid, void** out) override;
    uint32_t AddRef() override { return m_count.Increment(); }
    uint32_t Release() override;
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                          std::vector<DispId>* ids) override;
    HRESULT Invoke(DispId id, const Iid& iid, uint16_t flags, const DispParams& params,
                   Variant* result, ExcepInfo* excepInfo) override;

    // Objects of this kind alive in the process.
    static inline std::atomic<int> s_live{0};

  protected:
    // Protected, so that outside code cannot delete the object or place it on the stack; it goes
    // through Release.
    ~TestDispatch() override { --s_live; }
    virtual HRESULT Call(DispId id, const DispParams& params, Variant* result) = 0;

  private:
    RefCount m_count;
    const Iid m_iid;
};

// kTestIid: 1 "Echo"(text) → the text as received; 2 "IsNull"(text) →
// bool; 3 "Call"(object, text) → the object's member 1 called with the
// text; 4 "Throw" throws; 5 "Hold"(object) keeps the object.
TestDispatch* NewTestObject();

// kSinkIid: 1 (text) → "<" + text + ">", noting the thread it ran on.
class TestSink : public TestDispatch {
  public:
    TestSink() : TestDispatch(kSinkIid) {}
    std::thread::id ranOn;

  protected:
    HRESULT Call(DispId id, const DispParams& params, Variant* result) override;
};

// Answers the three ids with the same IDispatch pointer, and adds the reference that the caller
// then owns. An unknown id leaves *out null and the count unchanged.
inline HRESULT TestDispatch::QueryInterface(const Iid& iid, void** out) {
    *out = nullptr;
    if (!(iid == IID_IUnknown || iid == IID_IDispatch || iid == m_iid)) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IDispatch*>(this);
    return S_OK;
}

// The count is kept in a local because m_count no longer exists after the delete.
inline uint32_t TestDispatch::Release() {
    const uint32_t left = m_count.Decrement();
    if (left == 0) delete this;
    return left;
}

// The table is shared by every derived class, so a TestSink also resolves these names although its
// Call accepts only member 1.
inline HRESULT TestDispatch::GetIDsOfNames(const Iid&, const std::vector<std::u16string>& names,
                                           std::vector<DispId>* ids) {
    static const DispMember members[] = {
        {u"Echo", 1}, {u"IsNull", 2}, {u"Call", 3}, {u"Throw", 4}, {u"Hold", 5}};
    return LookUpDispIds(members, std::size(members), names, ids);
}

// Drops the interface id, the flags and the exception record; whatever Call returns or throws
// reaches the caller unchanged.
inline HRESULT TestDispatch::Invoke(DispId id, const Iid&, uint16_t, const DispParams& params,
                                    Variant* result, ExcepInfo*) {
    return Call(id, params, result);
}

namespace detail {

class TestObject : public TestDispatch {
  public:
    TestObject() : TestDispatch(kTestIid) {}

  protected:
    // Arguments are read with at(), so a call with too few of them throws std::out_of_range
    // instead of returning an error code.
    HRESULT Call(DispId id, const DispParams& params, Variant* result) override {
        switch (id) {
            case 1:
                *result = params.args.at(0);
                return S_OK;
            case 2:
                *result = Variant::Bool(params.args.at(0).Text().IsNull());
                return S_OK;
            case 3: {
                ComPtr<IDispatch> callee;
                HRESULT hr = params.args.at(0).ToDispatch(&callee);
                // A null object converts with S_OK, hence the separate check; a value of the wrong
                // type also ends up as E_POINTER.
                if (Failed(hr) || !callee) return E_POINTER;
                DispParams inner;
                // The second argument becomes the callee's only one: Call(sink, "a") invokes the
                // sink's member 1 with "a", and its result "<a>" goes straight into this call's
                // result.
                inner.args.push_back(params.args.at(1));
                return callee->Invoke(1, kSinkIid, DISPATCH_METHOD, inner, result, nullptr);
            }
            case 4:
                throw std::runtime_error("thrown inside the object");
            case 5:
                // ToDispatch resets m_held first, so a new call replaces the object held before,
                // and a null or mistyped argument just drops it. Otherwise the reference lasts as
                // long as this object.
                return params.args.at(0).ToDispatch(&m_held);
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

  private:
    ComPtr<IDispatch> m_held;
};

}  // namespace detail

// Returns the object with a count of 0: the caller must put it in a ComPtr, which takes the first
// reference, and not Adopt it, which would take none.
inline TestDispatch* NewTestObject() {
    return new detail::TestObject();
}

inline HRESULT TestSink::Call(DispId id, const DispParams& params, Variant* result) {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    // Recorded before the result is built, so a test can compare it with the thread it expects the
    // call to run on. It is a plain field: read it only after the call has finished.
    ranOn = std::this_thread::get_id();
    *result = Variant::Text(Bstr(u"<" + params.args.at(0).Text().ToWide() + u">"));
    return S_OK;
}

// A server's create handler that makes test objects of kTestClassId.
inline HRESULT CreateTestObject(const Iid& classId, const Iid& iid, ComPtr<IUnknown>* out) {
    if (!(classId == kTestClassId)) return CLASS_E_CLASSNOTAVAILABLE;
    // The local pointer raises the count to 1 and As raises it to 2; on return the local one goes
    // and *out holds the only reference. If the query fails, that same release deletes the object.
    ComPtr<IUnknown> object(NewTestObject());
    return object.As(iid, out);
}

}  // namespace platform::com::testing
