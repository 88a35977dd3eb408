/*
 * Reads the part-of-speech table by record number, and searches it by short name or label from
 * record 0 up, giving back the part of speech stored in the first match.
 */
#include "mt/engine/dictionary/attributes/part_of_speech.h"

#include "mt/engine/dictionary/attributes/name_tables.h"

namespace MTBase {
namespace {

const CPosNameEntry& PosRecord(uint32_t n) {
    return PosNameTable()[n < kPosNameTableSize ? n : 0];
}

}  // namespace

CStrDyn GetPartOfSpeechName(uint32_t n) {
    return PosRecord(n).shortName;
}

CStrDyn GetPartOfSpeechLabel(uint32_t n) {
    return PosRecord(n).label;
}

uint8_t FindPartOfSpeechByName(const CStrDyn& text) {
    CStrDyn key = text.ToUpper();
    key.TrimChar(' ');
    const CPosNameEntry* table = PosNameTable();
    for (uint32_t i = 0; i < kPosNameTableSize; ++i) {
        if (table[i].shortName.ToUpper().Compare(key, kStrDynExact) == kStrDynEqual) {
            // The stored number, not i: "Mis2" matches at i = 22 and gives 15.
            return table[i].partOfSpeech;
        }
    }
    return kPosUnknown;
}

uint8_t FindPartOfSpeechByLabel(const CStrDyn& text) {
    const CPosNameEntry* table = PosNameTable();
    for (uint32_t i = 0; i < kPosNameTableSize; ++i) {
        // No case folding or trimming here, unlike the search by name.
        if (table[i].label.Compare(text, kStrDynExact) == kStrDynEqual) {
            return table[i].partOfSpeech;
        }
    }
    return kPosUnknown;
}

}  // namespace MTBase
