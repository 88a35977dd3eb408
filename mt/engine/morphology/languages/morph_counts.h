// How many form categories each part of speech has in a language, and how
// many columns each category has. These counts belong to the language
// classes, not to the table files.
#pragma once

#include <cstdint>

namespace MTBase {

enum class MorphCountLanguage { kEnglish, kSpanish, kFrench, kItalian, kGerman, kPortuguese };

// Parts of speech outside 0-21 have no categories and no columns.
int MorphCategoryCount(MorphCountLanguage language, uint8_t pos);
int MorphColumnCount(MorphCountLanguage language, uint8_t pos);

}  // namespace MTBase
