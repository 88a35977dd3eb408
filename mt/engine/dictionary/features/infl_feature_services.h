// The services built on the language feature tables: the rewrite and
// completion of a word's inflection map for its part of speech, the
// English forms of "be", the default feature bits of a word made from
// text, the default map of a part of speech and the text description of a
// map.
//
// Maps are byte maps whose byte i is cell i (0 past the map's cells, and
// cells past the end are never written). "attr has n" below means that the
// 32-bit attribute set shares a bit with n.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/attributes/dict_attr_set.h"
#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/features/infl_feature_rules.h"
#include "mt/libraries/objectstate/bit_map.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Replaces the map by its projection for the part of speech (the agreement
// features a word of that part of speech passes on). Codes outside
// 1000-1005 leave the map unchanged.
void InflFeatureRewriteMap(const CInflFeatureTable& table, uint8_t pos, CByteMap& map,
                           const CDictAttrSet& attrs);

// Replaces the map by the person and number bits it implies (byte 1:
// 1, 2, 4 first to third singular; 8, 16, 32 plural). Codes outside
// 1000-1005 leave the map unchanged.
void InflFeatureCompleteMap(const CInflFeatureTable& table, uint8_t pos, CByteMap& map,
                            const CDictAttrSet& attrs);

// The map is cleared and its old byte 1 serves as flags. For the headword
// "be" the word decides one byte: byte 1 holds the non-finite forms (1
// infinitive, 2 past participle, 4 present participle), bytes 2 and 3 the
// present and past tense with one bit per person and number (1, 2, 4 first
// to third singular; 8, 16, 32 plural). Any other headword sets bytes from
// the flags (1: infinitive and present but third singular; 2: third
// singular present; 4: past; 8: past participle; 16: present participle).
void InflFeatureSetEnglishBe(CByteMap& map, const CStrDyn& headword, const CStrDyn& word);

// A new 25-byte map holding every feature value a word of the language and
// part of speech can have (bytes set to 255); all zero for any other pair.
CInflectionMap InflFeatureDefaultMap(int32_t language, uint8_t pos);

// out = the names of the features of the language's description rows for
// the part of speech that match the map, in row order, joined by ", ".
void InflFeatureDescribe(const CInflFeatureTable& table, CStrDyn& out, uint8_t pos,
                         const CByteMap& map);

// One row of the description table.
struct CInflFeatureDescription {
    int32_t language;
    uint8_t pos;
    uint8_t key;
    const char* text;
};
// The rows in table order; `count` receives their number.
const CInflFeatureDescription* GetInflFeatureDescriptions(uint32_t& count);

// ORs a target language's default feature bits into the three feature maps
// of a word made from text (a: agreement, b: person and number, c: the
// word's own features); nothing for codes outside 1000-1005.
void SetLanguageFeatureDefaults(CByteMap& a, CByteMap& b, CByteMap& c, int32_t language);

// The agreement features of a number token (text in Windows-1252): `n`, the
// number's own map, and `g1`, `g2`, the maps it agrees through. "1" is
// singular; any other number plural, where an ordinal suffix after a digit
// (English "21st", French "1ère", Portuguese "1º") is removed and sets
// `ordinal`, and a Portuguese hour "10h30" or "10h" becomes "10:30" or
// "10:00" and sets `hour`. Codes outside 1000-1005 change nothing.
void SetNumberFeatures(CByteMap& n, CByteMap& g1, CByteMap& g2, CStrDyn& text, int32_t language,
                       bool& ordinal, bool& hour);

}  // namespace MTBase
