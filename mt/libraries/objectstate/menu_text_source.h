// The text source of a menu text file, as tools/menu_text_build reads it
// (already in Windows-1252): one text a line, "SECTION ENTRY TEXT"
// (section 1 to 255, entry 0 to 4999, the text up to the line's end, at
// most 255 bytes and without NUL); lines starting with '#' and blank lines
// are skipped, a CR before the LF is dropped. Every section gets as many
// entries as the largest entry number plus one; entries not given are
// empty.
#pragma once

#include <string>
#include <string_view>

namespace MTBase {

struct MenuTextSourceFault {
    int line = 0;  // from 1; 0 for a fault of the whole source
    std::string what;
};

// The menu text file the source describes, written into *file. False with
// *fault for a line that cannot be read, an entry given twice or a file too
// large for the format; *file is then left as it was.
bool BuildMenuTextFile(std::string_view source, std::string* file, MenuTextSourceFault* fault);

}  // namespace MTBase
