// COption: one option of an option file: its name, its values, the index
// of its default value and whether it is listed among the options reached
// by name.
//
// Copies share the name's and the values' bodies. An option past the end
// of an option set reads as the default-constructed one: no name, no
// values, defaultIndex -1, listed.
#pragma once

#include <cstdint>

#include "mt/engine/pipeline/options/option_text.h"
#include "mt/engine/pipeline/options/option_text_list.h"

class COptionLineReader;

struct COption {
    // Reads the option that follows an "optionDescription:" line (format in
    // option_set.h): "optionName:", the name block, "optionValues:", the
    // values, "defaultIndex:", the default line. The default line is the
    // default index, optionally followed by a comma and the listed flag (0:
    // not listed; any other number, or no comma: listed); a number that
    // cannot be read counts as 0, and a default index outside the values is
    // kept as it is. Returns the status: 0, 1 for a line out of place, or the
    // name's or the values' own status; each step runs only while the
    // status is 0.
    int32_t Read(COptionLineReader& lines);

    int32_t status = 0;
    COptionText name;
    COptionTextList values;
    int32_t defaultIndex = -1;
    bool listed = true;
};
