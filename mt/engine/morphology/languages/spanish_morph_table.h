// The Spanish morphology table: Spanish counts, past participles read as
// adjectives, and the stress accent of rule tokens that begin with a grave
// accent.
#pragma once

#include "mt/engine/morphology/languages/counted_morph_table.h"

namespace MTBase {

class CSpanishMorphTable : public CCountedMorphTable<MorphCountLanguage::kSpanish> {
  public:
    CSpanishMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language);

    // Puts an acute accent on the second-last plain vowel of the working
    // word, then applies the rule token without its grave accent.
    void AdjustStem(CStrDynLang& word, CStrDynLang& pair, CStrDynLang& rule) override;
    bool AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) override;

    const CInflectionMap& GetSingularMap() const { return singularMap_; }
    const CInflectionMap& GetPluralMap() const { return pluralMap_; }

  private:
    CInflectionMap singularMap_;
    CInflectionMap pluralMap_;
};

}  // namespace MTBase
