// The Portuguese morphology table: the base table with the Portuguese counts.
#pragma once

#include "mt/engine/morphology/languages/counted_morph_table.h"

namespace MTBase {

class CPortugueseMorphTable : public CCountedMorphTable<MorphCountLanguage::kPortuguese> {
  public:
    using CCountedMorphTable::CCountedMorphTable;
};

}  // namespace MTBase
