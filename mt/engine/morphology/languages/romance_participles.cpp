#include "mt/engine/morphology/languages/romance_participles.h"

namespace MTBase {
namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdjective = 4;
// Verb attributes a participle's adjective line keeps by name: they decide
// how "être"/"essere" with the participle is read (a compound past or a
// passive).
constexpr uint32_t kReflexiveVerb = 0x80;
constexpr uint32_t kSecondAux = 0x400;

void ApplyHeadwordRule(ParticipleHeadwordRule rule, uint8_t column, CStrDyn& word) {
    const uint32_t length = word.GetLength();
    switch (rule) {
        case ParticipleHeadwordRule::kItalian:
            if ((column == 3 || column == 4) && length != 0) word.SetCharAt(length - 1, 'e');
            return;
        case ParticipleHeadwordRule::kSpanish:
            if (column == 3 || column == 4) word.DropRight(1);
            return;
        case ParticipleHeadwordRule::kFrench:
            break;
    }
    if (column == 2 || column == 3) word.DropRight(1);
    if (column == 4) word.DropRight(2);
}

}  // namespace

CInflectionMap MakeFeatureOneMap(uint8_t value) {
    CInflectionMap map;
    map.SetAt(1, value);
    return map;
}

bool RewriteParticiples(const CParticipleRewrite& rewrite, CStrDynLang& word, CLexiconData& result,
                        const bool* answer) {
    if (answer == nullptr || !*answer) return true;
    const bool blocked =
        result.HasLineOfPos(kAdjective) || (rewrite.blocksOnNoun && result.HasLineOfPos(kNoun));
    if (blocked && !rewrite.removeWhenBlocked) return true;
    CStrDynLang form(word.GetLanguage(), word);
    CInflForm lastBuilt;
    bool built = false;
    for (int32_t i = 0; i < static_cast<int32_t>(result.GetLineCount()); ++i) {
        result.MakeUnique();
        CDictLine& line = result.GetLineRef(static_cast<uint32_t>(i));
        if (line.GetPartOfSpeech() != kVerb) continue;
        const CArrayDyn<CInflForm>& items = line.RefInflForms();
        if (items.GetSize() == 0 || items.GetAt(0).code1 != rewrite.category) continue;
        if (blocked) {
            const uint32_t before = result.GetLineCount();
            result.RemoveLine(static_cast<uint32_t>(i));
            if (result.GetLineCount() < before) --i;
            continue;
        }
        const CInflForm participle = items.GetAt(0);
        const uint32_t verbBits = line.GetAttrSet().GetBits32();
        CStrDyn label(rewrite.label);
        if ((verbBits & kSecondAux) != 0) label.Append(CStrDyn("+SecondAux"));
        if ((verbBits & kReflexiveVerb) != 0) label.Append(CStrDyn("+ReflexiveVerb"));
        label.Append(CStrDyn("+TPofS=Verb"));
        form.SetText(participle.form);
        word = form;
        ApplyHeadwordRule(rewrite.headwordRule, participle.code2, word);

        line.RefHeadword() = word;
        line.RefPartOfSpeech() = kAdjective;
        line.RefMorphCode() = 1;
        line.RefAttrSet() = CDictAttrSet::ConstructFromBits(0);
        line.RefAttrNames() = CDictAttrList::ConstructFromText(label);
        line.RefWord() = form;
        const uint8_t c = participle.code2;
        const CInflectionMap* map = c >= 1 && c <= 4 ? rewrite.maps[c] : nullptr;
        if (map != nullptr) {
            line.RefFeatureMap() = CInflectionMap(*map);
            lastBuilt = CInflForm{0, 1, c, form};
            built = true;
        }
        // A column without a map (the French masculine singular) takes the
        // item built for an earlier line; with none, the line's own form, so
        // that the word's spelling can still be judged against it (an empty
        // form fits no spelling, and the reading would be lost).
        CArrayDyn<CInflForm>& forms = line.RefInflForms();
        forms.RemoveAll();
        forms.Add(built ? lastBuilt : CInflForm{0, 1, c, form});
    }
    return true;
}

}  // namespace MTBase
