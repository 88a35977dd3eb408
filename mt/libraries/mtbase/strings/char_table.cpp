/*
 * Builds the 256 case and accent records at compile time and answers lookups and folds from them.
 * BuildTable starts with every code mapped to itself, pairs the cases, sets the accent-free forms
 * and derives the last column from these, so its steps must keep their order. MTFoldUnit converts
 * a unit to its byte, folds that with MTFoldChar and converts back.
 */
#include "mt/libraries/mtbase/strings/char_table.h"

#include <array>

#include "mt/libraries/mtbase/strings/code_page.h"

namespace MTBase {
namespace {

using Table = std::array<CCharRecord, 256>;

// Fills both case columns of both records: for 0xC9 and 0xE9, each gets lower 0xE9 and upper 0xC9.
constexpr void PairCase(Table& t, int upper, int lower) {
    t[upper].lower = t[lower].lower = static_cast<uint8_t>(lower);
    t[upper].upper = t[lower].upper = static_cast<uint8_t>(upper);
}

constexpr void SetAccentFree(Table& t, const char* codes, char base) {
    for (const char* c = codes; *c != 0; ++c) {
        // The cast keeps codes above 0x7F from becoming negative indexes where char is signed.
        t[static_cast<uint8_t>(*c)].accentFree = static_cast<uint8_t>(base);
    }
}

constexpr Table BuildTable() {
    Table t{};
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        t[c] = CCharRecord{code, code, code, code};
    }
    for (int c = 'A'; c <= 'Z'; ++c) PairCase(t, c, c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c) {
        // 0xD7 and 0xF7 are the signs × and ÷, which lie 0x20 apart like a case pair but are none.
        if (c != 0xD7) PairCase(t, c, c + 0x20);
    }
    PairCase(t, 0x8A, 0x9A);  // Š š
    PairCase(t, 0x8C, 0x9C);  // Œ œ
    PairCase(t, 0x9F, 0xFF);  // Ÿ ÿ

    SetAccentFree(t, "\xC0\xC1\xC2\xC3\xC4\xC5\xC6", 'A');
    SetAccentFree(t, "\xE0\xE1\xE2\xE3\xE4\xE5\xE6", 'a');
    SetAccentFree(t, "\xC7", 'C');
    SetAccentFree(t, "\xE7", 'c');
    SetAccentFree(t, "\xC8\xC9\xCA\xCB", 'E');
    SetAccentFree(t, "\xE8\xE9\xEA\xEB", 'e');
    SetAccentFree(t, "\xCC\xCD\xCE\xCF", 'I');
    SetAccentFree(t, "\xEC\xED\xEE\xEF", 'i');
    SetAccentFree(t, "\xD0\xDE", 'D');
    SetAccentFree(t, "\xF0\xFE", 'd');
    SetAccentFree(t, "\xD1", 'N');
    SetAccentFree(t, "\xF1", 'n');
    SetAccentFree(t, "\xD2\xD3\xD4\xD5\xD6\xD8\x8C", 'O');
    SetAccentFree(t, "\xF2\xF3\xF4\xF5\xF6\xF8\x9C", 'o');
    SetAccentFree(t, "\xD9\xDA\xDB\xDC", 'U');
    SetAccentFree(t, "\xF9\xFA\xFB\xFC", 'u');
    SetAccentFree(t, "\xDD\x9F", 'Y');
    SetAccentFree(t, "\xFD\xFF", 'y');
    SetAccentFree(t, "\xDF", 's');

    // Needs the other columns finished: é goes to e, whose upper case is E. For š this yields Š,
    // which the next line overrides.
    for (auto& record : t) record.upperAccentFree = t[record.accentFree].upper;
    t[0x9A].upperAccentFree = 0x9A;  // š keeps its own form
    return t;
}

constexpr Table kCharTable = BuildTable();

}  // namespace

const CCharRecord& MTCharRecord(uint8_t code) {
    return kCharTable[code];
}

uint8_t MTFoldChar(uint8_t code, int32_t mode) {
    const CCharRecord& record = kCharTable[code];
    switch (mode) {
        case 1:
            return record.upper;
        case 2:
            return record.accentFree;
        case 3:
            return record.upperAccentFree;
        default:
            return code;
    }
}

char16_t MTFoldUnit(char16_t unit, int32_t mode) {
    uint8_t byte = 0;
    if (mode == 0 || !MTUnicodeToAnsi(unit, &byte)) return unit;
    return MTAnsiToUnicode(MTFoldChar(byte, mode));
}

}  // namespace MTBase
