// The tombstone: the line translation "$#$" with which an editable overlay
// records that the user deleted a key that the read-only dictionary under
// it still holds. The combined dictionary writes it and hides the key; the
// lexicon's word tables know it under the same text. There is one such
// text in the process; compare with IsTombstone, never by hand.
//
// A tombstone must never reach a caller as a translation: readers drop the
// line with RemoveTombstoneLine before they hand the data on.
#pragma once

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr char kTombstoneText[] = "$#$";

// The process-wide tombstone text, made on first use and kept until exit.
// Copies share its body; like every counted string it is used by one
// thread at a time (the engine admits one call at a time).
const CStrDyn& GetTombstone();

// The text is the tombstone (byte-equal, Compare mode 0).
bool IsTombstone(const CStrDyn& translation);

// Removes the first line translated with the tombstone from data of any
// class, plain CDictionaryData included; true when there was one. Further
// tombstone lines (the overlay stores at most one per key) stay.
bool RemoveTombstoneLine(CDictionaryDataVirtual& data);

}  // namespace MTBase
