// English display names of the code pages the program knows, and the list
// of code pages installed on the system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace comserver {

// The display name of `codePage` ("ANSI (1252)", "Japanese SJIS {932}" ...),
// or its number in decimal for a page without one.
std::string CodePageName(int32_t codePage);

// The code pages this system converts, ascending and without duplicates:
// those of the system conversion that the C library provides, and 1200,
// 1201 and 65001. Filled on the first call and kept until exit; thread-safe.
const std::vector<uint32_t>& ListInstalledCodePages();

}  // namespace comserver
