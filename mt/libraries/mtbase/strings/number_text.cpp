/*
 * Converts 32-bit numbers to decimal or hexadecimal digits and parses decimal text back, working
 * in uint32_t so that large values wrap.
 */
#include "mt/libraries/mtbase/strings/number_text.h"

namespace MTBase {

int MTNumberToText(int64_t value, int32_t baseFlag, char* out) {
    if (baseFlag != 0 && baseFlag != 1) return -1;
    char digits[kMTNumberTextSize];
    int count = 0;
    int length = 0;
    uint32_t magnitude = static_cast<uint32_t>(value);
    const uint32_t base = baseFlag == 1 ? 16 : 10;
    if (base == 10 && value < 0) {
        out[length++] = '-';
        // Negated in 64 bits, because 2147483648, the magnitude of INT32_MIN, does not fit
        // int32_t.
        magnitude = static_cast<uint32_t>(-value);
    }
    // Digits come out lowest first and are reversed below; the do loop runs once for 0 and so
    // writes "0".
    do {
        digits[count++] = "0123456789abcdef"[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    while (count > 0) out[length++] = digits[--count];
    out[length] = 0;
    return length;
}

int32_t MTTextToInt(const char* text) {
    if (text == nullptr) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint32_t value = 0;
    for (; *p != 0; ++p) {
        if (*p >= '0' && *p <= '9') {
            value = value * 10u + (*p - '0');
        } else if (*p > 0x20 && *p < 0x80) {
            break;
        }
    }
    // Subtracting from 0u gives the two's complement: 12 becomes 0xFFFFFFF4, which reads as -12.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace MTBase
