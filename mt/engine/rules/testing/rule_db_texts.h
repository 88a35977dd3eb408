// Small conversions for tests of rules databases.
#pragma once

#include <string>

#include "mt/libraries/objectstate/block_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase::testing {

// Both conversions pass the length along with the pointer, so a zero byte inside a text or record
// does not cut it short.
inline std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

inline CBlockDyn Bytes(const std::string& s) {
    return CBlockDyn(reinterpret_cast<const unsigned char*>(s.data()),
                     static_cast<uint32_t>(s.size()));
}

}  // namespace MTBase::testing
