/*
 * Builds three feature maps once per French table and passes them, with the French headword rule,
 * to the shared participle rewriting.
 */
#include "mt/engine/morphology/languages/french_morph_table.h"

#include "mt/engine/morphology/languages/romance_participles.h"

namespace MTBase {

CFrenchMorphTable::CFrenchMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language)
    : CCountedMorphTable(physical, dictionaries, language),
      feminineSingularMap_(MakeFeatureOneMap(2)),
      masculinePluralMap_(MakeFeatureOneMap(3)),
      femininePluralMap_(MakeFeatureOneMap(4)) {}

bool CFrenchMorphTable::AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) {
    // Each map sits at the index equal to its MakeFeatureOneMap argument, 2 to 4; indexes 0 and 1
    // stay null.
    const CParticipleRewrite rewrite{
        10,
        "+FrenAdjFromPastPart",
        false,
        false,
        ParticipleHeadwordRule::kFrench,
        {nullptr, nullptr, &feminineSingularMap_, &masculinePluralMap_, &femininePluralMap_}};
    return RewriteParticiples(rewrite, word, result, answer);
}

}  // namespace MTBase
