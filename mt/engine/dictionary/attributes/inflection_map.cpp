/*
 * Fills new maps cell by cell and hands attribute tests and clears to the rule functions, passing
 * the map itself as the bits to read or change. The method called decides which rule list applies:
 * the lookups by part of speech and by language start from the language's feature table, the
 * common one needs none.
 */
#include "mt/engine/dictionary/attributes/inflection_map.h"

#include "mt/engine/dictionary/features/infl_feature_rules.h"

namespace MTBase {
namespace {

void Fill(CByteMap& map, uint8_t fill) {
    for (uint32_t i = 0; i < map.GetCellCount(); ++i) map.SetAt(i, fill);
}

}  // namespace

CInflectionMap::CInflectionMap(uint8_t fill) : CByteMap(kCells) {
    if (fill != 0) Fill(*this, fill);
}

CInflectionMap CInflectionMap::ConstructPreset(uint8_t fill, uint8_t cell1, uint8_t cell9) {
    CInflectionMap map;
    // Replaces the default 25 cells by 16; it must precede Fill, which runs up to the current cell
    // count.
    map.CBitMap::Assign(CByteMap(kPresetCells));
    Fill(map, fill);
    map.SetAt(1, cell1);
    map.SetAt(9, cell9);
    return map;
}

bool CInflectionMap::MatchesAttrForPos(uint8_t pos, int32_t attribute, int32_t language) const {
    return InflFeatureMatchTable(GetInflectionFeatureTable(language), pos, attribute, *this);
}

bool CInflectionMap::MatchesAttrForLanguage(int32_t attribute, int32_t language) const {
    return InflFeatureMatchLangTable(GetInflectionFeatureTable(language), attribute, *this);
}

// The language is not used, since the common list is reached without a language table.
bool CInflectionMap::MatchesAttr(int32_t attribute, int32_t) const {
    return InflFeatureMatchCommonTable(attribute, *this);
}

bool CInflectionMap::ClearAttrFeaturesForPos(uint8_t pos, int32_t attribute, int32_t language) {
    return InflFeatureClearTable(GetInflectionFeatureTable(language), pos, attribute, *this);
}

void CInflectionMap::ClearAttrFeaturesForLanguage(int32_t attribute, int32_t language) {
    InflFeatureClearLangTable(GetInflectionFeatureTable(language), attribute, *this);
}

void CInflectionMap::ClearAttrFeatures(int32_t attribute, int32_t) {
    InflFeatureClearCommonTable(attribute, *this);
}

}  // namespace MTBase
