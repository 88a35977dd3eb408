// PosNameTable and AttrNameTable: the engine's part-of-speech and
// word-attribute vocabulary.
//
// Both tables are process-wide arrays indexed by record number, built on
// first use (PosNameTableStaticInit, AttrNameTableStaticInit run once, from
// the accessors) and released at exit. AttrNameTable never changes after it
// is built; of PosNameTable only `label` and `text` change, when
// InitPartOfSpeechTables fills them for the interface language. Not
// thread-safe: the engine admits one call at a time.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Engine part-of-speech numbers.
inline constexpr uint8_t kPosUnknown = 0;
inline constexpr uint8_t kPosNoun = 1;
inline constexpr uint8_t kPosPronoun = 2;
inline constexpr uint8_t kPosVerb = 3;
inline constexpr uint8_t kPosAdjective = 4;
inline constexpr uint8_t kPosAdverb = 5;
inline constexpr uint8_t kPosPreposition = 6;
inline constexpr uint8_t kPosConjunction = 7;
inline constexpr uint8_t kPosDemonstrative = 8;
inline constexpr uint8_t kPosArticle = 9;
inline constexpr uint8_t kPosRelative = 10;
inline constexpr uint8_t kPosPhrase = 11;
inline constexpr uint8_t kPosPossessiveAdjective = 12;
inline constexpr uint8_t kPosInterrogative = 13;
inline constexpr uint8_t kPosPPro = 14;
inline constexpr uint8_t kPosPrefix = 15;
inline constexpr uint8_t kPosSuffix = 16;
inline constexpr uint8_t kPosNonGrammatical = 17;
inline constexpr uint8_t kPosIntensifier = 18;
inline constexpr uint8_t kPosTitle = 19;
inline constexpr uint8_t kPosQuantifier = 20;
inline constexpr uint8_t kPosNote = 21;

// One record of PosNameTable.
struct CPosNameEntry {
    uint8_t partOfSpeech = 0;
    CStrDyn label;                        // empty when built; the full name once filled
    uint32_t textEntries[3] = {0, 0, 0};  // menu text entries: label, title, caption
    CStrDyn shortName;                    // four characters
    CStrDyn text;                         // empty when built; the caption once filled
};

// One record of AttrNameTable.
struct CAttrNameEntry {
    uint32_t mask = 0;       // the attribute's bit in its part of speech's mask
    uint32_t textEntry = 0;  // menu text entry of the display label; 0: never offered
    CStrDyn name;
    uint8_t partOfSpeech = 0;
    uint32_t sourceLanguage = 0;  // Windows primary language id; see below
    uint32_t targetLanguage = 0;
    uint8_t reserved = 0;  // 0 in every record; passed into descriptors
    uint8_t flag = 0;      // 0 or 1; passed into descriptors
};

// Language fields of CAttrNameEntry: any language, or no language at all.
inline constexpr uint32_t kAttrLanguageAny = 0;
inline constexpr uint32_t kAttrLanguageNone = 0xFFFFFFFF;

// Records 22 and 23 repeat parts of speech 15 and 11 under other names.
inline constexpr uint32_t kPosNameTableSize = 24;
// Record 0 ("<Unused>") and record 112 (empty name, mask 0) bracket the
// attributes 1-111.
inline constexpr uint32_t kAttrNameTableSize = 113;
inline constexpr uint32_t kAttrNameFirst = 1;
inline constexpr uint32_t kAttrNameLast = 111;

// The tables' first records; kPosNameTableSize and kAttrNameTableSize
// records follow. The pointers stay valid until exit.
CPosNameEntry* PosNameTable();
const CAttrNameEntry* AttrNameTable();

// Fill an array of the table's size with the records as built; the
// accessors call them once.
void PosNameTableStaticInit(CPosNameEntry* table);
void AttrNameTableStaticInit(CAttrNameEntry* table);

}  // namespace MTBase
