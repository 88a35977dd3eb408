// The program's narrow form of UTF-16 text, for the display names' wide
// entry points.
#pragma once

#include <string>
#include <string_view>

namespace comserver::names_internal {

// `text` converted to the process's ANSI code page (UTF-8) as the code-page
// converter converts it; an unpaired surrogate is encoded on its own.
std::string ToAnsiText(std::u16string_view text);

}  // namespace comserver::names_internal
