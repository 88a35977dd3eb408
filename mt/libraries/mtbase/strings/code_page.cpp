/*
 * Converts by value where both sets agree, and otherwise through the platform's table, by index
 * one way and by search the other.
 */
#include "mt/libraries/mtbase/strings/code_page.h"

#include "platform/code_page_tables.h"

namespace MTBase {

char16_t MTAnsiToUnicode(uint8_t byte) {
    return byte >= 0x80 ? platform::kWindows1252Upper[byte - 0x80] : char16_t{byte};
}

bool MTUnicodeToAnsi(char16_t unit, uint8_t* byte) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        *byte = static_cast<uint8_t>(unit);
        return true;
    }
    // Only 0x80 to 0x9F are left to search; without a match *byte stays unwritten.
    for (int i = 0; i < 32; ++i) {
        if (platform::kWindows1252Upper[i] == unit) {
            *byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace MTBase
