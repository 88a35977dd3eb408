/*
 * Builds the texts the logger writes: tags, local time text, complete lines and rotated file
 * names. MTBuildLogLine takes the outputs of MTLogTimeText and MTLogTag as plain views, so the
 * caller picks the moment and kind and a line can be built from fixed inputs. The functions share
 * no mutable state, and each returns either a new string or a view of a literal.
 */
#include "mt/libraries/mtbase/log_line.h"

#include <cstdio>

namespace MTBase {
namespace {

constexpr std::u16string_view kContinuation = u"\r\n    ";

std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Strips u' ' alone; tabs and carriage returns stay. Text made of blanks gives an empty view,
// otherwise the result points into the argument.
std::u16string_view TrimBlanks(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

std::u16string_view MTLogTag(int32_t kind, bool wide) {
    switch (kind) {
        case 1:
            return wide ? u"E:  " : u" E:";
        case 2:
            return wide ? u"W:  " : u" W:";
        case 3:
            return wide ? u"I:  " : u" I:";
        default:
            return wide ? u"-:  " : u" -:";
    }
}

std::u16string MTLogTimeText(std::time_t when) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    // Twenty-four question marks keep the time column at its usual width when the time cannot be
    // converted.
    if (localtime_r(&when, &local) == nullptr) return std::u16string(24, u'?');
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_year + 1900);
    return Widen(text);
}

std::u16string MTBuildLogLine(std::u16string_view timeText, std::u16string_view tag,
                              std::u16string_view message) {
    std::u16string line;
    // The 16 spare units cover the closing CR LF and two continuations; with more, the string
    // grows by itself.
    line.reserve(timeText.size() + 2 + tag.size() + message.size() + 16);
    line.append(timeText).append(u"  ").append(tag);
    bool first = true;
    size_t start = 0;
    for (size_t feed; (feed = message.find(u'\n', start)) != std::u16string_view::npos;
         start = feed + 1) {
        if (!first) line.append(kContinuation);
        line.append(message.substr(start, feed - start));
        first = false;
    }
    // Without a line feed the whole message is this last part, so "  padded  " loses its blanks on
    // both sides, while a segment that ends in a line feed keeps them.
    const std::u16string_view last = TrimBlanks(message.substr(start));
    if (!last.empty()) {
        if (!first) line.append(kContinuation);
        line.append(last);
    }
    line.append(u"\r\n");
    return line;
}

std::string MTRotatedLogName(std::string_view base, std::string_view extension, const std::tm& utc,
                             int32_t milliseconds) {
    char stamp[96];
    // tm counts years from 1900 and months from 0, so 108 and 2 print as 2008-3.
    std::snprintf(stamp, sizeof stamp, "_%d-%d-%d_%d-%d-%d-%d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milliseconds);
    std::string name(base);
    name += stamp;
    if (!extension.empty()) name.append(".").append(extension);
    return name;
}

}  // namespace MTBase
