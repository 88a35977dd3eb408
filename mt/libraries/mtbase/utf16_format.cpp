/*
 * Formats UTF-16 text in one pass from left to right. MTFormatWV copies plain characters, gathers
 * the flags, width and precision of each conversion in a Spec, and picks the argument type from
 * the length modifier and the letter. AppendString and AppendInteger then build the text of the
 * value, and AppendField sets it in the width, except for zero fill, which AppendInteger does
 * itself. MTFormatW only wraps its arguments in a va_list.
 */
#include "mt/libraries/mtbase/utf16_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>

namespace MTBase {
namespace {

// Field widths and precisions are capped here, so a wild value cannot
// overflow or exhaust memory.
constexpr int kMaxCount = 1 << 20;

// left and zero can both be set, as "%-05d" does; AppendInteger lets left win.
struct Spec {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;  // -1: none given
};

// A count of zero or less adds nothing, so callers pass width minus length without checking that
// the text fits.
void Pad(std::u16string& out, int count, char16_t fill) {
    if (count > 0) {
        out.append(static_cast<size_t>(count), fill);
    }
}

// Appends `text` right- or left-justified in the field width.
void AppendField(std::u16string& out, const Spec& spec, std::u16string_view text) {
    const int padding = spec.width - static_cast<int>(text.size());
    if (!spec.left) {
        Pad(out, padding, u' ');
    }
    out.append(text);
    if (spec.left) {
        Pad(out, padding, u' ');
    }
}

// Precision limits the characters taken, also from the "(null)" text: "%.3s" with null gives
// "(nu". The cast goes through the unsigned type so that byte 0xE9 becomes U+00E9 and is not
// sign-extended to 0xFFE9.
template <class TChar>
void AppendString(std::u16string& out, const Spec& spec, const TChar* text) {
    std::u16string field;
    if (text == nullptr) {
        field = u"(null)";
        if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < field.size()) {
            field.resize(static_cast<size_t>(spec.precision));
        }
    } else {
        for (size_t i = 0; text[i] != 0 && (spec.precision < 0 || i < size_t(spec.precision));
             ++i) {
            // 8-bit text is widened byte by byte.
            field.push_back(static_cast<std::make_unsigned_t<TChar>>(text[i]));
        }
    }
    AppendField(out, spec, field);
}

// Appends an integer given as sign and magnitude, with printf's rules for
// precision (minimum digits; 0 with value 0 prints no digits) and the '0'
// flag (ignored when a precision is given or with '-').
void AppendInteger(std::u16string& out, const Spec& spec, bool negative, uint64_t magnitude,
                   unsigned base, bool upper, std::u16string_view prefix = {}) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string body;
    // Digits come out lowest first, so each goes in front. Zero leaves the body empty; the default
    // precision of 1 below turns that into "0", while an explicit precision of 0 keeps it empty.
    while (magnitude != 0) {
        body.insert(body.begin(), static_cast<char16_t>(digits[magnitude % base]));
        magnitude /= base;
    }
    const size_t precision = spec.precision < 0 ? 1 : static_cast<size_t>(spec.precision);
    if (body.size() < precision) {
        body.insert(0, precision - body.size(), u'0');
    }
    std::u16string head(prefix);
    if (negative) {
        head.insert(head.begin(), u'-');
    }
    const int padding = spec.width - static_cast<int>(head.size() + body.size());
    // Zeros belong between the sign or prefix and the digits: -42 with "%05d" has head "-", body
    // "42" and padding 2, giving "-0042".
    if (spec.zero && !spec.left && spec.precision < 0) {
        out.append(head);
        Pad(out, padding, u'0');
        out.append(body);
        return;
    }
    AppendField(out, spec, head + body);
}

// Reads a decimal field width or precision, capped so it cannot overflow.
int ParseCount(const char16_t*& p) {
    int value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        // Capping after each digit keeps value at or below 1048576, so the next value * 10 + 9
        // still fits an int.
        value = std::min(value * 10 + (*p - u'0'), kMaxCount);
    }
    return value;
}

}  // namespace

std::u16string MTFormatWV(const char16_t* format, va_list args) {
    std::u16string out;
    va_list ap;
    // Works on a copy, so the caller's args is not advanced and can be used for another pass.
    va_copy(ap, args);
    const char16_t* p = format;
    while (*p != 0) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        // Remembers the "%" so that an unknown conversion can be copied from its beginning.
        const char16_t* start = p++;
        if (*p == u'%') {
            out.push_back(u'%');
            ++p;
            continue;
        }
        Spec spec;
        for (;; ++p) {
            if (*p == u'-') {
                spec.left = true;
            } else if (*p == u'0') {
                spec.zero = true;
            } else {
                break;
            }
        }
        if (*p == u'*') {
            const int width = va_arg(ap, int);
            // A negative "*" width means left-justified in its absolute value: -5 acts like "-"
            // with width 5.
            spec.left = spec.left || width < 0;
            // The smallest int has no positive counterpart, so it must not reach std::abs.
            spec.width = width == std::numeric_limits<int>::min()
                             ? kMaxCount
                             : std::min(std::abs(width), kMaxCount);
            ++p;
        } else {
            spec.width = ParseCount(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                // Every negative precision becomes -1, the value for none given.
                spec.precision = std::clamp(va_arg(ap, int), -1, kMaxCount);
                ++p;
            } else {
                // A "." without digits yields 0, which differs from no precision at all.
                spec.precision = ParseCount(p);
            }
        }
        int longs = 0;
        bool narrow = false;
        if (*p == u'h') {
            narrow = true;
            ++p;
        } else {
            // Stops after two, so a third "l" is taken as the conversion letter and ends up as
            // unknown.
            for (; *p == u'l' && longs < 2; ++p) {
                ++longs;
            }
        }
        const char16_t conversion = *p;
        const bool plain = !narrow && longs == 0;
        if (conversion == u's' && longs == 0) {
            if (narrow) {
                AppendString(out, spec, va_arg(ap, const char*));
            } else {
                AppendString(out, spec, va_arg(ap, const char16_t*));
            }
        } else if (conversion == u'c' && plain) {
            // A char16_t is promoted to int in a variable argument list, so it must be read as
            // int.
            const char16_t c = static_cast<char16_t>(va_arg(ap, int));
            AppendField(out, spec, std::u16string_view(&c, 1));
        } else if (conversion == u'p' && plain) {
            const auto value = reinterpret_cast<uintptr_t>(va_arg(ap, void*));
            if (value == 0) {
                AppendField(out, spec, u"(nil)");
            } else {
                AppendInteger(out, spec, false, value, 16, false, u"0x");
            }
        } else if ((conversion == u'd' || conversion == u'i') && !narrow) {
            // The type read must match the type passed, or later arguments would be read wrongly.
            const long long value = longs == 2   ? va_arg(ap, long long)
                                    : longs == 1 ? va_arg(ap, long)
                                                 : va_arg(ap, int);
            // Negating as unsigned also works for the smallest long long, whose magnitude 2^63
            // does not fit the signed type.
            const uint64_t magnitude = value < 0 ? uint64_t(0) - static_cast<uint64_t>(value)
                                                 : static_cast<uint64_t>(value);
            AppendInteger(out, spec, value < 0, magnitude, 10, false);
        } else if ((conversion == u'u' || conversion == u'x' || conversion == u'X') && !narrow) {
            const unsigned long long value = longs == 2   ? va_arg(ap, unsigned long long)
                                             : longs == 1 ? va_arg(ap, unsigned long)
                                                          : va_arg(ap, unsigned);
            AppendInteger(out, spec, false, value, conversion == u'u' ? 10 : 16,
                          conversion == u'X');
        } else {
            // Unknown conversion: copied as it stands, no argument consumed.
            if (conversion != 0) {
                ++p;
            }
            out.append(start, p);
            continue;
        }
        ++p;
    }
    va_end(ap);
    return out;
}

std::u16string MTFormatW(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::u16string out = MTFormatWV(format, args);
    va_end(args);
    return out;
}

}  // namespace MTBase
