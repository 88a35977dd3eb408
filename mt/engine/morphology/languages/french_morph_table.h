// The French morphology table: French counts and past participles read as
// adjectives.
#pragma once

#include "mt/engine/morphology/languages/counted_morph_table.h"

namespace MTBase {

// Adds three inflection maps to the counted table, one for each gender and number pairing except
// masculine singular, which has no map here.
class CFrenchMorphTable : public CCountedMorphTable<MorphCountLanguage::kFrench> {
  public:
    CFrenchMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language);

    bool AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) override;

    // These getters return references to the table's own members, so a reference must not outlive
    // the table.
    const CInflectionMap& GetFeminineSingularMap() const { return feminineSingularMap_; }
    const CInflectionMap& GetMasculinePluralMap() const { return masculinePluralMap_; }
    const CInflectionMap& GetFemininePluralMap() const { return femininePluralMap_; }

  private:
    CInflectionMap feminineSingularMap_;
    CInflectionMap masculinePluralMap_;
    CInflectionMap femininePluralMap_;
};

}  // namespace MTBase
