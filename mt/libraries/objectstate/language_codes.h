// The engine's language codes: what a CStrDynLang, a dictionary and a
// lexicon name their language by.
#pragma once

#include <cstdint>

namespace MTBase {

inline constexpr int32_t kEnglish = 1000;
inline constexpr int32_t kSpanish = 1001;
inline constexpr int32_t kGerman = 1002;
inline constexpr int32_t kFrench = 1003;
inline constexpr int32_t kItalian = 1004;
inline constexpr int32_t kPortuguese = 1005;

}  // namespace MTBase
