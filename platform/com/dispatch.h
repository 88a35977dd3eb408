// Late-bound calls: IDispatch, its parameters and exception record, and
// ISupportErrorInfo.
//
// Invoke takes the interface identifier of the interface being called, so
// that one object with several dispatch interfaces (or early-bound
// interfaces derived from IDispatch, whose methods are numbered from 1 in
// their order) can tell them apart. Arguments are in the method's order,
// the first parameter first; the [out, retval] value, when the method has
// one, comes back in *result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace platform::com {

using DispId = int32_t;

inline constexpr DispId DISPID_UNKNOWN = -1;
inline constexpr uint16_t DISPATCH_METHOD = 1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 2;

inline constexpr Iid IID_IDispatch{
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Iid IID_ISupportErrorInfo{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct DispParams {
    std::vector<Variant> args;
};

// Filled by Invoke when it returns DISP_E_EXCEPTION.
struct ExcepInfo {
    HRESULT scode = S_OK;
    Bstr source;
    Bstr description;
};

class IDispatch : public IUnknown {
  public:
    // The number of type descriptions the object offers (0 or 1).
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    // Maps each name of `names` (ASCII case-insensitively) to the dispatch
    // id of the member of interface `iid`; DISP_E_UNKNOWNNAME when one is
    // unknown (its id is DISPID_UNKNOWN, the others are filled).
    virtual HRESULT GetIDsOfNames(const Iid& iid, const std::vector<std::u16string>& names,
                                  std::vector<DispId>* ids) = 0;
    virtual HRESULT Invoke(DispId id, const Iid& iid, uint16_t flags, const DispParams& params,
                           Variant* result, ExcepInfo* excepInfo) = 0;
};

class ISupportErrorInfo : public IUnknown {
  public:
    // S_OK when interface `iid` reports rich error information, else S_FALSE.
    virtual HRESULT InterfaceSupportsErrorInfo(const Iid& iid) = 0;
};

// One member of a dispatch interface, for LookUpDispIds.
struct DispMember {
    const char16_t* name;
    DispId id;
};

// GetIDsOfNames over a fixed member table.
HRESULT LookUpDispIds(const DispMember* members, size_t count,
                      const std::vector<std::u16string>& names, std::vector<DispId>* ids);

// Checks that an Invoke got `count` arguments.
inline HRESULT CheckArgCount(const DispParams& params, size_t count) {
    return params.args.size() == count ? S_OK : DISP_E_BADPARAMCOUNT;
}

}  // namespace platform::com
