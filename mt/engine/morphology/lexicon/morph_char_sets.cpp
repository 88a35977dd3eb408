/*
 * Hands out each character set by reference to a function-local static, which the language has one
 * thread build at the first call, so all callers share one object.
 */
#include "mt/engine/morphology/lexicon/morph_char_sets.h"

namespace MTBase {

const CStrDyn& SpanishVowelSet() {
    static const CStrDyn set("aeiou");
    return set;
}

const CStrDyn& GermanAdjectiveEndingSet() {
    static const CStrDyn set("RNMS");
    return set;
}

const CStrDyn& GermanUmlautSearchSet() {
    static const CStrDyn set("\xE4\xEB\xEF\xF6\xFC\xC4\xD6\xDC");
    return set;
}

// Its last two characters stand in another order than in GermanUmlautSearchSet, so the sets are
// not interchangeable.
const CStrDyn& GermanUmlautRemovalFrom() {
    static const CStrDyn set("\xE4\xEB\xEF\xF6\xFC\xC4\xDC\xD6");
    return set;
}

const CStrDyn& GermanUmlautRemovalTo() {
    static const CStrDyn set("aeiouAUO");
    return set;
}

const CStrDyn& GermanUmlautTargetSet() {
    static const CStrDyn set("AauUoO");
    return set;
}

}  // namespace MTBase
