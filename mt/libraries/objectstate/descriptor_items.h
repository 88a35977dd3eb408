// Element types of the server's descriptor lists and order lists.
//
// Plain values: copying shares the strings and copies the numbers and flags.
// Each default-constructed item is the default element its CArrayDyn reads
// past the end.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// A session's dictionary order entry: {dictionary index, enabled}.
struct CIntPair {
    int32_t first = 0;
    int32_t second = 0;
};

// An attribute descriptor: {text, value, flag}.
struct CStrIntFlag {
    CStrIntFlag() = default;
    CStrIntFlag(const CStrDyn& text, int32_t value, uint8_t flag)
        : text(text), value(value), flag(flag) {}

    CStrDyn text;
    int32_t value = 0;
    uint8_t flag = 0;
};

// An attribute value: {text, flag}; the flag is 255 by default.
struct CStrFlag {
    CStrFlag() = default;
    CStrFlag(const CStrDyn& text, uint8_t flag) : text(text), flag(flag) {}

    CStrDyn text;
    uint8_t flag = 255;
};

// The part-of-speech and attribute descriptors of the server.
struct CStrPair {
    CStrPair() = default;
    CStrPair(const CStrDyn& first, const CStrDyn& second) : first(first), second(second) {}

    CStrDyn first;
    CStrDyn second;
};

}  // namespace MTBase
