/*
 * Recognises reflexive marks by comparing the start or end of a text with fixed strings chosen by
 * language. One function only measures the pronoun so that a caller can skip it, the other removes
 * the mark; both may change the text passed in.
 */
#include "mt/engine/dictionary/language/reflexive.h"

#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {

int32_t SkipReflexivePrefix(int32_t language, CStrDyn& text) {
    if (language == kFrench && text.StartsWith("s'")) {
        // "s'habiller" becomes "se habiller", which then matches the test below and gives 3. The
        // caller's text keeps the new form.
        text = StrDynConcat("se ", text.Mid(2, text.GetLength()));
    }
    if ((language == kFrench || language == kPortuguese) && text.StartsWith("se ")) return 3;
    if (language == kGerman && text.StartsWith("sich ")) return 5;
    return 0;
}

bool StripReflexiveMarker(int32_t language, CStrDyn& text) {
    switch (language) {
        case kSpanish:
            if (!text.EndsWith("rse")) return false;
            // Only "se" goes; the r belongs to the infinitive, so "lavarse" becomes "lavar".
            text.DropRight(2);
            return true;
        case kGerman:
            if (!text.StartsWith("sich ")) return false;
            text.Delete(0, 5);
            return true;
        case kFrench:
            if (!text.StartsWith("se ")) return false;
            text.Delete(0, 3);
            return true;
        case kItalian:
            if (!text.EndsWith("rsi")) return false;
            // "lavarsi" is cut to "lavar" and needs its final e back to give "lavare".
            text.DropRight(2);
            text.AppendChar('e');
            return true;
        case kPortuguese:
            // The ending is tried first, so a text with both marks loses only "-se".
            if (text.EndsWith("-se")) {
                text.DropRight(3);
                return true;
            }
            if (!text.StartsWith("se ")) return false;
            text.Delete(0, 3);
            return true;
        default:
            return false;
    }
}

}  // namespace MTBase
