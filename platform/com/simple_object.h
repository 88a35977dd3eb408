// The reference counting and QueryInterface of an object that implements
// one interface derived from IDispatch (`Interface::kIid` names it): it
// answers IUnknown, IDispatch and that interface, offers no type
// description, starts with no reference and deletes itself at the last
// Release.
#pragma once

#include "platform/com/dispatch.h"

namespace platform::com {

template <typename Interface>
class SimpleObject : public Interface {
  public:
    HRESULT QueryInterface(const Iid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!(iid == IID_IUnknown || iid == IID_IDispatch || iid == Interface::kIid)) {
            return E_NOINTERFACE;
        }
        AddRef();
        *out = static_cast<Interface*>(this);
        return S_OK;
    }
    uint32_t AddRef() override { return m_count.Increment(); }
    uint32_t Release() override {
        const uint32_t left = m_count.Decrement();
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }

  protected:
    virtual ~SimpleObject() = default;

  private:
    RefCount m_count;
};

}  // namespace platform::com
