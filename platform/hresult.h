// COM result codes. An HRESULT is negative for a failure and 0 or positive
// for success. The COM stand-in adds its own codes beside these.
#pragma once

#include <cstdint>

namespace platform {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);

}  // namespace platform
