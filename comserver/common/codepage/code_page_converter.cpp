/*
 * Converts between code-page bytes and UTF-16 by picking, on each call, a table lookup, a local
 * UTF-16 or UTF-8 routine, or the system converter. ToWide and FromWide deal with the byte-order
 * mark first and pass on a pointer and count already moved past it. They also turn away empty
 * rooms and negative counts, so the local helpers need not. Nothing is kept between calls, so a
 * UTF-8 sequence split over two calls is lost. OutputSize has to stay an upper bound for FromWide,
 * so a change to an encoder or a mark must be matched there.
 */
#include "comserver/common/codepage/code_page_converter.h"

#include <algorithm>
#include <cstring>

#include "comserver/common/codepage/single_byte_tables.h"
#include "comserver/common/codepage/system_code_page_converter.h"

namespace comserver {
namespace {

constexpr uint8_t kMarkUtf16Le[] = {0xFF, 0xFE};
constexpr uint8_t kMarkUtf16Be[] = {0xFE, 0xFF};
constexpr uint8_t kMarkUtf8[] = {0xEF, 0xBB, 0xBF};
// The last byte, '-', ends the base64 run that '+' opens, so the text after the mark begins in
// UTF-7's direct state and can be converted separately.
constexpr uint8_t kMarkUtf7[] = {0x2B, 0x2F, 0x76, 0x38, 0x2D};

// The length test must come first: it keeps memcmp from reading past a short input.
template <size_t N>
bool StartsWith(const char* bytes, int32_t byteCount, const uint8_t (&mark)[N]) {
    return byteCount >= static_cast<int32_t>(N) && std::memcmp(bytes, mark, N) == 0;
}

// Checks no room; the caller must have made sure that N bytes fit.
template <size_t N>
int32_t WriteMark(char* out, const uint8_t (&mark)[N]) {
    std::memcpy(out, mark, N);
    return static_cast<int32_t>(N);
}

// UTF-16 bytes in either order: `lowFirst` is true for 1200.
int32_t Utf16BytesToWide(const char* bytes, int32_t byteCount, bool lowFirst, char16_t* out,
                         int32_t room) {
    // Unsigned bytes matter here: a negative char would sign-extend and overwrite the high half of
    // the unit.
    const auto* in = reinterpret_cast<const uint8_t*>(bytes);
    const int32_t n = std::min(byteCount / 2, room);
    // Offset of the low byte within a pair; the high byte is at 1 - low. For 1201, low is 1 and
    // the bytes 00 41 give 0x41 | 0x00 << 8 = 0x0041.
    const int low = lowFirst ? 0 : 1;
    for (int32_t i = 0; i < n; ++i) {
        out[i] = static_cast<char16_t>(in[2 * i + low] | (in[2 * i + 1 - low] << 8));
    }
    return n;
}

int32_t WideToUtf16Bytes(const char16_t* units, int32_t unitCount, bool lowFirst, char* out,
                         int32_t room) {
    // Halving the room rounds down, so an odd room leaves its last byte unused instead of taking
    // half a unit.
    const int32_t n = std::min(unitCount, room / 2);
    const int low = lowFirst ? 0 : 1;
    for (int32_t i = 0; i < n; ++i) {
        out[2 * i + low] = static_cast<char>(units[i] & 0xFF);
        out[2 * i + 1 - low] = static_cast<char>(units[i] >> 8);
    }
    return 2 * n;
}

// The lenient UTF-8 decoder. The lead byte alone gives the sequence's
// length (0x00-0xBF 1, 0xC0-0xDF 2, 0xE0-0xEF 3, 0xF0-0xF7 4, 0xF8-0xFB 5,
// 0xFC-0xFF 6); the value is the bytes combined six bits apart less the
// constant of that length, in 32-bit unsigned arithmetic. Trailing bytes are
// not checked and over-long forms are accepted, so a lone 0x80-0xBF gives
// U+0080-U+00BF and encoded surrogates pass through; a value above U+10FFFF
// gives U+FFFD. Stops at a sequence cut off by the end of the input and
// before a character that does not fit.
int32_t DecodeUtf8(const char* bytes, int32_t byteCount, char16_t* out, int32_t room) {
    // Each entry, indexed by length, is the sum of the marker bits of lead and trailing bytes, so
    // one subtraction strips them all. For two bytes it is 0xC0 * 64 + 0x80 = 0x3080: C3 A9
    // combines to 0x3169, less 0x3080 is 0xE9.
    static constexpr uint32_t kOffsets[7] = {0,          0,           0x3080,     0xE2080,
                                             0x3C82080u, 0xFA082080u, 0x82082080u};
    const auto* in = reinterpret_cast<const uint8_t*>(bytes);
    int32_t i = 0;
    int32_t n = 0;
    while (i < byteCount && n < room) {
        const uint8_t lead = in[i];
        if (lead < 0xC0) {
            out[n++] = lead;
            ++i;
            continue;
        }
        const int length = lead < 0xE0   ? 2
                           : lead < 0xF0 ? 3
                           : lead < 0xF8 ? 4
                           : lead < 0xFC ? 5
                                         : 6;
        if (length > byteCount - i) break;
        uint32_t value = 0;
        // Five and six bytes overflow 32 bits here, but the constants are reduced the same way, so
        // the difference still holds. A bad trailing byte can take it below zero: C0 41 gives
        // 0x3041 - 0x3080, which wraps to 0xFFFFFFC1 and becomes U+FFFD.
        for (int k = 0; k < length; ++k) value = value * 64 + in[i + k];
        value -= kOffsets[length];
        if (value <= 0xFFFF) {
            out[n++] = static_cast<char16_t>(value);
        } else if (value > 0x10FFFF) {
            out[n++] = 0xFFFD;
        } else {
            // A pair is written whole or not at all. U+1F600 less 0x10000 is 0xF600, which splits
            // into D83D and DE00.
            if (room - n < 2) break;
            value -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (value >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        }
        i += length;
    }
    return n;
}

// The UTF-8 encoder. A high surrogate directly followed by a low one is one
// code point; any other unit, a lone surrogate included, is encoded as its
// own value (a lone D83D gives ED A0 BD). Stops before a character whose
// bytes do not fit.
int32_t EncodeUtf8(const char16_t* units, int32_t unitCount, char* bytes, int32_t room) {
    auto* out = reinterpret_cast<uint8_t*>(bytes);
    int32_t i = 0;
    int32_t n = 0;
    while (i < unitCount) {
        uint32_t c = units[i];
        if (c < 0x80) {
            if (n >= room) break;
            out[n++] = static_cast<uint8_t>(c);
            ++i;
            continue;
        }
        int used = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < unitCount && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00) + 0x10000;
            used = 2;
        }
        // Each branch writes all bytes but the last, which the shared line below adds. The room
        // tests already count that byte, so it needs no test of its own.
        if (c < 0x800) {
            if (room - n < 2) break;
            out[n++] = static_cast<uint8_t>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            if (room - n < 3) break;
            out[n++] = static_cast<uint8_t>(0xE0 | (c >> 12));
            out[n++] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        } else {
            if (room - n < 4) break;
            out[n++] = static_cast<uint8_t>(0xF0 | (c >> 18));
            out[n++] = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
            out[n++] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        }
        out[n++] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        i += used;
    }
    return n;
}

}  // namespace

ByteOrderMark DetectByteOrderMark(const char* bytes, int32_t byteCount) {
    if (StartsWith(bytes, byteCount, kMarkUtf16Le)) return {1200, 2, 100};
    if (StartsWith(bytes, byteCount, kMarkUtf16Be)) return {1201, 2, 100};
    if (StartsWith(bytes, byteCount, kMarkUtf8)) return {65001, 3, 100};
    if (StartsWith(bytes, byteCount, kMarkUtf7)) return {65000, 5, 100};
    return {kAnsiCodePage, 0, 0};
}

int32_t CodePageConverter::ToWide(const char* bytes, int32_t byteCount, char16_t* out,
                                  int32_t room) const {
    if (byteCount <= 0 || room <= 0) return 0;
    if (m_byteOrderMark) {
        const auto mark = DetectByteOrderMark(bytes, byteCount);
        // Without a mark the detected page is kAnsiCodePage, which also matches a 65001 converter;
        // the length is then 0, so nothing is skipped.
        if (mark.codePage == m_codePage) {
            bytes += mark.length;
            byteCount -= mark.length;
        }
    }
    if (SingleByteTable(m_codePage) != nullptr) {
        return SingleByteToWide(m_codePage, bytes, byteCount, out, room);
    }
    switch (m_codePage) {
        case 1200:
        case 1201:
            return Utf16BytesToWide(bytes, byteCount, m_codePage == 1200, out, room);
        case 65001:
            return DecodeUtf8(bytes, byteCount, out, room);
        default:
            return SystemCodePageConverter(m_codePage).ToWide(bytes, byteCount, out, room);
    }
}

int32_t CodePageConverter::FromWide(const char16_t* units, int32_t unitCount, char* out,
                                    int32_t room) const {
    if (room <= 0) return 0;
    // A negative count becomes 0 instead of returning early, because an asked-for mark is still
    // written for empty text.
    unitCount = std::max(unitCount, 0);
    // Pages 1253 to 1256 have tables for decoding only, so they reach the default here. U+F8F9,
    // which 1253 decodes from 0xAA, therefore comes back as '?'.
    switch (m_codePage) {
        case 2:
        case 437:
        case 850:
        case 1252:
            return WideToSingleByte(m_codePage, units, unitCount, out, room);
        case 1200:
        case 1201: {
            // WriteMark relies on this test. Without a mark it loses nothing, since no unit fits
            // in one byte.
            if (room < 2) return 0;
            const bool lowFirst = m_codePage == 1200;
            int32_t mark = 0;
            if (m_byteOrderMark) mark = WriteMark(out, lowFirst ? kMarkUtf16Le : kMarkUtf16Be);
            return mark + WideToUtf16Bytes(units, unitCount, lowFirst, out + mark, room - mark);
        }
        case 65000: {
            if (!m_byteOrderMark) {
                return SystemCodePageConverter(65000).FromWide(units, unitCount, out, room);
            }
            if (room < static_cast<int32_t>(sizeof kMarkUtf7)) return 0;
            const int32_t mark = WriteMark(out, kMarkUtf7);
            return mark + SystemCodePageConverter(65000).FromWide(units, unitCount, out + mark,
                                                                  room - mark);
        }
        case 65001: {
            if (!m_byteOrderMark) return EncodeUtf8(units, unitCount, out, room);
            if (room < static_cast<int32_t>(sizeof kMarkUtf8)) return 0;
            const int32_t mark = WriteMark(out, kMarkUtf8);
            return mark + EncodeUtf8(units, unitCount, out + mark, room - mark);
        }
        default:
            return SystemCodePageConverter(m_codePage).FromWide(units, unitCount, out, room);
    }
}

int64_t CodePageConverter::OutputSize(const char16_t* /*units*/, int32_t unitCount) const {
    // The 64-bit type keeps eight times a large count from overflowing. The result is a bound, not
    // the exact size: ten units for 1200 with a mark give 82, though only 22 bytes get written.
    const int64_t count = std::max(unitCount, 0);
    switch (m_codePage) {
        case 2:
        case 437:
        case 850:
        case 1252:
            return count;
        case 932:
            return 2 * count;
        case 65000:
            return 6 * count + (m_byteOrderMark ? 5 : 0);
        case 1200:
        case 1201:
            return 8 * count + (m_byteOrderMark ? 2 : 0);
        case 65001:
            return 8 * count + (m_byteOrderMark ? 3 : 0);
        default:
            return 8 * count;
    }
}

}  // namespace comserver
