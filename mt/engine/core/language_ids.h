// Conversion of engine language codes to Windows primary language ids, as
// the server's dictionaries and descriptor lists carry them.
#pragma once

#include <cstdint>

namespace MTBase {

// 9, 10, 7, 12, 16, 22 for the engine codes 1000-1005 (English, Spanish,
// German, French, Italian, Portuguese); 0 for any other code.
inline int32_t LanguageCodeToLangId(int32_t language) {
    static constexpr int32_t kIds[] = {9, 10, 7, 12, 16, 22};
    return language >= 1000 && language <= 1005 ? kIds[language - 1000] : 0;
}

}  // namespace MTBase
