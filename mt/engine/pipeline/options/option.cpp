/*
 * Takes an option from the reader keyword by keyword, letting the name and the value list consume
 * their own blocks, and stops at the first failure with that step's status.
 */
#include "mt/engine/pipeline/options/option.h"

#include <string_view>

#include "mt/engine/pipeline/options/option_lines.h"

int32_t COption::Read(COptionLineReader& lines) {
    status = kOptionStatusBadFormat;
    if (lines.ReadLine() != "optionName:") return status;
    if (name.Read(lines) != 0) return status = name.GetStatus();
    if (lines.ReadLine() != "optionValues:") return status;
    if (values.Read(lines) != 0) return status = values.GetStatus();
    if (lines.ReadLine() != "defaultIndex:") return status;
    const std::string_view line = lines.ReadLine();
    const size_t comma = line.find(',');
    defaultIndex = ParseOptionNumber(line.substr(0, comma));
    // With "2,0" the default is 2 and the option is not listed.
    listed = comma == std::string_view::npos || ParseOptionNumber(line.substr(comma + 1)) != 0;
    return status = 0;
}
