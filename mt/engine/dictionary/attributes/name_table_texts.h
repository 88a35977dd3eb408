// The user-interface texts of the part-of-speech and attribute tables: the
// full names and captions of the parts of speech, and the descriptor lists
// the server offers for parts of speech and attributes.
//
// Texts come from the menu text file (MenuTextLookup), from the section
// that holds the interface language's texts; an entry the file does not
// yield reads "***".
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"

namespace MTBase {

// Every record of PosNameTable gets the label and the caption (`text`) of
// its first and third text entries in `interfaceLanguage`; the labels of
// records 0-21 are then set back to the fixed English names ("Unknown",
// "Noun" ... "Note"), so only records 22 and 23 keep menu texts as labels.
void InitPartOfSpeechTables(uint32_t interfaceLanguage);

// The fixed English full name of part of speech n ("Unknown", "Noun" ...
// "Note" for 0-21); empty beyond.
CStrDyn GetPartOfSpeechEnglishName(uint32_t n);

// Appends {title text, caption text} of PosNameTable record `pos` (record 0
// for 24 or more) in `interfaceLanguage`.
void BuildPartOfSpeechDescriptor(CArrayDyn<CStrPair>& list, uint32_t pos,
                                 uint32_t interfaceLanguage);

// Appends one descriptor {menu text of the label, flag, reserved byte} for
// every attribute of `pos` (records 1-111) that has a label and whose
// languages are "any" or equal the Windows primary language ids of the
// engine languages `sourceLanguage` and `targetLanguage`; returns the
// number appended.
int32_t BuildWordAttrDescriptor(uint8_t pos, int32_t sourceLanguage, int32_t targetLanguage,
                                uint32_t interfaceLanguage, CArrayDyn<CStrIntFlag>& list);

}  // namespace MTBase
