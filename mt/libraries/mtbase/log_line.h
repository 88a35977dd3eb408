// The texts the log manager produces: log file lines, event-log pieces and
// the names of rotated log files.
//
// Log file line (UTF-16 little-endian, no byte-order mark):
//
//   <time>  <tag><first segment>[CR LF "    " <next segment>]... CR LF
//
// <time> is the local time as 24 characters "Www Mmm dd hh:mm:ss yyyy" (day
// with a leading zero). The tag names the kind; 8-bit messages and UTF-16
// messages have different tags (MTLogTag). The message is split at its line
// feeds: the first segment stays as it is, every later one starts a
// continuation line; the part after the last line feed is trimmed of blanks
// and written only when something is left, so a message ending in a line
// feed gives a single line.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace MTBase {

// The tag of a message kind: " E:", " W:", " I:", " -:" for 8-bit messages,
// "E:  ", "W:  ", "I:  ", "-:  " for UTF-16 ones (kinds 1, 2, 3, other).
std::u16string_view MTLogTag(int32_t kind, bool wide);

// The 24-character time text of `when` in the local time zone.
std::u16string MTLogTimeText(std::time_t when);

// One complete log file line, CR LF included.
std::u16string MTBuildLogLine(std::u16string_view timeText, std::u16string_view tag,
                              std::u16string_view message);

// The strings one event-log report carries: the whole text when it holds at
// most 16383 characters, else length / 16384 + 1 consecutive pieces of at
// most 16384 characters (so a text of exactly 16384 gives a full piece and
// an empty one). The views point into `text`.
template <typename Char>
std::vector<std::basic_string_view<Char>> MTSplitEventText(std::basic_string_view<Char> text) {
    constexpr size_t kPiece = 16384;
    if (text.size() < kPiece) return {text};
    std::vector<std::basic_string_view<Char>> pieces;
    const size_t count = text.size() / kPiece + 1;
    for (size_t i = 0; i < count; ++i) {
        const size_t start = i * kPiece;
        pieces.push_back(start < text.size() ? text.substr(start, kPiece)
                                             : std::basic_string_view<Char>());
    }
    return pieces;
}

// The name a log file takes at rotation: base, "_", the UTC date as
// year-month-day, "_", the UTC time as hour-minute-second-millisecond, then
// "." and the extension when there is one; numbers in decimal without
// leading zeros ("trace_2008-3-5_14-7-9-120.log").
std::string MTRotatedLogName(std::string_view base, std::string_view extension, const std::tm& utc,
                             int32_t milliseconds);

}  // namespace MTBase
