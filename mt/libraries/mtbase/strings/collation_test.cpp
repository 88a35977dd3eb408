/*
 * Checks the ranking by its observable order, without a second copy of the sequence. One test
 * shows that no two codes share a rank, another walks sample runs and compares neighbours, and the
 * last compares texts that contain zero bytes.
 */
#include "mt/libraries/mtbase/strings/collation.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "mt/libraries/mtbase/strings/match_mode.h"

namespace MTBase {
namespace {

TEST(Collation, RanksArePermutation) {
    std::set<int> ranks;
    for (int c = 0; c < 256; ++c) ranks.insert(MTCollationRank(static_cast<uint8_t>(c)));
    // 256 distinct values of a uint8_t result use up the whole range 0 to 255, so no separate
    // bounds check is needed.
    EXPECT_EQ(ranks.size(), 256u);
}

TEST(Collation, SequenceRunsInTheDocumentedOrder) {
    using namespace std::string_view_literals;
    // Each text lists codes in ascending rank.
    const std::string_view runs[] = {
        "\x00\x01 09@a"sv,
        "a\xE1\xE0\xE2\xE3\xE4\xE5"
        "A\xC1\xC0\xC2\xC3\xC4\xC5\xE6\xC6"
        "b",
        "cC\xE7\xC7"
        "dD\xFE\xDE\xF0\xD0"
        "e",
        "e\xE9\xE8\xEA\xEB"
        "E\xC9\xC8\xCA\xCB"
        "f",
        "nN\xF1\xD1"
        "o\xF3\xF2\xF4\xF5\xF6"
        "O\xD3\xD2\xD4\xD5\xD6\xF8\xD8\x9C\x8C"
        "p",
        "s\xDFStTu",
        "y\xFDY\xDDzZ[`{\x8B\x8D\x9B\x9D\xBF\xD7\xF7\xFF",
    };
    for (std::string_view run : runs) {
        for (size_t i = 1; i < run.size(); ++i) {
            EXPECT_LT(MTCollationRank(static_cast<uint8_t>(run[i - 1])),
                      MTCollationRank(static_cast<uint8_t>(run[i])))
                << "codes 0x" << std::hex << (run[i - 1] & 0xFF) << " and 0x" << (run[i] & 0xFF);
        }
    }
}

TEST(Collation, TextsWithZeroBytesCompareByLength) {
    // The byte after the zero decides here; a comparison that stopped at the zero would call the
    // two texts equal.
    EXPECT_EQ(MTCollateText("a\0b", 3, "a\0c", 3, 0), kMTCompareLess);
    EXPECT_EQ(MTCollateText("a\0", 2, "a", 1, 0), kMTCompareGreater);
}

}  // namespace
}  // namespace MTBase
