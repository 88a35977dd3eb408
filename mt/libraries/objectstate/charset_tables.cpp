/*
 * Builds byte maps between character sets by going through Unicode: a source byte is turned into
 * its character, and that character is sought in the target set. Where the target lacks it,
 * ByteFor picks a one-byte substitute, so converted text keeps its length. The four maps are built
 * together on the first call of CharsetTable and kept for the rest of the run.
 */
#include "mt/libraries/objectstate/charset_tables.h"

#include "mt/libraries/objectstate/char_tables.h"
#include "platform/code_page_tables.h"

namespace MTBase::DynCharTables {
namespace {

// The Unicode characters of bytes 0x80-0xFF of each set; bytes below 0x80
// are ASCII in all three.
using UpperHalf = char16_t[128];

constexpr const UpperHalf& kDos = platform::kCodePage437Upper;
constexpr const UpperHalf& kWindows = platform::kWindows1252Upper;
constexpr const UpperHalf& kMac = platform::kMacRomanUpper;

struct Lookalike {
    char16_t unicode;
    char ascii;
};

// Last resort before '?'. Each character gets a single byte, so the ligature 0xFB01 becomes just
// f.
constexpr Lookalike kLookalikes[] = {
    {0x03B1, 'a'}, {0x0393, 'G'},  {0x03C0, 'p'},  {0x03A3, 'S'}, {0x03C3, 's'}, {0x03C4, 't'},
    {0x03A6, 'F'}, {0x0398, 'O'},  {0x03A9, 'O'},  {0x03B4, 'd'}, {0x221E, '8'}, {0x03C6, 'f'},
    {0x03B5, 'e'}, {0x2229, 'n'},  {0x2261, '='},  {0x2265, '>'}, {0x2264, '<'}, {0x2320, '|'},
    {0x2321, '|'}, {0x2248, '~'},  {0x2219, '.'},  {0x221A, 'v'}, {0x207F, 'n'}, {0x20A7, 'P'},
    {0x2310, '-'}, {0x20AC, 'E'},  {0x201A, ','},  {0x201E, '"'}, {0x2026, '.'}, {0x2020, '+'},
    {0x2021, '+'}, {0x02C6, '^'},  {0x2030, '%'},  {0x0160, 'S'}, {0x2039, '<'}, {0x0152, 'O'},
    {0x017D, 'Z'}, {0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x2022, '.'},
    {0x2013, '-'}, {0x2014, '-'},  {0x02DC, '~'},  {0x2122, 'T'}, {0x0161, 's'}, {0x203A, '>'},
    {0x0153, 'o'}, {0x017E, 'z'},  {0x0178, 'Y'},  {0x0192, 'f'}, {0x2260, '#'}, {0x2202, 'd'},
    {0x2211, 'S'}, {0x220F, 'P'},  {0x222B, 'S'},  {0x2206, 'D'}, {0x25CA, 'o'}, {0x2044, '/'},
    {0xFB01, 'f'}, {0xFB02, 'f'},  {0x0131, 'i'},  {0x00A0, ' '},
};

// Gives the byte value, or -1 when the set lacks the character. The int return keeps -1 apart from
// byte 0xFF.
int FindByte(const UpperHalf& set, char16_t unicode) {
    if (unicode < 0x80) return unicode;
    for (int i = 0; i < 128; ++i) {
        if (set[i] == unicode) return 0x80 + i;
    }
    return -1;
}

uint8_t ByteFor(const UpperHalf& target, char16_t unicode) {
    int found = FindByte(target, unicode);
    if (found >= 0) return static_cast<uint8_t>(found);
    if (unicode >= 0x2500 && unicode <= 0x257F) {
        if (unicode == 0x2500 || unicode == 0x2550) return '-';
        if (unicode == 0x2502 || unicode == 0x2551) {
            // Windows-1252 has the broken bar at 0xA6; Mac OS Roman has none, so there the result
            // is a plain bar.
            int brokenBar = FindByte(target, 0x00A6);
            return static_cast<uint8_t>(brokenBar >= 0 ? brokenBar : '|');
        }
        return '+';
    }
    if (unicode >= 0x2580 && unicode <= 0x25A0) return '#';
    if (unicode >= 0xA0 && unicode < 0x100) {  // Latin-1 letters keep their base letter
        // Latin-1 codes from 0xA0 up equal their Windows-1252 bytes, so the code can index the
        // table. A base below 0x80 is valid in each set: 0xC3 gives A. 0xA9 is its own base, falls
        // through and ends as '?'.
        uint8_t base = BaseLetterTable[unicode];
        if (base < 0x80) return base;
    }
    for (const Lookalike& l : kLookalikes) {
        if (l.unicode == unicode) return static_cast<uint8_t>(l.ascii);
    }
    return '?';
}

ByteTable Build(const UpperHalf& from, const UpperHalf& to) {
    ByteTable t{};
    for (int c = 0; c < 0x80; ++c) t[c] = static_cast<uint8_t>(c);
    // Byte 0x80 of code page 437 is U+00C7, which Windows-1252 holds at 0xC7.
    for (int c = 0x80; c < 0x100; ++c) t[c] = ByteFor(to, from[c - 0x80]);
    return t;
}

struct Tables {
    ByteTable dosToWindows = Build(kDos, kWindows);
    ByteTable windowsToDos = Build(kWindows, kDos);
    ByteTable dosToMac = Build(kDos, kMac);
    ByteTable macToDos = Build(kMac, kDos);
};

}  // namespace

const uint8_t* CharsetTable(int from, int to) {
    // Initialised once, on the first call, even if that pair has no map.
    static const Tables tables;
    if (from == 0 && to == 1) return tables.dosToWindows.data();
    if (from == 1 && to == 0) return tables.windowsToDos.data();
    if (from == 0 && to == 2) return tables.dosToMac.data();
    if (from == 2 && to == 0) return tables.macToDos.data();
    return nullptr;
}

}  // namespace MTBase::DynCharTables
