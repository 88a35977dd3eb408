/*
 * Converts the strings and numbers of entry records: 8-bit to 16-bit text and back, unit by unit,
 * and numbers between text and 32-bit values. ReadEntryNumber accepts what FormatEntryNumber
 * writes; FormatPlainHex writes no "0x", so its text does not read back as hexadecimal.
 */
#include "mt/engine/component/entries/entry_text.h"

#include <cstdio>
#include <string>

#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

namespace Vantrel {

MTBase::CStrDyn WStringToStrDyn(const std::u16string& text) {
    std::string bytes(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = MTBase::WStrDynNarrowUnit(text[i]);
    return MTBase::CStrDyn(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::u16string StrDynToWString(const MTBase::CStrDyn& text) {
    std::u16string units(static_cast<size_t>(text.GetLength()), u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        // The cast keeps bytes above 0x7F from turning negative.
        units[i] = MTBase::MTAnsiToUnicode(static_cast<uint8_t>(text.GetText()[i]));
    }
    return units;
}

namespace {

// The value of a digit in `base`; -1 when it is none.
int DigitValue(char c, uint32_t base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    // A digit too large for the base ends the number, such as '8' in octal.
    return value >= 0 && static_cast<uint32_t>(value) < base ? value : -1;
}

}  // namespace

// Reads decimal, "0x" hexadecimal or, after a leading 0, octal, up to the first unfit character;
// no digits give 0.
int32_t ReadEntryNumber(const MTBase::CStrDyn& text) {
    const char* p = text.GetText();
    const char* end = p + text.GetLength();
    while (p != end && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    uint32_t base = 10;
    if (p != end && *p == '0') {
        base = 8;
        if (end - p > 2 && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], 16) >= 0) {
            base = 16;
            p += 2;
        }
    }
    uint32_t value = 0;
    for (int digit = 0; p != end && (digit = DigitValue(*p, base)) >= 0; ++p) {
        // Unsigned arithmetic wraps on overflow instead of being undefined.
        value = value * base + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(negative ? 0U - value : value);
}

MTBase::CStrDyn FormatEntryNumber(uint32_t value) {
    // "0x", eight digits and the NUL.
    char text[11];
    std::snprintf(text, sizeof text, "0x%8.8x", value);
    return MTBase::CStrDyn(text);
}

MTBase::CStrDyn FormatPlainHex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%X", value);
    return MTBase::CStrDyn(text);
}

}  // namespace Vantrel
