// Test support: whether a UTF-8 display text can be written in the code page
// its column was made for.
#pragma once

#include <cstdint>
#include <string>

#include "comserver/common/codepage/code_page_converter.h"

namespace comserver::testing_support {

// True when `utf8` converts to `codePage` and back without a change.
inline bool FitsCodePage(const std::string& utf8, int32_t codePage) {
    const auto toWide = [](const std::string& bytes, int32_t page) {
        std::u16string wide(bytes.size() + 5, u'\0');
        wide.resize(static_cast<size_t>(
            CodePageConverter(page).ToWide(bytes.data(), static_cast<int32_t>(bytes.size()),
                                           wide.data(), static_cast<int32_t>(wide.size()))));
        return wide;
    };
    const std::u16string wide = toWide(utf8, kAnsiCodePage);
    const CodePageConverter page(codePage);
    const int32_t count = static_cast<int32_t>(wide.size());
    std::string bytes(static_cast<size_t>(page.OutputSize(wide.data(), count)), '\0');
    bytes.resize(static_cast<size_t>(
        page.FromWide(wide.data(), count, bytes.data(), static_cast<int32_t>(bytes.size()))));
    return !wide.empty() && toWide(bytes, codePage) == wide;
}

}  // namespace comserver::testing_support
