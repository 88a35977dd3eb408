// The object model's tagged value, as dispatch calls pass arguments and
// results. A Variant holding an object owns one reference to it.
#pragma once

#include <cstdint>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace platform::com {

// Value types (the numbers travel on the wire).
enum VarType : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
};

// The two values of VT_BOOL.
inline constexpr int16_t VARIANT_TRUE = -1;
inline constexpr int16_t VARIANT_FALSE = 0;

class IDispatch;

class Variant {
  public:
    Variant() = default;
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant other) noexcept;
    ~Variant() { Clear(); }

    static Variant I4(int32_t value);
    static Variant Bool(bool value);
    static Variant Error(HRESULT code);
    static Variant Text(Bstr text);
    // Takes a new reference on `object` (null allowed): VT_DISPATCH.
    static Variant Dispatch(IDispatch* object);
    // Takes a new reference on `object` (null allowed): VT_UNKNOWN.
    static Variant Unknown(IUnknown* object);

    void Clear();

    VarType Type() const { return m_type; }
    // The number of VT_I4, VT_ERROR (its code) and VT_BOOL (0 or -1 as held).
    int32_t Number() const { return m_number; }
    const Bstr& Text() const { return m_text; }
    // The object of VT_DISPATCH or VT_UNKNOWN, without a new reference.
    IUnknown* Object() const { return m_object; }

    // Converts to a type a method expects: VT_I4 from VT_I4/VT_BOOL/VT_ERROR,
    // VT_BSTR from VT_BSTR (VT_EMPTY/VT_NULL give a null Bstr), VT_DISPATCH
    // from VT_DISPATCH/VT_UNKNOWN (querying for IDispatch) or null from
    // VT_EMPTY/VT_NULL. DISP_E_TYPEMISMATCH otherwise.
    HRESULT ToI4(int32_t* out) const;
    HRESULT ToBstr(Bstr* out) const;
    HRESULT ToDispatch(ComPtr<IDispatch>* out) const;

  private:
    VarType m_type = VT_EMPTY;
    int32_t m_number = 0;
    Bstr m_text;
    IUnknown* m_object = nullptr;
};

}  // namespace platform::com
