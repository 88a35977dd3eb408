#include "comserver/common/names/ansi_text.h"

#include <algorithm>
#include <cstdint>

#include "comserver/common/codepage/code_page_converter.h"

namespace comserver::names_internal {

std::string ToAnsiText(std::u16string_view text) {
    // Codes and display names are short; a longer text is cut where one call
    // ends.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX / 8));
    const CodePageConverter converter(kAnsiCodePage);
    std::string out(static_cast<size_t>(converter.OutputSize(text.data(), count)), '\0');
    out.resize(static_cast<size_t>(
        converter.FromWide(text.data(), count, out.data(), static_cast<int32_t>(out.size()))));
    return out;
}

}  // namespace comserver::names_internal
