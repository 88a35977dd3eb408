/*
 * Compares the character table with a second, hand-written statement of its contents, then checks
 * the folds. ExpectedRows lists the codes that differ from the identity in some column, and the
 * table test fills in the identity for the rest. All 256 codes are covered this way, so a change
 * to a code that should stay put fails as well. The fold tests take single values through
 * MTFoldChar and MTFoldUnit.
 */
#include "mt/libraries/mtbase/strings/char_table.h"

#include <gtest/gtest.h>

#include <map>

namespace MTBase {
namespace {

// Every code whose record differs from the code itself, column by column:
// lower, upper, accent-free, upper accent-free.
struct Row {
    uint8_t code;
    CCharRecord record;
};

// Does not call the code under test, so a mistake in the table cannot carry over into the
// expectation. A letter added to the table needs its row here too.
std::map<uint8_t, CCharRecord> ExpectedRows() {
    std::map<uint8_t, CCharRecord> rows;
    for (int c = 'A'; c <= 'Z'; ++c) {
        const auto upper = static_cast<uint8_t>(c);
        const auto lower = static_cast<uint8_t>(c + 0x20);
        // Plain letters have no accent to drop, so the accent-free column is the letter itself: A
        // gives a, A, A, A and a gives a, A, a, A.
        rows[upper] = {lower, upper, upper, upper};
        rows[lower] = {lower, upper, lower, upper};
    }
    // Ž, ž and the signs 0xD7 and 0xF7 are left out on purpose, which makes the test expect them
    // to map to themselves.
    const Row letters[] = {
        {0x8A, {0x9A, 0x8A, 0x8A, 0x8A}},  // Š keeps its accent
        {0x9A, {0x9A, 0x8A, 0x9A, 0x9A}},  // š stays š even upper accent-free
        {0x8C, {0x9C, 0x8C, 'O', 'O'}},    // Œ
        {0x9C, {0x9C, 0x8C, 'o', 'O'}},    // œ
        {0x9F, {0xFF, 0x9F, 'Y', 'Y'}},    // Ÿ
        {0xFF, {0xFF, 0x9F, 'y', 'Y'}},    // ÿ
        {0xC0, {0xE0, 0xC0, 'A', 'A'}},   {0xC1, {0xE1, 0xC1, 'A', 'A'}},
        {0xC2, {0xE2, 0xC2, 'A', 'A'}},   {0xC3, {0xE3, 0xC3, 'A', 'A'}},
        {0xC4, {0xE4, 0xC4, 'A', 'A'}},   {0xC5, {0xE5, 0xC5, 'A', 'A'}},
        {0xC6, {0xE6, 0xC6, 'A', 'A'}},   {0xC7, {0xE7, 0xC7, 'C', 'C'}},
        {0xC8, {0xE8, 0xC8, 'E', 'E'}},   {0xC9, {0xE9, 0xC9, 'E', 'E'}},
        {0xCA, {0xEA, 0xCA, 'E', 'E'}},   {0xCB, {0xEB, 0xCB, 'E', 'E'}},
        {0xCC, {0xEC, 0xCC, 'I', 'I'}},   {0xCD, {0xED, 0xCD, 'I', 'I'}},
        {0xCE, {0xEE, 0xCE, 'I', 'I'}},   {0xCF, {0xEF, 0xCF, 'I', 'I'}},
        {0xD0, {0xF0, 0xD0, 'D', 'D'}},   {0xD1, {0xF1, 0xD1, 'N', 'N'}},
        {0xD2, {0xF2, 0xD2, 'O', 'O'}},   {0xD3, {0xF3, 0xD3, 'O', 'O'}},
        {0xD4, {0xF4, 0xD4, 'O', 'O'}},   {0xD5, {0xF5, 0xD5, 'O', 'O'}},
        {0xD6, {0xF6, 0xD6, 'O', 'O'}},   {0xD8, {0xF8, 0xD8, 'O', 'O'}},
        {0xD9, {0xF9, 0xD9, 'U', 'U'}},   {0xDA, {0xFA, 0xDA, 'U', 'U'}},
        {0xDB, {0xFB, 0xDB, 'U', 'U'}},   {0xDC, {0xFC, 0xDC, 'U', 'U'}},
        {0xDD, {0xFD, 0xDD, 'Y', 'Y'}},   {0xDE, {0xFE, 0xDE, 'D', 'D'}},
        {0xDF, {0xDF, 0xDF, 's', 'S'}},  // ß has no upper case
        {0xE0, {0xE0, 0xC0, 'a', 'A'}},   {0xE1, {0xE1, 0xC1, 'a', 'A'}},
        {0xE2, {0xE2, 0xC2, 'a', 'A'}},   {0xE3, {0xE3, 0xC3, 'a', 'A'}},
        {0xE4, {0xE4, 0xC4, 'a', 'A'}},   {0xE5, {0xE5, 0xC5, 'a', 'A'}},
        {0xE6, {0xE6, 0xC6, 'a', 'A'}},   {0xE7, {0xE7, 0xC7, 'c', 'C'}},
        {0xE8, {0xE8, 0xC8, 'e', 'E'}},   {0xE9, {0xE9, 0xC9, 'e', 'E'}},
        {0xEA, {0xEA, 0xCA, 'e', 'E'}},   {0xEB, {0xEB, 0xCB, 'e', 'E'}},
        {0xEC, {0xEC, 0xCC, 'i', 'I'}},   {0xED, {0xED, 0xCD, 'i', 'I'}},
        {0xEE, {0xEE, 0xCE, 'i', 'I'}},   {0xEF, {0xEF, 0xCF, 'i', 'I'}},
        {0xF0, {0xF0, 0xD0, 'd', 'D'}},   {0xF1, {0xF1, 0xD1, 'n', 'N'}},
        {0xF2, {0xF2, 0xD2, 'o', 'O'}},   {0xF3, {0xF3, 0xD3, 'o', 'O'}},
        {0xF4, {0xF4, 0xD4, 'o', 'O'}},   {0xF5, {0xF5, 0xD5, 'o', 'O'}},
        {0xF6, {0xF6, 0xD6, 'o', 'O'}},   {0xF8, {0xF8, 0xD8, 'o', 'O'}},
        {0xF9, {0xF9, 0xD9, 'u', 'U'}},   {0xFA, {0xFA, 0xDA, 'u', 'U'}},
        {0xFB, {0xFB, 0xDB, 'u', 'U'}},   {0xFC, {0xFC, 0xDC, 'u', 'U'}},
        {0xFD, {0xFD, 0xDD, 'y', 'Y'}},   {0xFE, {0xFE, 0xDE, 'd', 'D'}},
    };
    for (const Row& row : letters) rows[row.code] = row.record;
    return rows;
}

TEST(CharTable, EveryRowMatchesTheCodePageLetters) {
    const auto rows = ExpectedRows();
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        const auto it = rows.find(code);
        const CCharRecord expected =
            it != rows.end() ? it->second : CCharRecord{code, code, code, code};
        const CCharRecord& actual = MTCharRecord(code);
        // Names the code in a failure message, which would otherwise show only the two differing
        // values.
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c);
        EXPECT_EQ(actual.lower, expected.lower);
        EXPECT_EQ(actual.upper, expected.upper);
        EXPECT_EQ(actual.accentFree, expected.accentFree);
        EXPECT_EQ(actual.upperAccentFree, expected.upperAccentFree);
    }
}

// é differs in three of its columns, so each mode has its own result and a mix-up of columns
// shows.
TEST(CharTable, FoldSelectsTheModesColumn) {
    EXPECT_EQ(MTFoldChar(0xE9, 0), 0xE9);
    EXPECT_EQ(MTFoldChar(0xE9, 1), 0xC9);
    EXPECT_EQ(MTFoldChar(0xE9, 2), 'e');
    EXPECT_EQ(MTFoldChar(0xE9, 3), 'E');
}

// The modes work on units as they do on bytes: œ is U+0153, becomes byte 0x9C, folds to O in mode
// 3 and returns as U+004F.
TEST(CharTable, UnitFoldGoesThroughTheCodePage) {
    EXPECT_EQ(MTFoldUnit(u'\u0161', 1), u'\u0160');  // š -> Š
    EXPECT_EQ(MTFoldUnit(u'\u00FF', 1), u'\u0178');  // ÿ -> Ÿ
    EXPECT_EQ(MTFoldUnit(u'\u0153', 3), u'O');       // œ
    EXPECT_EQ(MTFoldUnit(u'\u0141', 3), u'\u0141');  // Ł is not in the code page
    // Byte 0x9F is Ÿ, whose unit is U+0178. Cutting U+009F down to a byte would wrongly turn the
    // control into that letter.
    EXPECT_EQ(MTFoldUnit(u'\u009F', 1), u'\u009F');  // nor is the control U+009F
}

}  // namespace
}  // namespace MTBase
