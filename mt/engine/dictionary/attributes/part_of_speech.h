// Part-of-speech names and lookups over PosNameTable.
//
// Record numbers 0-23 address the table; a number of 24 or more reads
// record 0. Texts are compared with CStrDyn::Compare mode 0 (byte-equal).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The short name of record n ("Noun", "Phr." ...).
CStrDyn GetPartOfSpeechName(uint32_t n);
// The full name of record n: empty until InitPartOfSpeechTables has run.
CStrDyn GetPartOfSpeechLabel(uint32_t n);
// The part of speech of the first record whose upper-cased short name
// equals the text upper-cased and stripped of leading and trailing blanks;
// 0 when none does.
uint8_t FindPartOfSpeechByName(const CStrDyn& text);
// The part of speech of the first record whose label equals the text; 0
// when none does.
uint8_t FindPartOfSpeechByLabel(const CStrDyn& text);

}  // namespace MTBase
