// The Italian morphology table: Italian counts and present participles
// read as adjectives.
#pragma once

#include "mt/engine/morphology/languages/counted_morph_table.h"

namespace MTBase {

class CItalianMorphTable : public CCountedMorphTable<MorphCountLanguage::kItalian> {
  public:
    CItalianMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language);

    bool AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) override;

    const CInflectionMap& GetSingularMap() const { return singularMap_; }
    const CInflectionMap& GetPluralMap() const { return pluralMap_; }

  private:
    CInflectionMap singularMap_;
    CInflectionMap pluralMap_;
};

}  // namespace MTBase
