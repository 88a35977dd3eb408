// Numbers and tagged text in counted strings.
//
// Tagged text is a self-delimiting chunk: "~", the decimal length N, "#" and
// N characters. A chunk read back is clamped to the text that is there.
#include <cstring>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

// Digits are written backwards from the end of the buffer, so the lowest digit comes first and
// nothing needs reversing. Sixteen bytes leave room for the longest case, a minus and ten decimal
// digits.
CStrDyn FormatNumber(bool negative, uint32_t magnitude, uint8_t width, int hex, char fill) {
    char digits[16];
    char* p = digits + sizeof digits;
    const char* set = hex == 1 ? "0123456789ABCDEF" : "0123456789abcdef";
    uint32_t base = hex != 0 ? 16 : 10;
    // The body runs once even for 0, which therefore gives "0" and not an empty text.
    do {
        *--p = set[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    if (negative) *--p = '-';
    CStrDyn text(p, static_cast<uint32_t>(digits + sizeof digits - p));
    // The sign is part of the text before padding, so the fill goes in front of it: -5 with width
    // 4 and '0' gives "00-5".
    text.PadToWidth(width, fill, 1);
    return text;
}

CStrDyn FormatSigned(int32_t value, uint8_t width, int hex, char fill) {
    // Hex shows the bits of the widened 32-bit value, so a short of -1 gives "FFFFFFFF".
    if (hex != 0 || value >= 0) {
        return FormatNumber(false, static_cast<uint32_t>(value), width, hex, fill);
    }
    // Subtracting in unsigned arithmetic also gives the magnitude of INT32_MIN, 2147483648, which
    // has no positive int32_t.
    return FormatNumber(true, 0u - static_cast<uint32_t>(value), width, hex, fill);
}

// The length of a leading "~" digits "#" header and the number it holds
// (saturated); 0 when the text does not start with one.
uint32_t TagHeader(const CStrDyn& s, uint32_t& count) {
    uint32_t length = s.GetLength();
    const char* text = s.GetText();
    if (length < 3 || text[0] != '~') return 0;
    uint64_t value = 0;
    uint32_t i = 1;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
        // Clamping at each digit keeps the next step within 64 bits, however many digits follow.
        if (value > UINT32_MAX) value = UINT32_MAX;
    }
    if (i == 1 || i >= length || text[i] != '#') return 0;
    count = static_cast<uint32_t>(value);
    return i + 1;
}

}  // namespace

CStrDyn CStrDyn::ConstructFromShort(int16_t value, uint8_t width, int hex, char fill) {
    return FormatSigned(value, width, hex, fill);
}

CStrDyn CStrDyn::ConstructFromUShort(uint16_t value, uint8_t width, int hex, char fill) {
    return FormatNumber(false, value, width, hex, fill);
}

CStrDyn CStrDyn::ConstructFromLong(int32_t value, uint8_t width, int hex, char fill) {
    return FormatSigned(value, width, hex, fill);
}

CStrDyn CStrDyn::ConstructFromULong(uint32_t value, uint8_t width, int hex, char fill) {
    return FormatNumber(false, value, width, hex, fill);
}

// Blanks, control bytes and bytes from 0x80 up are skipped, so "-1 2" gives -12; other non-digits
// end the number. Overflow wraps modulo 2^32: "4294967297" gives 1.
int32_t CStrDyn::ToInt() const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(GetText());
    uint32_t sign = 1;
    if (*p == '+' || *p == '-') sign = *p++ == '-' ? UINT32_MAX : 1;
    uint32_t value = 0;
    for (; *p != 0; ++p) {
        if (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
        } else if (*p > 0x20 && *p < 0x80) {
            break;
        }
    }
    return static_cast<int32_t>(sign * value);
}

// A parsed zero also returns false, so "0" and text without a number look alike to the caller.
bool CStrDyn::GetInt(int32_t& out, int flag) const {
    out = 0;
    if (flag != 0 || GetLength() == 0) return false;
    out = ToInt();
    return out != 0;
}

void CStrDyn::AppendTagged(const CStrDyn& text) {
    CStrDyn header = StrDynConcat('~', ConstructFromULong(text.GetLength()));
    header.AppendChar('#');
    Append(header);
    Append(text);
}

bool CStrDyn::HasTagged() const {
    uint32_t count;
    return TagHeader(*this, count) != 0;
}

CStrDyn CStrDyn::TakeTagged() {
    uint32_t count = 0;
    uint32_t header = TagHeader(*this, count);
    if (header == 0) return CStrDyn();
    // Mid clamps the count, so the deletion uses the length really taken: "~10#ab" removes 4 + 2
    // characters.
    CStrDyn taken = Mid(header, count);
    Delete(0, header + taken.GetLength());
    return taken;
}

}  // namespace MTBase
