/*
 * Answers both count questions from one constant table, indexed first by part of speech and then
 * by language, so no table file has to be loaded.
 */
#include "mt/engine/morphology/languages/morph_counts.h"

namespace MTBase {
namespace {

// Sizes the table and bounds both lookups. Raised without a new row, it would leave a zero-filled
// row that answers 0 and 0.
constexpr int kPosCount = 22;

// Categories come first in each pair: {10, 6} for the Italian verb means ten categories of six
// columns.
struct CMorphCount {
    uint8_t categories;
    uint8_t columns;
};

// One row per part of speech 0-21, columns English, Spanish, French,
// Italian, German, Portuguese.
constexpr CMorphCount kCounts[kPosCount][6] = {
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 0 Unknown
    {{1, 4}, {2, 4}, {1, 4}, {1, 4}, {6, 6}, {2, 4}},      // 1 Noun
    {{0, 3}, {1, 4}, {1, 4}, {1, 4}, {4, 4}, {1, 4}},      // 2 Pronoun
    {{1, 5}, {11, 6}, {10, 6}, {10, 6}, {8, 6}, {13, 6}},  // 3 Verb
    {{1, 3}, {2, 5}, {1, 5}, {2, 5}, {24, 5}, {2, 4}},     // 4 Adjective
    {{1, 4}, {0, 1}, {0, 1}, {0, 1}, {1, 3}, {0, 1}},      // 5 Adverb
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 6 Preposition
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 7 Conjunction
    {{1, 2}, {1, 6}, {1, 6}, {1, 6}, {4, 4}, {0, 6}},      // 8 Demonstrative
    {{1, 2}, {1, 6}, {2, 6}, {2, 6}, {4, 4}, {1, 4}},      // 9 Article
    {{0, 1}, {1, 4}, {1, 4}, {1, 4}, {4, 4}, {1, 4}},      // 10 Relative
    {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},      // 11 Phrase
    {{1, 2}, {2, 4}, {1, 4}, {1, 4}, {4, 4}, {1, 4}},      // 12 PossessiveAdjective
    {{0, 1}, {1, 5}, {1, 5}, {1, 5}, {4, 4}, {1, 4}},      // 13 Interrogative
    {{1, 4}, {2, 6}, {2, 6}, {1, 6}, {1, 4}, {1, 6}},      // 14 PPro
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 15 Prefix
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 4}, {0, 1}},      // 16 Suffix
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 17 NonGrammatical
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 18 Intensifier
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 19 Title
    {{1, 3}, {1, 5}, {1, 5}, {1, 5}, {8, 5}, {1, 4}},      // 20 Quantifier
    {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},      // 21 Note
};

}  // namespace

// The enum value is used directly as the column index, so MorphCountLanguage and the columns of
// kCounts must keep the same order: kItalian is 3 and picks the fourth pair. Since pos is
// unsigned, the upper bound is the only check it needs.
int MorphCategoryCount(MorphCountLanguage language, uint8_t pos) {
    return pos < kPosCount ? kCounts[pos][static_cast<int>(language)].categories : 0;
}

// One number serves all categories of a part of speech. It can be nonzero where there are no
// categories: the English pronoun, {0, 3}, gives 0 there and 3 here.
int MorphColumnCount(MorphCountLanguage language, uint8_t pos) {
    return pos < kPosCount ? kCounts[pos][static_cast<int>(language)].columns : 0;
}

}  // namespace MTBase
