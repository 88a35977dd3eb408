/*
 * Checks the tables against expected values written out separately from the code that builds them.
 * Case mapping is tried in both directions, the letter rows byte by byte, and the collation order
 * at its section borders and as an inverse pair with the rank. The primary keys are sampled on
 * accented, plain and non-letter bytes.
 */
#include "mt/libraries/objectstate/char_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase::DynCharTables {
namespace {

TEST(DynCharTables, CaseTablesMapTheLetterPairsBothWays) {
    std::string pairs[][2] = {{"a", "A"},       {"z", "Z"},       {"\x9A", "\x8A"},
                              {"\x9C", "\x8C"}, {"\xFF", "\x9F"}, {"\xE0", "\xC0"},
                              {"\xFE", "\xDE"}};
    for (auto& p : pairs) {
        // Plain char may be signed, so the cast keeps bytes from 0x80 up from becoming
        // out-of-range indexes.
        uint8_t lower = static_cast<uint8_t>(p[0][0]);
        uint8_t upper = static_cast<uint8_t>(p[1][0]);
        EXPECT_EQ(UpperCaseTable[lower], upper) << p[0];
        EXPECT_EQ(LowerCaseTable[upper], lower) << p[1];
    }
    // 0xD7 and 0xF7 sit inside the shifted ranges and are exempted; 0x40 and 0x5B are the
    // neighbours of A-Z and catch a range that is off by one.
    for (uint8_t fixed : {0xDF, 0xF7, 0xD7, 0x40, 0x5B, 0x9E, 0x8E}) {
        EXPECT_EQ(UpperCaseTable[fixed], fixed) << int{fixed};
        EXPECT_EQ(LowerCaseTable[fixed], fixed) << int{fixed};
    }
}

// The rows of the accented letters, one mark per byte of the range.
TEST(DynCharTables, CharInfoRows) {
    // Marks are written as hex codes, one per byte. The rows for 0xD7, 0xF7, 0x8A and the plain
    // letters check the default entry, where a byte is its own base and the mark is 0x20.
    const struct {
        int first;
        int last;
        int base;
        const char* marks;
        int upper;
        int vowel;
    } rows[] = {
        {0xC0, 0xC6, 0x41, "\x60\x2F\x5E\x7E\x22\x6F\x65", 1, 1},
        {0xC7, 0xC7, 0x43, "\x2C", 1, 0},
        {0xC8, 0xCB, 0x45, "\x60\x2F\x5E\x22", 1, 1},
        {0xCC, 0xCF, 0x49, "\x60\x2F\x5E\x22", 1, 1},
        {0xD0, 0xD0, 0x44, "\x2D", 1, 0},
        {0xD1, 0xD1, 0x4E, "\x7E", 1, 0},
        {0xD2, 0xD6, 0x4F, "\x60\x2F\x5E\x7E\x22", 1, 1},
        {0xD7, 0xD7, 0xD7, "\x20", 0, 0},
        {0xD8, 0xD8, 0x4F, "\x7C", 1, 1},
        {0xD9, 0xDC, 0x55, "\x60\x2F\x5E\x22", 1, 1},
        {0xDD, 0xDD, 0x59, "\x2F", 1, 0},
        {0xDE, 0xDE, 0x44, "\x7C", 1, 0},
        {0xDF, 0xDF, 0x73, "\x73", 0, 0},
        {0xE0, 0xE6, 0x61, "\x60\x2F\x5E\x7E\x22\x6F\x65", 0, 1},
        {0xE7, 0xE7, 0x63, "\x2C", 0, 0},
        {0xE8, 0xEB, 0x65, "\x60\x2F\x5E\x22", 0, 1},
        {0xEC, 0xEF, 0x69, "\x60\x2F\x5E\x22", 0, 1},
        {0xF0, 0xF0, 0x64, "\x2D", 0, 0},
        {0xF1, 0xF1, 0x6E, "\x7E", 0, 0},
        {0xF2, 0xF6, 0x6F, "\x60\x2F\x5E\x7E\x22", 0, 1},
        {0xF7, 0xF7, 0xF7, "\x20", 0, 0},
        {0xF8, 0xF8, 0x6F, "\x7C", 0, 0},
        {0xF9, 0xFC, 0x75, "\x60\x2F\x5E\x22", 0, 1},
        {0xFD, 0xFD, 0x79, "\x2F", 0, 0},
        {0xFE, 0xFE, 0x64, "\x7C", 0, 0},
        {0xFF, 0xFF, 0x79, "\x22", 0, 0},
        {0x8C, 0x8C, 0x4F, "\x65", 1, 1},
        {0x9C, 0x9C, 0x6F, "\x65", 0, 1},
        {0x9F, 0x9F, 0x59, "\x22", 1, 0},
        {0xAA, 0xAA, 0x61, "\x2B", 0, 0},
        {0xBA, 0xBA, 0x6F, "\x2B", 0, 0},
        {0x8A, 0x8A, 0x8A, "\x20", 0, 0},
        {0x41, 0x41, 0x41, "\x20", 1, 1},
        {0x42, 0x42, 0x42, "\x20", 1, 0},
        {0x75, 0x75, 0x75, "\x20", 0, 1},
        {0x79, 0x79, 0x79, "\x20", 0, 0},
    };
    for (const auto& row : rows) {
        for (int c = row.first; c <= row.last; ++c) {
            const CharInfo& info = CharInfoTable[c];
            EXPECT_EQ(info.code, c);
            EXPECT_EQ(info.baseLetter, row.base) << std::hex << c;
            // For 0xE9 the index is 1, so the mark expected is 0x2F.
            EXPECT_EQ(info.mark, static_cast<uint8_t>(row.marks[c - row.first])) << std::hex << c;
            EXPECT_EQ(info.isUpper, row.upper) << std::hex << c;
            EXPECT_EQ(info.isVowel, row.vowel) << std::hex << c;
        }
    }
}

TEST(DynCharTables, CollationOrdersLettersThenTheRest) {
    // The 65 bytes up to 0x40 keep their places, then 115 letter codes fill 65 to 179, ending with
    // Z; the next run starts at 180 with 0x5B.
    EXPECT_EQ(CollationSequence[64], 0x40);
    EXPECT_EQ(CollationSequence[65], 0x61);
    EXPECT_EQ(CollationSequence[179], 0x5A);
    EXPECT_EQ(CollationSequence[180], 0x5B);
    EXPECT_EQ(CollationSequence[255], 0xFF);
    // Holds for all 256 bytes only if the rank is the exact inverse of the sequence.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(CollationSequence[CollationRank[c]], c);
    // a < á < A < Á < b, and ß sorts right after s.
    EXPECT_LT(CollationRank[0x61], CollationRank[0xE1]);
    EXPECT_LT(CollationRank[0xE1], CollationRank[0x41]);
    EXPECT_LT(CollationRank[0x41], CollationRank[0xC1]);
    EXPECT_LT(CollationRank[0xC1], CollationRank[0x62]);
    // The offset of 1 puts 0xDF before the capital S as well.
    EXPECT_EQ(CollationRank[0xDF], CollationRank[0x73] + 1);
}

TEST(DynCharTables, PrimaryKeyIsTheLowerCaseBaseLetter) {
    // 0xC9 goes through base letter E to e, and 0x9F through Y to y.
    EXPECT_EQ(PrimaryKey[0xC9], 'e');
    EXPECT_EQ(PrimaryKey['Q'], 'q');
    EXPECT_EQ(PrimaryKey[0xDF], 's');
    EXPECT_EQ(PrimaryKey[0x9F], 'y');
    EXPECT_EQ(PrimaryKey['#'], '#');
}

}  // namespace
}  // namespace MTBase::DynCharTables
