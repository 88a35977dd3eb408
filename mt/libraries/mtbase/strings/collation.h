// The collation order of 8-bit text: a dictionary order in which letters come
// before their accented and upper-case variants.
//
// The order is a permutation of the 256 codes: 0x00-0x40 in code order; then
// the letters, each base letter in lower case, its lower-case accented
// variants, its upper case and its upper-case accented variants (with æ Æ
// after the a's, þ Þ ð Ð after the d's, ø Ø œ Œ after the o's, ß between s
// and S); then 0x5B-0x60, 0x7B-0x8B, 0x8D-0x9B and 0x9D-0xBF in code order;
// last × ÷ ÿ. A code's rank is its position in that sequence.
#pragma once

#include <cstdint>

namespace MTBase {

uint8_t MTCollationRank(uint8_t code);

// Compares two 8-bit texts (lengths given, zero bytes allowed) in matching
// mode `mode` (0 to 3): both sides are folded through the mode's column;
// then the first position whose upper accent-free forms differ decides, a
// text whose forms are a prefix of the other's comes first, and texts of
// equal forms and length are ordered by the first differing rank.
// Returns kMTCompareLess, kMTCompareGreater or kMTCompareEqual.
int32_t MTCollateText(const char* a, int32_t aLength, const char* b, int32_t bLength, int32_t mode);

}  // namespace MTBase
