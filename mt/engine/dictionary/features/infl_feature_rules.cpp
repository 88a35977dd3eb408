/*
 * Tests and clears the bits that a feature key stands for in an inflection map, by walking
 * constant rule lists up to their end rule. The public functions differ in the list they choose:
 * by part of speech from a feature table, by the table's language code, or the common list. All of
 * them then go through the same Match or Clear. No state is kept between calls; the only thing
 * changed is the map passed to a clearing function.
 */
#include "mt/engine/dictionary/features/infl_feature_rules.h"

namespace MTBase {
namespace infl_feature_rules {
namespace {

constexpr CInflFeatureRule kCommon[] = {{14, 1, 0x01}, {17, 1, 0x08}, {15, 1, 0x02}, {18, 1, 0x10},
                                        {16, 1, 0x04}, {19, 1, 0x20}, {0, 0, 0}};
constexpr CInflFeatureRule kEnglish[] = {{2, 1, 0x01}, {1, 1, 0x02}, {0, 0, 0}};
constexpr CInflFeatureRule kRomance[] = {
    {2, 1, 0x03}, {1, 1, 0x0C}, {38, 1, 0x05}, {39, 1, 0x0A}, {0, 0, 0}};
// Key 0 is in use here with index 255, so IsEnd does not stop on it; only the closing {0, 0, 0}
// ends the walk.
constexpr CInflFeatureRule kGerman[] = {
    {2, 1, 0xFF},  {2, 2, 0xFF},   {2, 3, 0xFF},   {1, 4, 0xFF},   {38, 1, 0xFF},  {39, 2, 0xFF},
    {43, 3, 0xFF}, {0, 255, 0x01}, {4, 255, 0x02}, {5, 255, 0x04}, {6, 255, 0x08}, {44, 1, 0x01},
    {45, 1, 0x02}, {46, 1, 0x04},  {47, 1, 0x08},  {48, 2, 0x01},  {49, 2, 0x02},  {50, 2, 0x04},
    {51, 2, 0x08}, {52, 3, 0x01},  {53, 3, 0x02},  {54, 3, 0x04},  {55, 3, 0x08},  {56, 4, 0x01},
    {57, 4, 0x02}, {58, 4, 0x04},  {59, 4, 0x08},  {0, 0, 0}};

}  // namespace

const CInflFeatureRule* CommonList() {
    return kCommon;
}

const CInflFeatureRule* LanguageList(int32_t language) {
    if (language == 1000) return kEnglish;
    // Must come before the range test below, which also covers 1002 and would hand out the Romance
    // list.
    if (language == 1002) return kGerman;
    if (language >= 1001 && language <= 1005) return kRomance;
    return nullptr;
}

const CInflFeatureRule* PosList(const CInflFeatureTable& table, uint8_t pos) {
    return pos < kInflFeaturePosCount ? table.posRules[pos] : nullptr;
}

bool Match(const CInflFeatureRule* rules, int32_t key, const CByteMap& map) {
    if (rules == nullptr) return false;
    const uint32_t cells = map.GetCellCount();
    for (const CInflFeatureRule* r = rules; !IsEnd(*r); ++r) {
        // A key may own several rules and one hit is enough: German key 2 tries bytes 1, 2 and 3
        // in turn.
        if (r->key != key) continue;
        if (r->index == kInflFeatureAlways && r->mask == kInflFeatureAlways) return true;
        if (r->index == kInflFeatureEveryByte) {
            // Byte 0 is not covered by an every-byte rule, so a map of one cell cannot match here.
            for (uint32_t i = 1; i < cells; ++i) {
                if (map.TestMaskAt(i, r->mask)) return true;
            }
        } else if (map.TestMaskAt(r->index, r->mask)) {
            return true;
        }
    }
    return false;
}

void Clear(const CInflFeatureRule* rules, int32_t key, CByteMap& map) {
    if (rules == nullptr) return;
    const uint32_t cells = map.GetCellCount();
    for (const CInflFeatureRule* r = rules; !IsEnd(*r); ++r) {
        if (r->key != key || r->index == kInflFeatureAlways) continue;
        // The complement is computed as an int, hence the cast: mask 0x02 gives 0xFD, which keeps
        // every bit but that one.
        const uint8_t keep = static_cast<uint8_t>(~r->mask);
        if (r->index == kInflFeatureEveryByte) {
            for (uint32_t i = 1; i < cells; ++i) map.AndAt(i, keep);
        } else {
            map.AndAt(r->index, keep);
        }
    }
}

}  // namespace infl_feature_rules

bool InflFeatureMatchTable(const CInflFeatureTable& table, uint8_t pos, int32_t key,
                           const CByteMap& map) {
    return infl_feature_rules::Match(infl_feature_rules::PosList(table, pos), key, map);
}

bool InflFeatureMatchLangTable(const CInflFeatureTable& table, int32_t key, const CByteMap& map) {
    return infl_feature_rules::Match(infl_feature_rules::LanguageList(table.language), key, map);
}

bool InflFeatureMatchCommonTable(int32_t key, const CByteMap& map) {
    return infl_feature_rules::Match(infl_feature_rules::CommonList(), key, map);
}

bool InflFeatureClearTable(const CInflFeatureTable& table, uint8_t pos, int32_t key,
                           CByteMap& map) {
    const CInflFeatureRule* rules = infl_feature_rules::PosList(table, pos);
    if (rules == nullptr) return false;
    infl_feature_rules::Clear(rules, key, map);
    // The answer concerns the whole map, not just this key's bits, so a map that was already zero
    // also gives true.
    return map.IsAllZero();
}

bool InflFeatureClearLangTable(const CInflFeatureTable& table, int32_t key, CByteMap& map) {
    infl_feature_rules::Clear(infl_feature_rules::LanguageList(table.language), key, map);
    return false;
}

bool InflFeatureClearCommonTable(int32_t key, CByteMap& map) {
    infl_feature_rules::Clear(infl_feature_rules::CommonList(), key, map);
    return false;
}

}  // namespace MTBase
