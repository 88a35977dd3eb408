/*
 * Rewrites a Spanish word in place when its upper-cased form matches a small table; every other
 * word passes through.
 */
#include "mt/engine/dictionary/language/spanish_usted.h"

#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {

void NormaliseSpanishUsted(int32_t language, CStrDyn& word) {
    if (language != kSpanish) return;
    static constexpr struct {
        const char* form;
        const char* replacement;
    } kForms[] = {
        {"USTED", "usted"}, {"UD", "usted"},    {"VD", "usted"}, {"USTEDES", "ustedes"},
        {"UDS", "ustedes"}, {"VDS", "ustedes"}, {"DI", "d\xED"},
    };
    // The upper-cased copy is only compared, so an unmatched word keeps its own case.
    const CStrDyn upper = word.ToUpper();
    for (const auto& form : kForms) {
        if (upper.EqualsText(form.form)) {
            word = form.replacement;
            return;
        }
    }
}

}  // namespace MTBase
