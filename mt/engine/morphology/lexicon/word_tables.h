// The fixed word tables of the lexicon module: personal-pronoun paradigms of
// the Romance target languages, the French elision pairs, the English
// present forms of "be", the letter sets and word shapes of the
// letter-pattern tests, the combined dictionary's deletion marker and the
// Portuguese contraction rows.
//
// Each table is built once on first use (a function-local static) and is
// read-only afterwards; references and spans stay valid until the library
// is unloaded. The texts are Windows-1252. The row order is part of the
// contract: the pronoun lookups take the first fitting row and the
// contraction rows are walked in order.
#pragma once

#include <cstdint>
#include <span>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// One row of a personal-pronoun paradigm.
struct CInflPatternEntry {
    uint8_t formality = 0;     // 0, 1 or 2; 1 and 2 only on address forms of "you"
    uint8_t registerKind = 0;  // 1 polite, 2 familiar, 3 either
    uint8_t gender = 0;        // 0 any, 1 masculine, 2 feminine
    uint8_t personNumber = 0;  // 1-3 singular, 4-6 plural
    CStrDyn english;
    CStrDyn subject;  // empty where the language drops it ("it")
    CStrDyn directObject;
    CStrDyn indirectObject;
    CStrDyn reflexive;
    CStrDyn prepositional;
};

inline constexpr uint8_t kPronounPolite = 1;
inline constexpr uint8_t kPronounFamiliar = 2;
inline constexpr uint8_t kPronounEitherRegister = 3;

std::span<const CInflPatternEntry> PortuguesePronounTable();
std::span<const CInflPatternEntry> ItalianPronounTable();
std::span<const CInflPatternEntry> FrenchPronounTable();
std::span<const CInflPatternEntry> SpanishPronounTable();

// The first row whose person-number equals `personNumber`, whose gender is
// 0 or `gender` and, when `checkRegister` is set (Italian), whose register
// is 3 or `registerKind`; null when no row fits.
const CInflPatternEntry* FindPronounEntry(std::span<const CInflPatternEntry> table,
                                          uint8_t personNumber, uint8_t gender,
                                          uint8_t registerKind, bool checkRegister);

// The French elision pairs: 20 entries, entry 0 empty and unused; each
// other entry is a word, a space and the first letter of the next word.
std::span<const CStrDyn> FrenchElisionPairs();

// The English present forms of "be" indexed by person-number (entry 0 is
// empty): 7 entries.
std::span<const CStrDyn> EnglishBeForms();

// Letter sets of the attribute-pattern tests.
const CStrDyn& ConsonantLetterSet();  // "bcdfghjklmnpqrstvwxyz"
const CStrDyn& VowelLetterSet();      // "aeiou" and a, u, o with diaeresis

// Word-shape letter classes: V is a character in ShapeVowelSet and C one
// that is not, K one not in ShapeNonClosingSet, L one in ShapeOpenVowelSet.
const CStrDyn& ShapeVowelSet();       // "aeiou"
const CStrDyn& ShapeNonClosingSet();  // "aeiouwxy"
const CStrDyn& ShapeOpenVowelSet();   // "aiu"

struct CWordShapeRow {
    uint8_t flag = 0;  // 1: English rows, 0: the other languages'
    CStrDyn pattern;   // empty on the row that ends the list
};
// The 10 word-shape rows, the last with an empty pattern.
std::span<const CWordShapeRow> WordShapeRows();

// One word-pair contraction row.
struct CContractionRule {
    int32_t language = 999;
    int32_t kind = 11;  // 11 single word, 21 fusion of two words, 22 first word replaced
    CStrDyn first;
    uint8_t firstClass = 0;  // part of speech of the first word; 0 any
    CStrDyn second;
    uint8_t secondClass = 0;
    CStrDyn replacement;
    CStrDyn secondReplacement;
};

inline constexpr int32_t kContractionFusion = 21;

// The Portuguese contraction rows (language 1005, all kind 21). Their
// count is the stored value PortugueseContractionCount(), the number of
// rows at start. "em" contracts with the definite and the indefinite
// article (no, num).
std::span<const CContractionRule> PortugueseContractionTable();
int32_t& PortugueseContractionCount();

}  // namespace MTBase
