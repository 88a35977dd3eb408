// Inflection feature rules: how a feature key (a dictionary attribute or a
// rule-language value) maps to bits of a word's inflection map.
//
// A rule is three bytes {key, byte index, bit mask}: byte index 1-24 names
// that byte of the map, 255 every byte from 1 to the map's last, and 254
// with mask 254 means the key always holds. A rule list ends with a rule
// whose key and index are both 0 (key 0 with another index is an ordinary
// rule). Each language's feature table holds one rule list per part of
// speech (null: none) and its language code; fixed lists serve each
// language group and every language in common. Map bytes past the map's
// cells read as 0 and are never written.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/bit_map.h"

namespace MTBase {

struct CInflFeatureRule {
    uint8_t key;
    uint8_t index;
    uint8_t mask;
};

inline constexpr uint8_t kInflFeatureEveryByte = 255;
inline constexpr uint8_t kInflFeatureAlways = 254;
inline constexpr uint32_t kInflFeaturePosCount = 34;

struct CInflFeatureTable {
    const CInflFeatureRule* posRules[kInflFeaturePosCount];
    int32_t language;
};

namespace infl_feature_rules {

inline bool IsEnd(const CInflFeatureRule& rule) {
    return rule.key == 0 && rule.index == 0;
}

// The fixed lists.
const CInflFeatureRule* CommonList();
// English for 1000, German for 1002, Romance for 1001, 1003-1005; null
// for any other code.
const CInflFeatureRule* LanguageList(int32_t language);
// The table's list for a part of speech; null when it has none.
const CInflFeatureRule* PosList(const CInflFeatureTable& table, uint8_t pos);

// Whether a rule of the list for `key` finds one of its bits in the map
// (false for a null list).
bool Match(const CInflFeatureRule* rules, int32_t key, const CByteMap& map);
// Clears the bits of every rule of the list for `key` (copy-on-write).
void Clear(const CInflFeatureRule* rules, int32_t key, CByteMap& map);

}  // namespace infl_feature_rules

// The feature table of an engine language 1000-1005; the default table
// (code 999, no lists) for any other code. Built on first use, lives until
// exit, read-only.
const CInflFeatureTable& GetInflectionFeatureTable(int32_t language);

// Matching a key with the table's list for `pos`, its language's fixed
// list, or the common list.
bool InflFeatureMatchTable(const CInflFeatureTable& table, uint8_t pos, int32_t key,
                           const CByteMap& map);
bool InflFeatureMatchLangTable(const CInflFeatureTable& table, int32_t key, const CByteMap& map);
bool InflFeatureMatchCommonTable(int32_t key, const CByteMap& map);

// Clearing a key with the same lists. The first answers whether the map is
// now all zero (false when the part of speech has no list); the other two
// answer false.
bool InflFeatureClearTable(const CInflFeatureTable& table, uint8_t pos, int32_t key, CByteMap& map);
bool InflFeatureClearLangTable(const CInflFeatureTable& table, int32_t key, CByteMap& map);
bool InflFeatureClearCommonTable(int32_t key, CByteMap& map);

}  // namespace MTBase
