/*
 * Implements a tagged value whose type, number, text and object are separate fields, of which the
 * factories fill the ones their type uses. The object is a raw pointer carrying one counted
 * reference, so copying adds one, moving transfers it and Clear releases it. The To conversions
 * check the tag first and report a mismatch as an error code.
 */
#include "platform/com/variant.h"

#include "platform/com/dispatch.h"

namespace platform::com {

Variant::Variant(const Variant& other)
    : m_type(other.m_type),
      m_number(other.m_number),
      m_text(other.m_text),
      m_object(other.m_object) {
    if (m_object) m_object->AddRef();
}

// Leaves the source as VT_EMPTY with a null object, so its destructor has no reference to release.
Variant::Variant(Variant&& other) noexcept
    : m_type(std::exchange(other.m_type, VT_EMPTY)),
      m_number(std::exchange(other.m_number, 0)),
      m_text(std::exchange(other.m_text, Bstr())),
      m_object(std::exchange(other.m_object, nullptr)) {}

// The parameter is already a copy or a moved value; after the swaps it carries the old contents,
// and its destructor releases them. Assigning a Variant to itself therefore works.
Variant& Variant::operator=(Variant other) noexcept {
    std::swap(m_type, other.m_type);
    std::swap(m_number, other.m_number);
    std::swap(m_text, other.m_text);
    std::swap(m_object, other.m_object);
    return *this;
}

void Variant::Clear() {
    // The pointer is cleared before Release, which may destroy the object and run its destructor.
    if (IUnknown* object = std::exchange(m_object, nullptr)) object->Release();
    m_type = VT_EMPTY;
    m_number = 0;
    m_text = Bstr();
}

Variant Variant::I4(int32_t value) {
    Variant v;
    v.m_type = VT_I4;
    v.m_number = value;
    return v;
}

Variant Variant::Bool(bool value) {
    Variant v;
    v.m_type = VT_BOOL;
    v.m_number = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::Error(HRESULT code) {
    Variant v;
    v.m_type = VT_ERROR;
    v.m_number = code;
    return v;
}

Variant Variant::Text(Bstr text) {
    Variant v;
    v.m_type = VT_BSTR;
    v.m_text = std::move(text);
    return v;
}

Variant Variant::Dispatch(IDispatch* object) {
    // Unknown has already taken the reference; only the tag changes.
    Variant v = Unknown(object);
    v.m_type = VT_DISPATCH;
    return v;
}

Variant Variant::Unknown(IUnknown* object) {
    Variant v;
    v.m_type = VT_UNKNOWN;
    v.m_object = object;
    if (object) object->AddRef();
    return v;
}

HRESULT Variant::ToI4(int32_t* out) const {
    // The held number is passed on as it is, so a true VT_BOOL gives -1, not 1.
    if (m_type != VT_I4 && m_type != VT_BOOL && m_type != VT_ERROR) return DISP_E_TYPEMISMATCH;
    *out = m_number;
    return S_OK;
}

HRESULT Variant::ToBstr(Bstr* out) const {
    if (m_type == VT_BSTR) {
        *out = m_text;
    } else if (m_type == VT_EMPTY || m_type == VT_NULL) {
        *out = Bstr();
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

HRESULT Variant::ToDispatch(ComPtr<IDispatch>* out) const {
    out->Reset();
    if (m_type == VT_EMPTY || m_type == VT_NULL) return S_OK;
    if (m_type != VT_DISPATCH && m_type != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    if (!m_object) return S_OK;
    // The temporary holds its own reference during the query and drops it afterwards; the one in
    // *out comes from QueryInterface.
    return ComPtr<IUnknown>(m_object).As(IID_IDispatch, out);
}

}  // namespace platform::com
