// Inflection feature rules: how a feature key (a dictionary attribute or
// rule-language value) maps to bits of a word's inflection map.
//
// A rule is three bytes {key, byte index, bit mask}: byte index 1-24 names
// that byte of the map, 255 every byte from 1 to the map's last, and 254
// with mask 254 means the key always holds. A rule list ends with a rule
// whose key and index are both 0. Each language's feature table holds one
// rule list per part of speech (null: none) and its language code; fixed
// lists serve each language group and every language in common.
//
// The rules sit in the engine core because the dictionaries' inflection
// maps use them as well as morphology. The per-part-of-speech lists are
// still empty: every table answers "no rule" for a part of speech.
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
inline constexpr uint32_t kInflFeaturePosCount = 22;

struct CInflFeatureTable {
    const CInflFeatureRule* posRules[kInflFeaturePosCount];
    int32_t language;
};

namespace infl_feature_rules {

inline constexpr CInflFeatureRule kCommon[] = {{14, 1, 0x01}, {17, 1, 0x08}, {15, 1, 0x02},
                                               {18, 1, 0x10}, {16, 1, 0x04}, {19, 1, 0x20},
                                               {0, 0, 0}};
inline constexpr CInflFeatureRule kEnglish[] = {{2, 1, 0x01}, {1, 1, 0x02}, {0, 0, 0}};
inline constexpr CInflFeatureRule kRomance[] = {
    {2, 1, 0x03}, {1, 1, 0x0C}, {38, 1, 0x05}, {39, 1, 0x0A}, {0, 0, 0}};
inline constexpr CInflFeatureRule kGerman[] = {
    {2, 1, 0xFF},  {2, 2, 0xFF},   {2, 3, 0xFF},   {1, 4, 0xFF},   {38, 1, 0xFF},  {39, 2, 0xFF},
    {43, 3, 0xFF}, {0, 255, 0x01}, {4, 255, 0x02}, {5, 255, 0x04}, {6, 255, 0x08}, {44, 1, 0x01},
    {45, 1, 0x02}, {46, 1, 0x04},  {47, 1, 0x08},  {48, 2, 0x01},  {49, 2, 0x02},  {50, 2, 0x04},
    {51, 2, 0x08}, {52, 3, 0x01},  {53, 3, 0x02},  {54, 3, 0x04},  {55, 3, 0x08},  {56, 4, 0x01},
    {57, 4, 0x02}, {58, 4, 0x04},  {59, 4, 0x08},  {0, 0, 0}};

inline bool IsEnd(const CInflFeatureRule& rule) {
    return rule.key == 0 && rule.index == 0;
}

// The fixed list of a language group; null for codes outside 1000-1005.
inline const CInflFeatureRule* LanguageList(int32_t language) {
    if (language == 1000) return kEnglish;
    if (language == 1002) return kGerman;
    if (language >= 1001 && language <= 1005) return kRomance;
    return nullptr;
}

inline bool Match(const CInflFeatureRule* rules, int32_t key, const CByteMap& map) {
    if (rules == nullptr) return false;
    const uint32_t cells = map.GetCellCount();
    for (const CInflFeatureRule* r = rules; !IsEnd(*r); ++r) {
        if (r->key != key) continue;
        if (r->index == kInflFeatureAlways && r->mask == kInflFeatureAlways) return true;
        if (r->index == kInflFeatureEveryByte) {
            for (uint32_t i = 1; i < cells; ++i) {
                if (map.TestMaskAt(i, r->mask)) return true;
            }
        } else if (map.TestMaskAt(r->index, r->mask)) {
            return true;
        }
    }
    return false;
}

inline void Clear(const CInflFeatureRule* rules, int32_t key, CByteMap& map) {
    if (rules == nullptr) return;
    const uint32_t cells = map.GetCellCount();
    for (const CInflFeatureRule* r = rules; !IsEnd(*r); ++r) {
        if (r->key != key || r->index == kInflFeatureAlways) continue;
        const uint8_t keep = static_cast<uint8_t>(~r->mask);
        if (r->index == kInflFeatureEveryByte) {
            for (uint32_t i = 1; i < cells; ++i) map.AndAt(i, keep);
        } else {
            map.AndAt(r->index, keep);
        }
    }
}

inline const CInflFeatureRule* PosList(const CInflFeatureTable& table, uint8_t pos) {
    return pos < kInflFeaturePosCount ? table.posRules[pos] : nullptr;
}

}  // namespace infl_feature_rules

// The feature table of an engine language 1000-1005; a default table
// (language 0, no lists) for any other code. Lives until exit.
inline const CInflFeatureTable& GetInflectionFeatureTable(int32_t language) {
    static const CInflFeatureTable kTables[] = {{{}, 1000}, {{}, 1001}, {{}, 1002}, {{}, 1003},
                                                {{}, 1004}, {{}, 1005}, {{}, 0}};
    return kTables[language >= 1000 && language <= 1005 ? language - 1000 : 6];
}

// True when a rule for `key` finds one of its bits in the map: of the
// table's list for `pos`, of its language's fixed list, or of the common list.
inline bool InflFeatureMatchTable(const CInflFeatureTable& table, uint8_t pos, int32_t key,
                                  const CByteMap& map) {
    return infl_feature_rules::Match(infl_feature_rules::PosList(table, pos), key, map);
}
inline bool InflFeatureMatchLangTable(const CInflFeatureTable& table, int32_t key,
                                      const CByteMap& map) {
    return infl_feature_rules::Match(infl_feature_rules::LanguageList(table.language), key, map);
}
inline bool InflFeatureMatchCommonTable(int32_t key, const CByteMap& map) {
    return infl_feature_rules::Match(infl_feature_rules::kCommon, key, map);
}

// Clear the bits of every rule for `key` of the same lists (copy-on-write).
// The first answers whether the map is then all zero (false when the part
// of speech has no list); the other two answer false.
inline bool InflFeatureClearTable(const CInflFeatureTable& table, uint8_t pos, int32_t key,
                                  CByteMap& map) {
    const CInflFeatureRule* rules = infl_feature_rules::PosList(table, pos);
    if (rules == nullptr) return false;
    infl_feature_rules::Clear(rules, key, map);
    return map.IsAllZero();
}
inline bool InflFeatureClearLangTable(const CInflFeatureTable& table, int32_t key, CByteMap& map) {
    infl_feature_rules::Clear(infl_feature_rules::LanguageList(table.language), key, map);
    return false;
}
inline bool InflFeatureClearCommonTable(int32_t key, CByteMap& map) {
    infl_feature_rules::Clear(infl_feature_rules::kCommon, key, map);
    return false;
}

}  // namespace MTBase
