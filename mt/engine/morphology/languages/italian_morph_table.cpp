/*
 * Keeps two inflection maps, built once with the table, and hands them to RewriteParticiples with
 * the Italian participle settings.
 */
#include "mt/engine/morphology/languages/italian_morph_table.h"

#include "mt/engine/morphology/languages/romance_participles.h"

namespace MTBase {

CItalianMorphTable::CItalianMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language)
    : CCountedMorphTable(physical, dictionaries, language),
      singularMap_(MakeFeatureOneMap(2)),
      pluralMap_(MakeFeatureOneMap(4)) {}

bool CItalianMorphTable::AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) {
    // Category 10 verb lines qualify; a noun or adjective reading removes them instead. Columns 1
    // and 2 take the singular map, 3 and 4 the plural: "amanti" in column 3 becomes "amante" with
    // feature 1 at 4.
    const CParticipleRewrite rewrite{
        10,
        "+AdjFromPresPart",
        true,
        true,
        ParticipleHeadwordRule::kItalian,
        {nullptr, &singularMap_, &singularMap_, &pluralMap_, &pluralMap_}};
    return RewriteParticiples(rewrite, word, result, answer);
}

}  // namespace MTBase
