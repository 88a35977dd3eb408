/*
 * Tests digits and white space by range, and letters through the Windows-1252 byte and its case
 * columns.
 */
#include "mt/libraries/mtbase/strings/char_class.h"

#include <cstdint>

#include "mt/libraries/mtbase/strings/char_table.h"
#include "mt/libraries/mtbase/strings/code_page.h"

namespace MTBase {

bool MTIsLetterUnit(char16_t unit) {
    uint8_t byte = 0;
    if (!MTUnicodeToAnsi(unit, &byte)) return false;
    const CCharRecord& record = MTCharRecord(byte);
    // ß, Ž and ž have equal lower and upper columns, so the case test misses them and they are
    // named by code.
    return record.lower != record.upper || byte == 0xDF || byte == 0x8E || byte == 0x9E;
}

bool MTIsDigitUnit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool MTIsLetterOrDigitUnit(char16_t unit) {
    return MTIsDigitUnit(unit) || MTIsLetterUnit(unit);
}

bool MTIsSpaceUnit(char16_t unit) {
    return unit == u' ' || (unit >= 0x09 && unit <= 0x0D);
}

}  // namespace MTBase
