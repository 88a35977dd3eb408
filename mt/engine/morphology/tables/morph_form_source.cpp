/*
 * Produces and checks inflected forms through one morphology table, in opposite directions.
 * FormsOf selects the line's code, walks the generated forms and filters them in a callback, while
 * IsFormOf puts the line into a one-line data set and lets analysis judge the form. Both work on
 * the shared table_, whose selected code and last rule change as it is used.
 */
#include "mt/engine/morphology/tables/morph_form_source.h"

namespace MTBase {

bool CMorphFormSource::FormsOf(const CDictLine& line, std::vector<Form>& out, std::string* error) {
    const uint8_t pos = line.GetPartOfSpeech();
    const uint8_t code = line.GetMorphCode();
    // The order matters: IsSelectedCodeFilled looks at the code that SelectMorphCode has just
    // chosen.
    if (table_.GetCategoryCount(pos) == 0 || !table_.ListsPartOfSpeech(pos) ||
        !table_.SelectMorphCode(pos, code) || !table_.IsSelectedCodeFilled()) {
        *error = "the morphology table has no code " + std::to_string(code) +
                 " for part of speech " + std::to_string(pos);
        return false;
    }
    ForEachMorphForm(table_, line.GetHeadword(), pos, code, line.GetAttrNames(),
                     [&](uint8_t category, uint8_t column, const CStrDyn& full, const CStrDyn&) {
                         // Must be read inside the callback, while it still refers to this form.
                         // The test for 0 and the upper bound come before GetRule, so only numbers
                         // from 1 to GetRuleCount() reach it.
                         const uint16_t rule = table_.GetLastRuleReference();
                         if (rule != 0 && rule <= table_.GetRuleCount() &&
                             table_.GetRule(rule).lastChar == ' ') {
                             return;
                         }
                         if (full.GetLength() == 0 || full.GetCharAt(0) == '@') return;
                         out.push_back({full, category, column});
                     });
    return true;
}

bool CMorphFormSource::IsFormOf(const CDictLine& line, const CStrDyn& form, uint8_t category,
                                uint8_t column) {
    const int32_t language = table_.GetLanguage();
    CDictLine copy(line.GetHeadword(), line.GetPartOfSpeech(), line.GetMorphCode(),
                   CInflectionMap(),
                   BuildAttrSetFromNames(line.GetPartOfSpeech(), line.GetAttrNames()), CStrDyn(),
                   CStrDyn(), CStrDyn());
    copy.RefAttrNames() = line.GetAttrNames();
    CDictionaryData data(language, 999);
    data.AddLine(copy);
    CArrayDyn<CInflForm> items;
    // Headword and form are both folded to upper case for the check. For "walk" with code 1,
    // "walked" passes as 1.3 and is refused as 1.2.
    items.Add(CInflForm{0, category, column, FoldUpperMorphText(language, line.GetHeadword())});
    return table_.VerifyLinesByForms(FoldUpperMorphText(language, form), items, data);
}

}  // namespace MTBase
