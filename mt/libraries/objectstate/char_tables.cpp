/*
 * Builds the case, letter and collation tables at compile time with constexpr functions.
 * kLetterRows feeds kInfo, from which the base letters and primary keys are derived; kLetterOrder
 * feeds kSequence, whose inverse is the collation rank. The named tables at the end are constinit,
 * so a builder that could not run at compile time would break the build rather than leave a
 * start-up initialiser. A change to either source list carries through to the tables derived from
 * it.
 */
#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase::DynCharTables {
namespace {

using Table = ByteTable;

// Starts from the identity, so bytes with no case partner, such as 0xDF, map to themselves. The
// three single entries are pairs whose codes are not 0x20 apart.
constexpr Table MakeUpper() {
    Table t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<uint8_t>(c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        // 0xF7 is the division sign; minus 0x20 it would become 0xD7, the multiplication sign.
        if (c != 0xF7) t[c] = static_cast<uint8_t>(c - 0x20);
    }
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0xFF] = 0x9F;
    return t;
}

constexpr Table MakeLower() {
    Table t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<uint8_t>(c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) t[c] = static_cast<uint8_t>(c + 0x20);
    }
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x9F] = 0xFF;
    return t;
}

struct Row {
    uint8_t first;
    uint8_t last;
    uint8_t base;
    const char* marks;  // one mark per byte of [first, last]
    uint8_t upper;
    uint8_t vowel;
};

// Bytes without a row, such as 0xD7 and 0x8A, keep the defaults of MakeCharInfo. For 0xC4 the mark
// is at index 4, the double quote, 0x22.
constexpr Row kLetterRows[] = {
    {0xC0, 0xC6, 0x41, "`/^~\"oe", 1, 1}, {0xC7, 0xC7, 0x43, ",", 1, 0},
    {0xC8, 0xCB, 0x45, "`/^\"", 1, 1},    {0xCC, 0xCF, 0x49, "`/^\"", 1, 1},
    {0xD0, 0xD0, 0x44, "-", 1, 0},        {0xD1, 0xD1, 0x4E, "~", 1, 0},
    {0xD2, 0xD6, 0x4F, "`/^~\"", 1, 1},   {0xD8, 0xD8, 0x4F, "|", 1, 1},
    {0xD9, 0xDC, 0x55, "`/^\"", 1, 1},    {0xDD, 0xDD, 0x59, "/", 1, 0},
    {0xDE, 0xDE, 0x44, "|", 1, 0},        {0xDF, 0xDF, 0x73, "s", 0, 0},
    {0xE0, 0xE6, 0x61, "`/^~\"oe", 0, 1}, {0xE7, 0xE7, 0x63, ",", 0, 0},
    {0xE8, 0xEB, 0x65, "`/^\"", 0, 1},    {0xEC, 0xEF, 0x69, "`/^\"", 0, 1},
    {0xF0, 0xF0, 0x64, "-", 0, 0},        {0xF1, 0xF1, 0x6E, "~", 0, 0},
    {0xF2, 0xF6, 0x6F, "`/^~\"", 0, 1},   {0xF8, 0xF8, 0x6F, "|", 0, 0},
    {0xF9, 0xFC, 0x75, "`/^\"", 0, 1},    {0xFD, 0xFD, 0x79, "/", 0, 0},
    {0xFE, 0xFE, 0x64, "|", 0, 0},        {0xFF, 0xFF, 0x79, "\"", 0, 0},
    {0x8C, 0x8C, 0x4F, "e", 1, 1},        {0x9C, 0x9C, 0x6F, "e", 0, 1},
    {0x9F, 0x9F, 0x59, "\"", 1, 0},       {0xAA, 0xAA, 0x61, "+", 0, 0},
    {0xBA, 0xBA, 0x6F, "+", 0, 0},
};

constexpr bool IsPlainVowel(int c) {
    for (char v : {'A', 'E', 'I', 'O', 'U', 'a', 'e', 'i', 'o', 'u'}) {
        if (c == v) return true;
    }
    return false;
}

constexpr std::array<CharInfo, 256> MakeCharInfo() {
    std::array<CharInfo, 256> t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t b = static_cast<uint8_t>(c);
        t[c] = {b, b, 0x20, static_cast<uint8_t>(c >= 'A' && c <= 'Z'),
                static_cast<uint8_t>(IsPlainVowel(c))};
    }
    for (const Row& row : kLetterRows) {
        // An int counter can pass a last of 0xFF; a uint8_t one would wrap to 0 and never end.
        for (int c = row.first; c <= row.last; ++c) {
            t[c] = {static_cast<uint8_t>(c), row.base,
                    static_cast<uint8_t>(row.marks[c - row.first]), row.upper, row.vowel};
        }
    }
    return t;
}

// The 52 plain letters and 63 others. 0x9F, 0xFF, 0xAA and 0xBA are left out and placed by
// MakeSequence.
constexpr uint8_t kLetterOrder[] = {
    0x61, 0xE1, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 0x41, 0xC1, 0xC0,
    0xC2, 0xC3, 0xC4, 0xC5, 0xE6, 0xC6,                          // a
    0x62, 0x42,                                                  // b
    0x63, 0x43, 0xE7, 0xC7,                                      // c
    0x64, 0x44, 0xFE, 0xDE, 0xF0, 0xD0,                          // d
    0x65, 0xE9, 0xE8, 0xEA, 0xEB, 0x45, 0xC9, 0xC8, 0xCA, 0xCB,  // e
    0x66, 0x46, 0x67, 0x47, 0x68, 0x48,                          // f-h
    0x69, 0xED, 0xEC, 0xEE, 0xEF, 0x49, 0xCD, 0xCC, 0xCE, 0xCF,  // i
    0x6A, 0x4A, 0x6B, 0x4B, 0x6C, 0x4C, 0x6D, 0x4D,              // j-m
    0x6E, 0x4E, 0xF1, 0xD1,                                      // n
    0x6F, 0xF3, 0xF2, 0xF4, 0xF5, 0xF6, 0x4F, 0xD3, 0xD2, 0xD4,
    0xD5, 0xD6, 0xF8, 0xD8, 0x9C, 0x8C,                          // o
    0x70, 0x50, 0x71, 0x51, 0x72, 0x52,                          // p-r
    0x73, 0xDF, 0x53,                                            // s
    0x74, 0x54,                                                  // t
    0x75, 0xFA, 0xF9, 0xFB, 0xFC, 0x55, 0xDA, 0xD9, 0xDB, 0xDC,  // u
    0x76, 0x56, 0x77, 0x57, 0x78, 0x58,                          // v-x
    0x79, 0xFD, 0x59, 0xDD,                                      // y
    0x7A, 0x5A,                                                  // z
};
static_assert(sizeof kLetterOrder == 115);

// Fills positions 0-64, 65-179, 180-185, 186-252 and 253-255 in turn. 0x8C and 0x9C are skipped in
// the fourth run because kLetterOrder already has them.
constexpr Table MakeSequence() {
    Table t{};
    int pos = 0;
    for (int c = 0; c <= 0x40; ++c) t[pos++] = static_cast<uint8_t>(c);
    for (uint8_t c : kLetterOrder) t[pos++] = c;
    for (int c = 0x5B; c <= 0x60; ++c) t[pos++] = static_cast<uint8_t>(c);
    for (int c = 0x7B; c <= 0xBF; ++c) {
        if (c != 0x8C && c != 0x9C) t[pos++] = static_cast<uint8_t>(c);
    }
    for (uint8_t c : {0xD7, 0xF7, 0xFF}) t[pos++] = c;
    return t;
}

constexpr Table MakeRank(const Table& sequence) {
    Table t{};
    for (int pos = 0; pos < 256; ++pos) t[sequence[pos]] = static_cast<uint8_t>(pos);
    return t;
}

// 256 entries without a repeat must cover all 256 values, so looking for duplicates is enough.
constexpr bool IsPermutation(const Table& t) {
    bool seen[256] = {};
    for (uint8_t c : t) {
        if (seen[c]) return false;
        seen[c] = true;
    }
    return true;
}

constexpr std::array<CharInfo, 256> kInfo = MakeCharInfo();
constexpr Table kSequence = MakeSequence();
// If one byte took another's place, MakeRank would leave the missing one at rank 0, tied with byte
// 0.
static_assert(IsPermutation(kSequence));

constexpr Table MakeBase() {
    Table t{};
    for (int c = 0; c < 256; ++c) t[c] = kInfo[c].baseLetter;
    return t;
}

// Reduces to the base letter first, then lowers it: 0xC9 gives 0x45, then 0x65. A byte that is its
// own base is still lowered, so 0x8A gets 0x9A.
constexpr Table MakePrimary() {
    constexpr Table lower = MakeLower();
    Table t{};
    for (int c = 0; c < 256; ++c) t[c] = lower[kInfo[c].baseLetter];
    return t;
}

}  // namespace

// The header's extern declarations give these const tables external linkage; without them they
// would be local to this file.
constinit const ByteTable UpperCaseTable = MakeUpper();
constinit const ByteTable LowerCaseTable = MakeLower();
constinit const std::array<CharInfo, 256> CharInfoTable = kInfo;
constinit const ByteTable BaseLetterTable = MakeBase();
constinit const ByteTable CollationSequence = kSequence;
constinit const ByteTable CollationRank = MakeRank(kSequence);
constinit const ByteTable PrimaryKey = MakePrimary();

}  // namespace MTBase::DynCharTables
