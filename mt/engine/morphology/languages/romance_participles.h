// Participle readings of the Spanish, French and Italian tables: after a
// word has been analysed, a verb line whose first form item is the
// language's participle becomes an adjective line that remembers its verb
// ("+<label>+TPofS=Verb"), unless the word already has a competing
// reading. The verb's SecondAux and ReflexiveVerb come along as names
// ("+<label>+SecondAux+TPofS=Verb"), since the adjective line has no verb
// attribute set.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace MTBase {

// How a participle's column changes its headword into the adjective's.
enum class ParticipleHeadwordRule {
    kItalian,  // columns 3 and 4: the last letter becomes "e" (amanti: amante)
    kSpanish,  // columns 3 and 4: the last letter goes (habladas: hablada)
    kFrench,   // column 2 and 3: the last letter goes; column 4: two letters
};

struct CParticipleRewrite {
    uint8_t category;  // the participle's form category
    const char* label;
    bool blocksOnNoun;       // a noun reading blocks too (an adjective always does)
    bool removeWhenBlocked;  // blocked: remove the participle lines; else change nothing
    ParticipleHeadwordRule headwordRule;
    // The inflection map given to the line per column 1-4 (index 0 unused);
    // null: the line keeps its map and gets no new form item.
    const CInflectionMap* maps[5];
};

// Rewrites `result`'s participle lines when *answer is set; the word is
// left holding the last rewritten headword. Returns true.
bool RewriteParticiples(const CParticipleRewrite& rewrite, CStrDynLang& word, CLexiconData& result,
                        const bool* answer);

// A map whose feature 1 is `value` (every other feature 0).
CInflectionMap MakeFeatureOneMap(uint8_t value);

}  // namespace MTBase
