// Values that cross the engine's two interfaces (translator.h).
//
// All positions and lengths count UTF-16 units from the start of the text
// that was passed in. Language identifiers are the primary language numbers
// 9 English, 10 Spanish, 7 German, 12 French, 16 Italian, 22 Portuguese;
// 0 means none. In the C form a pair array is an int array of two entries
// per pair, a range array two ints per range, an alignment four ints each.
#pragma once

#include <cstdint>

namespace MTApi3 {

struct LanguagePair {
    int32_t source = 0;
    int32_t target = 0;
    friend bool operator==(const LanguagePair&, const LanguagePair&) = default;
};

struct TextRange {
    int32_t start = 0;
    int32_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// A start of -1 marks a side without words.
struct WordAlignment {
    int32_t targetStart = 0;
    int32_t targetLength = 0;
    int32_t sourceStart = 0;
    int32_t sourceLength = 0;
    friend bool operator==(const WordAlignment&, const WordAlignment&) = default;
};

static_assert(sizeof(LanguagePair) == 2 * sizeof(int32_t));
static_assert(sizeof(TextRange) == 2 * sizeof(int32_t));
static_assert(sizeof(WordAlignment) == 4 * sizeof(int32_t));

}  // namespace MTApi3

namespace MTApi2 {
using MTApi3::LanguagePair;
using MTApi3::TextRange;
using MTApi3::WordAlignment;
}  // namespace MTApi2
