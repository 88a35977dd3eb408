// The text of the tools' UTF-8 sources in the engine's code page.
#pragma once

#include <string>
#include <string_view>

#include "mt/engine/dictionary/isam/isam_dict_builder.h"

namespace tools {

// Appends the Windows-1252 bytes of the UTF-8 text `source` to *bytes,
// converted line by line with the line ends kept. Returns 0 when the whole
// text converted, else the number (from 1) of the first line that is not
// UTF-8 or holds a character the code page lacks; *bytes then holds the
// lines before it.
inline int SourceToWindows1252(std::string_view source, std::string* bytes) {
    size_t start = 0;
    for (int number = 1; start < source.size(); ++number) {
        size_t end = source.find('\n', start);
        end = end == std::string_view::npos ? source.size() : end + 1;
        std::string line;
        if (!MTBase::Utf8ToWindows1252(source.substr(start, end - start), &line)) return number;
        bytes->append(line);
        start = end;
    }
    return 0;
}

}  // namespace tools
