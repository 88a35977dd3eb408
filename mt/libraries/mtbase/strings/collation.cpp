/*
 * Orders Windows-1252 text by a fixed sequence of codes. BuildRanks turns the sequence into a rank
 * for each code at compile time, and MTCollateText uses the ranks only to separate texts whose
 * letters and lengths agree once case and accents are set aside.
 */
#include "mt/libraries/mtbase/strings/collation.h"

#include <array>
#include <string_view>

#include "mt/libraries/mtbase/strings/char_table.h"
#include "mt/libraries/mtbase/strings/match_mode.h"

namespace MTBase {
namespace {

// The letters' part of the collation sequence. Literals are split after an
// escape that a hex digit follows.
constexpr std::string_view kLetterOrder =
    "a\xE1\xE0\xE2\xE3\xE4\xE5"
    "A\xC1\xC0\xC2\xC3\xC4\xC5\xE6\xC6"
    "bBcC\xE7\xC7"
    "dD\xFE\xDE\xF0\xD0"
    "e\xE9\xE8\xEA\xEB"
    "E\xC9\xC8\xCA\xCB"
    "fFgGhH"
    "i\xED\xEC\xEE\xEF"
    "I\xCD\xCC\xCE\xCF"
    "jJkKlLmMnN\xF1\xD1"
    "o\xF3\xF2\xF4\xF5\xF6"
    "O\xD3\xD2\xD4\xD5\xD6\xF8\xD8\x9C\x8C"
    "pPqQrRs\xDFStTu\xFA\xF9\xFB\xFC"
    "U\xDA\xD9\xDB\xDC"
    "vVwWxXy\xFDY\xDDzZ";

using RankTable = std::array<uint8_t, 256>;

// Lays out the codes in order, the ranges leaving out those that kLetterOrder places, then inverts
// the list so that a code indexes its rank.
constexpr RankTable BuildRanks() {
    std::array<uint8_t, 256> sequence{};
    int n = 0;
    auto range = [&](int first, int last) {
        for (int c = first; c <= last; ++c) sequence[n++] = static_cast<uint8_t>(c);
    };
    range(0x00, 0x40);
    for (char c : kLetterOrder) sequence[n++] = static_cast<uint8_t>(c);
    range(0x5B, 0x60);
    range(0x7B, 0x8B);
    range(0x8D, 0x9B);
    range(0x9D, 0xBF);
    range(0xD7, 0xD7);
    range(0xF7, 0xF7);
    range(0xFF, 0xFF);

    RankTable ranks{};
    std::array<bool, 256> seen{};
    for (int rank = 0; rank < n; ++rank) {
        seen[sequence[rank]] = true;
        ranks[sequence[rank]] = static_cast<uint8_t>(rank);
    }
    for (bool s : seen) {
        // During constant evaluation a throw stops the build, so a code that is missing or listed
        // twice cannot go unnoticed.
        if (n != 256 || !s) throw "the collation sequence must be a permutation of the codes";
    }
    return ranks;
}

constexpr RankTable kRanks = BuildRanks();

}  // namespace

uint8_t MTCollationRank(uint8_t code) {
    return kRanks[code];
}

// The first difference in upper accent-free form decides, then the length, then the first
// difference in rank. In mode 0, "éa" comes before "eb" because A precedes B, while "é" alone
// comes after "e" by rank. In mode 3 both fold to E and are equal.
int32_t MTCollateText(const char* a, int32_t aLength, const char* b, int32_t bLength,
                      int32_t mode) {
    const int32_t common = aLength < bLength ? aLength : bLength;
    int32_t rankOrder = kMTCompareEqual;
    for (int32_t i = 0; i < common; ++i) {
        const uint8_t x = MTFoldChar(static_cast<uint8_t>(a[i]), mode);
        const uint8_t y = MTFoldChar(static_cast<uint8_t>(b[i]), mode);
        const uint8_t px = MTCharRecord(x).upperAccentFree;
        const uint8_t py = MTCharRecord(y).upperAccentFree;
        if (px != py) return px > py ? kMTCompareGreater : kMTCompareLess;
        // Only the first rank difference is kept, and a later letter or the length can still
        // overrule it.
        if (rankOrder == kMTCompareEqual && kRanks[x] != kRanks[y]) {
            rankOrder = kRanks[x] > kRanks[y] ? kMTCompareGreater : kMTCompareLess;
        }
    }
    if (aLength != bLength) return aLength > bLength ? kMTCompareGreater : kMTCompareLess;
    return rankOrder;
}

}  // namespace MTBase
