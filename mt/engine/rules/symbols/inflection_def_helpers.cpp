/*
 * Holds the text steps the definition reader repeats on its lines, the choice of a language's
 * section code, and a count query that takes its part of speech from a wider key.
 */
#include "mt/engine/rules/symbols/inflection_def_helpers.h"

#include "mt/engine/rules/symbols/inflection_def.h"

namespace MTBase {

CStrDyn LanguageIdToSectionCode(int32_t languageId) {
    static const struct {
        int32_t id;
        CStrDyn code;
    } kCodes[] = {{9, "ENGL"}, {12, "FREN"}, {7, "GERM"}, {16, "ITAL"}, {22, "PORT"}, {10, "SPAN"}};
    for (const auto& entry : kCodes) {
        if (entry.id == languageId) return entry.code;
    }
    return kCodes[0].code;
}

int32_t StripKeywordPrefix(const CStrDyn& keyword, CStrDyn& line) {
    const uint32_t n = keyword.GetLength();
    // The length test comes first, so a line shorter than the keyword is refused without being
    // cut. No word boundary is required: ATTR also matches ATTRIBUTE.
    if (line.GetLength() < n ||
        line.Mid(0, n).ToUpper().Compare(keyword, kStrDynExact) != kStrDynEqual) {
        return 0;
    }
    line.Delete(0, n);
    line.TrimChar(' ');
    return 1;
}

void ReleaseReaderText(CStrDyn& lineText) {
    lineText = CStrDyn();
}

int32_t CountAttributeRows(const CInflectionDef& definition, int32_t key) {
    return definition.CountInflections(static_cast<uint8_t>(key & 0xFF));
}

}  // namespace MTBase
