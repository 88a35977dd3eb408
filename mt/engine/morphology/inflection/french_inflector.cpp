#include "mt/engine/morphology/inflection/french_inflector.h"

#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase {
namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kQuantifier = 20;
constexpr int32_t kReflexiveVerbBit = 7;
constexpr int32_t kAdjectiveParticipleForm = 13;
constexpr int32_t kImperativeMood = 3;
constexpr int32_t kVerbAspiratedHBit = 9;
constexpr int32_t kSecondAuxBit = 10;
constexpr int32_t kNounAspiratedHBit = 26;
constexpr int32_t kAdjectiveAspiratedHBit = 8;
constexpr int32_t kGermanLanguage = 1002;
constexpr int32_t kNoLanguage = 999;

constexpr CModalVerb kModalVerbs[] = {
    {RuleValue::Modal_Be, "\xEAtre", 6},      {RuleValue::Modal_Have, "avoir", 5},
    {RuleValue::Modal_Should, "devoir", 42},  {RuleValue::Modal_Must, "devoir", 42},
    {RuleValue::Modal_UsedTo, "devoir", 42},  {RuleValue::Modal_Might, "pouvoir", 43},
    {RuleValue::Modal_May, "pouvoir", 43},    {RuleValue::Modal_Can, "pouvoir", 43},
    {RuleValue::Modal_Could, "pouvoir", 43},  {RuleValue::Modal_Do, "faire", 62},
    {RuleValue::Modal_Wollen, "vouloir", 48},
};

int32_t NodeValue(const ::CTreeNode& node, int32_t attr) {
    return node.GetAttrValue(CNodeAddress(), attr).ToInt();
}

bool IsTrue(const ::CTreeNode& node, int32_t attr) {
    return NodeValue(node, attr) == RuleValue::True;
}

bool StartsWithChar(const CStrDyn& text, char c) {
    return text.GetLength() > 0 && text.GetText()[0] == c;
}

// The texts joined by blanks, empty ones left out.
CStrDyn JoinWords(std::initializer_list<const CStrDyn*> words) {
    CStrDyn out;
    for (const CStrDyn* word : words) {
        if (word->GetLength() == 0) continue;
        if (out.GetLength() > 0) out.AppendChar(' ');
        out.Append(*word);
    }
    return out;
}

// The search copy of an elision: from the third character of a text of 3
// or more, every letter after a blank lower-case and without its accent.
CStrDyn ElisionSearchText(const CStrDyn& text) {
    CStrDyn folded = text;
    const uint32_t n = text.GetLength();
    if (n < 3) return folded;
    for (uint32_t i = 1; i < n; ++i) {
        if (text.GetText()[i - 1] != ' ') continue;
        const uint8_t c = static_cast<uint8_t>(text.GetText()[i]);
        const uint8_t base = DynCharTables::BaseLetterTable[c];
        folded.SetCharAt(i, static_cast<char>(DynCharTables::LowerCaseTable[base]));
    }
    return folded;
}

}  // namespace

CStrDyn CFrenchInflector::GetModalLemma(int32_t modal) {
    return ModalVerbLemma(kModalVerbs, modal);
}

uint8_t CFrenchInflector::GetModalMorphCode(int32_t modal) {
    return ModalVerbCode(kModalVerbs, modal);
}

bool CFrenchInflector::StripReflexiveMarker(CStrDyn* headword) {
    if (headword == nullptr || !headword->StartsWith(CStrDyn("se "))) return false;
    headword->Delete(0, 3);
    return true;
}

CStrDyn CFrenchInflector::GetPronounForm(const ::CTreeNode& node) {
    if (node.IsEmpty()) return CStrDyn();
    const CStrDyn target = node.GetAttrValue(CNodeAddress(), RuleAttr::TargetWord).ToStrDyn();
    if (target.ContainsChar('/')) return target;
    return CRomanceInflector::GetPronounForm(FrenchPronounTable(), node);
}

void CFrenchInflector::ApplyElision(CStrDyn& text) {
    const std::span<const CStrDyn> pairs = FrenchElisionPairs();
    CStrDyn folded = ElisionSearchText(text);
    for (size_t p = 1; p < pairs.size(); ++p) {
        const CStrDyn& pattern = pairs[p];
        uint32_t at = 0;
        if (!folded.FindStr(pattern, at) || at >= folded.GetLength()) continue;
        if (at > 0 && folded.GetText()[at - 1] != ' ') continue;
        uint32_t blank = 0;
        if (!pattern.FindChar(' ', blank) || blank == 0 || blank >= pattern.GetLength()) continue;
        const uint32_t apostrophe = at + blank;
        if (apostrophe >= text.GetLength()) continue;
        text.SetCharAt(apostrophe, '\'');
        text.Delete(apostrophe - 1, 1);
        folded = ElisionSearchText(text);
    }
}

void CFrenchInflector::MarkMuteH(CStrDyn& text, const ::CTreeNode& node) {
    if (!StartsWithChar(text, 'h')) return;
    const bool aspirated = CarriesAttrBit(node, kVerb, kVerbAspiratedHBit) ||
                           CarriesAttrBit(node, kNoun, kNounAspiratedHBit) ||
                           CarriesAttrBit(node, kAdjective, kAdjectiveAspiratedHBit) ||
                           CarriesAttrName(node, kQuantifier, "AspiratedH");
    if (!aspirated) text.InsertChar(0, kMuteHMark);
}

bool CFrenchInflector::ExtraFormCell(int32_t form, int32_t person, int32_t, int32_t, uint8_t& row,
                                     uint8_t& column) const {
    if (form != kAdjectiveParticipleForm) return false;
    row = 10;
    column = static_cast<uint8_t>(person);
    return true;
}

bool CFrenchInflector::IsReflexiveVerb(const ::CTreeNode& node,
                                       const CRomanceVerbChain& chain) const {
    return (CarriesAttrBit(node, kVerb, kReflexiveVerbBit) &&
            chain.sourceLanguage != kGermanLanguage) ||
           IsTrue(node, RuleAttr::VerbReflexive);
}

void CFrenchInflector::FinishVerbTexts(CStrDyn& aux, CStrDyn& target) const {
    ApplyElision(aux);
    ApplyElision(target);
}

void CFrenchInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                   CLexicon* source) {
    CRomanceVerbChain chain;
    chain.sourceLanguage = source != nullptr ? source->GetLanguage() : kNoLanguage;
    if (!BeginVerbChain(node, root, chain)) return;
    const ::CTreeNode& direct = chain.directObject;
    if (!direct.IsEmpty() &&
        !direct.GetAttrValue(CNodeAddress(), RuleAttr::TargetWord).ToStrDyn().ContainsChar('/')) {
        chain.AgreeWith(direct);
    }

    const int32_t verbReflexive = NodeValue(node, RuleAttr::VerbReflexive);
    const bool etre =
        (CarriesAttrBit(node, kVerb, kSecondAuxBit) || IsTrue(node, RuleAttr::ForceSecAux) ||
         CarriesAttrBit(node, kVerb, kReflexiveVerbBit) || verbReflexive == RuleValue::True ||
         (verbReflexive == 1 && chain.sourceLanguage == kGermanLanguage)) &&
        !IsTrue(node, RuleAttr::NoSecAux);
    AddAuxiliaries(chain, kModalVerbs, etre);
    ConjugateLead(chain);
    MarkMuteH(chain.entries[1], node);

    CStrDyn io = GetPronounForm(chain.indirectObject);
    const CStrDyn dob = GetPronounForm(direct);
    const CVarDyn special = node.GetAttrValue(CNodeAddress(), RuleAttr::SpecialPronoun);
    const CStrDyn sp = special.type == kVarDynStr ? special.ToStrDyn() : CStrDyn();

    if (chain.mood == kImperativeMood) {
        ::CTreeNode& indirect = chain.indirectObject;
        const int32_t person = NodeValue(indirect, RuleAttr::Person);
        if (person == RuleValue::FirstPerson || person == RuleValue::SecondPerson) {
            indirect.SetAttrValue(CNodeAddress(), RuleAttr::Case,
                                  CVarDyn::ConstructInt(RuleValue::CASE_ObjOfPrep));
            io = GetPronounForm(indirect);
        }
        const CStrDyn* const clitics[] = {&sp, &dob, &io};
        for (const CStrDyn* clitic : clitics) {
            if (clitic->GetLength() == 0) continue;
            chain.Last().AppendChar('-');
            chain.Last().Append(*clitic);
        }
    } else {
        const bool modalVerb = chain.modal != 0 && chain.modal != RuleValue::Modal_Be &&
                               chain.modal != RuleValue::Modal_Have;
        CStrDyn& entry = modalVerb ? chain.Last() : chain.entries[1];
        // "le lui donne", but "me le donne".
        entry = StartsWithChar(io, 'l') && StartsWithChar(dob, 'l')
                    ? JoinWords({&dob, &io, &sp, &entry})
                    : JoinWords({&io, &dob, &sp, &entry});
        if (chain.negative) {
            const CStrDyn ne("ne");
            const CStrDyn negation = AttrText(node, RuleAttr::NegationForm);
            chain.entries[1] = JoinWords({&ne, &chain.entries[1], &negation});
        }
    }
    FinishVerbChain(node, chain);
}

}  // namespace MTBase
