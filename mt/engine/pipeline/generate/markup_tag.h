// What the engine takes for one markup tag in angle brackets: "<", an
// optional "/", a letter, then anything but an angle bracket up to the
// closing ">" ("<b>", "</b>", "<a href=\"x\">", "<br/>"). Text such as
// "a < b", "<>", "< b>" or "<3" is no tag.
#pragma once

#include <string_view>

inline bool IsMarkupTag(std::string_view text) {
    if (text.size() < 3 || text.front() != '<' || text.back() != '>') return false;
    const size_t name = text[1] == '/' ? 2 : 1;
    const auto c = static_cast<unsigned char>(text[name]);
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return text.substr(1, text.size() - 2).find_first_of("<>") == std::string_view::npos;
}
