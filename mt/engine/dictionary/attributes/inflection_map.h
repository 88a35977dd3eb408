// CInflectionMap: a word's inflection features, one byte of feature bits per
// cell (25 cells by default).
//
// Which cell and which bits stand for which feature is fixed by the
// language's inflection feature rules (features/infl_feature_rules.h); the tests and
// clears below look an attribute number up in one of the three rule lists
// of a language. Copies share the storage copy-on-write, as every CBitMap
// does.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/bit_map.h"

namespace MTBase {

class CInflectionMap : public CByteMap {
  public:
    static constexpr uint32_t kCells = 25;
    static constexpr uint32_t kPresetCells = 16;

    // Construct: 25 cells, each set to `fill`; with fill 0 the map has no
    // storage (every cell reads 0).
    explicit CInflectionMap(uint8_t fill = 0);
    // Shares the other map's storage and takes its width.
    explicit CInflectionMap(const CBitMap& other) : CByteMap() { CBitMap::Assign(other); }
    CInflectionMap(const CInflectionMap& other) : CByteMap(other) {}
    CInflectionMap& operator=(const CInflectionMap& other) {
        Assign(other);
        return *this;
    }
    ~CInflectionMap() override = default;

    // 16 cells set to `fill`, then cell 1 to cell1 and cell 9 to cell9.
    static CInflectionMap ConstructPreset(uint8_t fill, uint8_t cell1, uint8_t cell9);

    // Shares the other map's storage and takes its width and its state.
    void Assign(const CBitMap& other) { AssignWithState(other); }

    // True when the map holds a feature bit that `attribute` stands for in
    // the language's rule list for `pos`, its per-language list, or the
    // common list.
    bool MatchesAttrForPos(uint8_t pos, int32_t attribute, int32_t language) const;
    bool MatchesAttrForLanguage(int32_t attribute, int32_t language) const;
    bool MatchesAttr(int32_t attribute, int32_t language) const;

    // Clear the bits of every rule for `attribute` of the same lists. The
    // first answers whether the map is then all zero (false when the part of
    // speech has no rule list).
    bool ClearAttrFeaturesForPos(uint8_t pos, int32_t attribute, int32_t language);
    void ClearAttrFeaturesForLanguage(int32_t attribute, int32_t language);
    void ClearAttrFeatures(int32_t attribute, int32_t language);
};

}  // namespace MTBase
