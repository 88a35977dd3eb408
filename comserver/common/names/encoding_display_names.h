// Display names of code pages in the user-interface languages
// ("Westeuropäisch (1252)" in German). These are apart from the fixed
// English names of code_page_names.h.
#pragma once

#include <cstdint>
#include <string>

namespace comserver {

// The name of `codePage` in the column of the calling thread's message
// language (NameColumnOf), as UTF-8 text with the number in signed decimal;
// the bare number for a page without a name. The spellings are the
// program's own: 851 is the Latin II row, not 852.
std::string GetEncodingDisplayName(int32_t codePage);

}  // namespace comserver
