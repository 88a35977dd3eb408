// The English morphology table: the base table with the English counts.
#pragma once

#include "mt/engine/morphology/languages/counted_morph_table.h"

namespace MTBase {

class CEnglishMorphTable : public CCountedMorphTable<MorphCountLanguage::kEnglish> {
  public:
    using CCountedMorphTable::CCountedMorphTable;
};

}  // namespace MTBase
