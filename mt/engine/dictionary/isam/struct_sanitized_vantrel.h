// CStructSanitizedVantrel: the codec of an ISAM dictionary's entry records
// (layout in struct_sanitized_vantrel.cpp), the lines of one key without
// key field, edit fields or reserved bytes. The ISAM file keeps the key in
// its index.
//
// The version text selects the layout as for table entries (new and
// unnamed: four-byte length and count; old: two-byte length, one-byte
// count). Content as CStructBigSyntVantrel: a MTBase::CDictionaryDataFull.
//
// Decode reads the lines with the entry codec's reading rules for
// translations and attributes, drops no line, and orders the lines whose
// headword has no lower-case letter first (German: no character tested is
// lower case; other languages: the first character); an entry without lines
// reads as one line "???", part of speech 17, translation " ". A record
// whose fields do not fit its bytes is damaged (false, kStatusDamaged).
//
// Encode refuses, with kStatusTooManyLines and nothing written, an old-layout
// entry of more than 255 lines or 65535 bytes.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/entries/struct_big_synt_vantrel.h"

namespace MTBase {

class CStructSanitizedVantrel : public CStructBigSyntVantrel {
  public:
    CStructSanitizedVantrel(int32_t sourceLanguage, int32_t targetLanguage);

    bool Decode() override;
    void Encode() override;
};

}  // namespace MTBase
