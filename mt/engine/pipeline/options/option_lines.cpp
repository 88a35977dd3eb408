/*
 * Cuts bytes held in memory into trimmed lines by moving one position forward, and turns text into
 * numbers without ever failing: what cannot be read becomes 0.
 */
#include "mt/engine/pipeline/options/option_lines.h"

#include <charconv>

std::string_view COptionLineReader::ReadLine() {
    if (AtEnd()) return {};
    ++lineNumber_;
    const size_t end = bytes_.find_first_of("\r\n", pos_);
    std::string_view line = bytes_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    if (end == std::string_view::npos) {
        pos_ = bytes_.size();
    } else {
        pos_ = end + 1;
        // CR LF is one line end; without this step its LF would come back as an extra empty line.
        if (bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    }
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

int32_t ParseOptionNumber(std::string_view text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) return 0;
    // from_chars takes no plus sign ("+-1" stays refused).
    if (text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-') ++at;
    int32_t value = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // from_chars reports 4294967298 as out of range, so it gives 0, not the wrapped 2.
    return result.ec == std::errc() ? value : 0;
}
