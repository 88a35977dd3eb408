// What the entry editor asks the lexicon of the entry's language: the
// inflection patterns that fit a word of a gender, the forms a headword has
// with a part of speech and morphology code, and the class the attribute
// patterns give a word.
#include "mt/engine/morphology/lexicon/lexicon.h"

namespace MTBase {

CDictAttrSet GenderSelectorSet(int32_t selector) {
    switch (selector) {
        case 1:
            return CDictAttrSet::ConstructFromBits(0x800);  // Masculine
        case 2:
            return CDictAttrSet::ConstructFromBits(0x1000);  // Feminine
        case 3:
            return CDictAttrSet::ConstructFromBits(0x2000);  // Neuter
        case 4:
            return CDictAttrSet::ConstructFromBits(0x1000000);  // BothGenders
        default:
            return CDictAttrSet();
    }
}

int32_t CLexicon::GetMorphologyChoices(const CStrDyn& word, int32_t key, int32_t selector,
                                       CArrayDyn<CStrFlag>& choices) {
    if (body_ == nullptr) return 0;
    body_->status = 0;
    const CInflectorRep* inflector = body_->GetInflector().GetBody();
    const CInflectionTableRef table =
        inflector != nullptr ? inflector->GetInflectionTable() : CInflectionTableRef();
    const uint8_t keyChar = static_cast<uint8_t>(key & 0xFF);
    const CDictAttrSet attrs = GenderSelectorSet(selector);
    const int32_t n = table.ListChoices(word, keyChar, attrs, choices);
    // A choice shows the text of its number's row for the key character;
    // a number without such a row keeps an empty text.
    for (uint32_t i = 0; i < choices.GetSize(); ++i) {
        const uint8_t number = choices.GetAt(i).flag;
        choices.SetAt(i, CStrFlag(table.FindRowText(keyChar, number), number));
    }
    return n;
}

bool CLexicon::GetInflectionValues(const CStrDyn& word, uint8_t partOfSpeech, uint8_t code,
                                   const CDictAttrList& names, int32_t, CArrayDyn<CStrDyn>& forms) {
    if (body_ == nullptr) return false;
    body_->status = 0;
    const CInflectorRep* inflector = body_->GetInflector().GetBody();
    if (inflector == nullptr || inflector->GetMorphTable().GetBody() == nullptr) return false;
    return inflector->GetMorphTable().ListForms(word, partOfSpeech, code, names, forms);
}

}  // namespace MTBase
