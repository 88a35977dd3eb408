/*
 * Maps a numeric language code to the table class for that language and builds it on the heap,
 * with English as the fallback.
 */
#include <new>

#include "mt/engine/morphology/languages/english_morph_table.h"
#include "mt/engine/morphology/languages/french_morph_table.h"
#include "mt/engine/morphology/languages/german_morph_table.h"
#include "mt/engine/morphology/languages/italian_morph_table.h"
#include "mt/engine/morphology/languages/portuguese_morph_table.h"
#include "mt/engine/morphology/languages/spanish_morph_table.h"

namespace MTBase {

// The caller owns the result, which is null when the allocation fails. The codes don't follow the
// order of MorphCountLanguage (1002 is German, but kGerman is 4), so one can't be computed from
// the other.
CMorphTableRep* CreateMorphTableRep(CPhysical* physical, T_DICT* dictionaries, int32_t language) {
    switch (language) {
        case 1000:
            return new (std::nothrow) CEnglishMorphTable(physical, dictionaries, language);
        case 1001:
            return new (std::nothrow) CSpanishMorphTable(physical, dictionaries, language);
        case 1002:
            return new (std::nothrow) CGermanMorphTable(physical, dictionaries, language);
        case 1003:
            return new (std::nothrow) CFrenchMorphTable(physical, dictionaries, language);
        case 1004:
            return new (std::nothrow) CItalianMorphTable(physical, dictionaries, language);
        case 1005:
            return new (std::nothrow) CPortugueseMorphTable(physical, dictionaries, language);
        default:
            // The table is given 999 rather than the code asked for, so a request for 1006 can be
            // told from real English, 1000.
            return new (std::nothrow) CEnglishMorphTable(physical, dictionaries, 999);
    }
}

}  // namespace MTBase
