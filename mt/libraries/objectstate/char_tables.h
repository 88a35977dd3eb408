// Character tables of the counted strings: Windows-1252 case mapping, base
// letters and diacritic marks, vowel flags and collation order.
//
// These are the object-state layer's own tables; the MTBase string family
// has different ones. Every table has 256 entries indexed by the unsigned
// byte and is constant-initialised, so it is usable from any static
// initialiser.
#pragma once

#include <array>
#include <cstdint>

namespace MTBase::DynCharTables {

// One row of CharInfoTable.
struct CharInfo {
    uint8_t code;
    uint8_t baseLetter;  // the letter without its mark; 0xDF has "s"
    // 0x20 none, 0x60 grave, 0x2F acute, 0x5E circumflex, 0x7E tilde,
    // 0x22 diaeresis, 0x6F ring, 0x65 joined e, 0x2C cedilla, 0x2D stroke,
    // 0x7C bar, 0x2B ordinal indicator, 0x73 sharp s.
    uint8_t mark;
    uint8_t isUpper;
    uint8_t isVowel;
};

using ByteTable = std::array<uint8_t, 256>;

extern const ByteTable UpperCaseTable;
extern const ByteTable LowerCaseTable;
extern const std::array<CharInfo, 256> CharInfoTable;
// CharInfoTable's base letters as a byte map.
extern const ByteTable BaseLetterTable;
// A permutation of the byte values in collation order.
extern const ByteTable CollationSequence;
// The position of each byte in CollationSequence.
extern const ByteTable CollationRank;
// The primary comparison key of each byte: the lower-case form of its base
// letter.
extern const ByteTable PrimaryKey;

}  // namespace MTBase::DynCharTables
