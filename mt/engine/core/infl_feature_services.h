// The services of the language feature tables that word information uses:
// the English "be" forms, the default feature bits of a word made from
// text, and the per-language rewrite, completion and description of a
// word's inflection map.
//
// In the engine core, like the feature rules, because the dictionaries use
// them. The per-language rewrite and completion tables are not in place
// yet: until they are, both keep the map as it is, and the description
// names no feature.
#pragma once

#include <cstdint>

#include "mt/engine/core/infl_feature_rules.h"
#include "mt/libraries/objectstate/bit_map.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The map is cleared and its old byte 1 serves as flags. For the headword
// "be" the word decides one byte: byte 1 holds the non-finite forms (1
// infinitive, 2 past participle, 4 present participle), bytes 2 and 3 the
// present and past tense with one bit per person and number (1, 2, 4 first
// to third singular; 8, 16, 32 plural). Any other headword sets bytes from
// the flags.
inline void InflFeatureSetEnglishBe(CByteMap& map, const CStrDyn& headword, const CStrDyn& word) {
    const uint8_t flags = map.GetAt(1);
    map.Clear();
    if (headword.CompareText("be", kStrDynExact) == kStrDynEqual) {
        struct Form {
            const char* text;
            uint8_t cell;
            uint8_t value;
        };
        static constexpr Form kForms[] = {{"be", 1, 1},    {"am", 2, 1},  {"is", 2, 4},
                                          {"are", 2, 58},  {"was", 3, 5}, {"were", 3, 58},
                                          {"being", 1, 4}, {"been", 1, 2}};
        for (const Form& f : kForms) {
            if (word.CompareText(f.text, kStrDynExact) == kStrDynEqual) {
                map.SetAt(f.cell, f.value);
                return;
            }
        }
        return;
    }
    if (flags & 1) {
        map.OrAt(1, 1);
        map.OrAt(2, 59);
    }
    if (flags & 2) map.OrAt(2, 4);
    if (flags & 4) map.OrAt(3, 63);
    if (flags & 8) map.OrAt(1, 2);
    if (flags & 16) map.OrAt(1, 4);
}

// ORs a language's default bits into the three feature maps of a word made
// from text; nothing for codes outside 1000-1005.
inline void SetLanguageFeatureDefaults(CByteMap& map2, CByteMap& map3, CByteMap& map,
                                       int32_t language) {
    if (language == 1000) {
        map.OrAt(1, 3);
        map2.OrAt(1, 3);
        map3.OrAt(1, 36);
    } else if (language == 1002) {
        for (uint32_t i = 1; i <= 4; ++i) {
            map.OrAt(i, 15);
            map2.OrAt(i, 15);
        }
        map3.OrAt(1, 36);
        for (uint32_t i = 5; i <= 8; ++i) map.OrAt(i, 15);
    } else if (language >= 1001 && language <= 1005) {
        map.OrAt(1, 15);
        map2.OrAt(1, 15);
        map3.OrAt(1, 36);
    }
}

// The table's rewrite of a word's feature bits for its part of speech and
// attributes; the map stays as it is until the rewrite tables are in place.
inline void InflFeatureRewriteMap(const CInflFeatureTable&, CByteMap&, uint8_t, const CBitMap&) {}

// The table's completion of a word's feature bits; as the rewrite.
inline void InflFeatureCompleteMap(const CInflFeatureTable&, CByteMap&, uint8_t, const CBitMap&) {}

// The comma-separated names of the features whose rules match the map;
// empty until the description tables are in place.
inline void InflFeatureDescribe(const CInflFeatureTable&, CStrDyn& out, uint8_t, const CByteMap&) {
    out.Release();
}

}  // namespace MTBase
