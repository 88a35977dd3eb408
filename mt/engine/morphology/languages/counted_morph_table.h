// The part every language's morphology table shares: the base table with
// the language's category and column counts (morph_counts.h).
#pragma once

#include "mt/engine/morphology/languages/morph_counts.h"
#include "mt/engine/morphology/tables/morph_table.h"

namespace MTBase {

template <MorphCountLanguage kCounts>
class CCountedMorphTable : public CMorphTableRep {
  public:
    using CMorphTableRep::CMorphTableRep;

    int GetCategoryCount(uint8_t pos) override { return MorphCategoryCount(kCounts, pos); }
    int GetColumnCount(uint8_t pos, uint8_t) override { return MorphColumnCount(kCounts, pos); }
};

}  // namespace MTBase
