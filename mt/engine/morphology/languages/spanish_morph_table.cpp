/*
 * Adapts the shared counted-table analysis to Spanish. It moves the stress accent onto the stem
 * for rule tokens that ask for it, and has participles rewritten as adjectives with the singular
 * and plural maps that the constructor builds once.
 */
#include "mt/engine/morphology/languages/spanish_morph_table.h"

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/morphology/languages/romance_participles.h"
#include "mt/engine/morphology/lexicon/morph_char_sets.h"

namespace MTBase {

CSpanishMorphTable::CSpanishMorphTable(CPhysical* physical, T_DICT* dictionaries, int32_t language)
    : CCountedMorphTable(physical, dictionaries, language),
      singularMap_(MakeFeatureOneMap(2)),
      pluralMap_(MakeFeatureOneMap(4)) {}

void CSpanishMorphTable::AdjustStem(CStrDynLang& word, CStrDynLang& pair, CStrDynLang& rule) {
    const CStrDyn& vowels = SpanishVowelSet();
    uint32_t counted = 0;
    // The count runs from the end: in joven the e is first and the o takes the accent. A word with
    // fewer than two plain vowels stays as it is.
    for (uint32_t i = word.GetLength(); i-- > 0;) {
        const char c = word.GetCharAt(i);
        if (!vowels.ContainsChar(c)) continue;
        if (++counted == 2) {
            const char accented = GetAccentSuccessor(GetLanguageVowelOrder(1001), c);
            if (accented != 0) word.SetCharAt(i, accented);
            break;
        }
    }
    rule.Delete(0, 1);
    word = ApplyRuleToken(word, pair, rule);
}

bool CSpanishMorphTable::AddDerivedAnalyses(CStrDynLang& word, CLexiconData& result, bool* answer) {
    const CParticipleRewrite rewrite{
        11,
        "+AdjFromPastPart",
        false,
        true,
        ParticipleHeadwordRule::kSpanish,
        {nullptr, &singularMap_, &singularMap_, &pluralMap_, &pluralMap_}};
    return RewriteParticiples(rewrite, word, result, answer);
}

}  // namespace MTBase
