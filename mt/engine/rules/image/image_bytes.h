// Little-endian fields of the procedure image's stored record, shared by
// its writers and readers. Callers check the bounds before a Get.
#pragma once

#include <cstdint>
#include <vector>

namespace MTBase {

inline void PutImageWord(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutImageLong(std::vector<uint8_t>& out, uint32_t value) {
    PutImageWord(out, value & 0xFFFF);
    PutImageWord(out, value >> 16);
}

inline uint16_t GetImageWord(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline uint32_t GetImageLong(const uint8_t* at) {
    return GetImageWord(at) | (static_cast<uint32_t>(GetImageWord(at + 2)) << 16);
}

}  // namespace MTBase
