#include "mt/engine/morphology/inflection/french_inflector.h"

#include "mt/engine/core/node_address.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase {
namespace {

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kQuantifier = 20;
constexpr int32_t kReflexiveVerbBit = 7;
constexpr int32_t kVerbAspiratedHBit = 9;
constexpr int32_t kSecondAuxBit = 10;
constexpr int32_t kNounAspiratedHBit = 26;
constexpr int32_t kAdjectiveAspiratedHBit = 8;
constexpr int32_t kGermanLanguage = 1002;
constexpr int32_t kNoLanguage = 999;
constexpr uint8_t kEtreCode = 6;

struct ModalVerb {
    int32_t modal;
    const char* lemma;
    uint8_t code;
};

constexpr ModalVerb kModalVerbs[] = {
    {RuleValue::Modal_Be, "\xEAtre", kEtreCode}, {RuleValue::Modal_Have, "avoir", 5},
    {RuleValue::Modal_Should, "devoir", 42},     {RuleValue::Modal_Must, "devoir", 42},
    {RuleValue::Modal_UsedTo, "devoir", 42},     {RuleValue::Modal_Might, "pouvoir", 43},
    {RuleValue::Modal_May, "pouvoir", 43},       {RuleValue::Modal_Can, "pouvoir", 43},
    {RuleValue::Modal_Could, "pouvoir", 43},     {RuleValue::Modal_Do, "faire", 62},
    {RuleValue::Modal_Wollen, "vouloir", 48},
};

const ModalVerb* FindModal(int32_t modal) {
    for (const ModalVerb& m : kModalVerbs) {
        if (m.modal == modal) return &m;
    }
    return nullptr;
}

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
    const ModalVerb* m = FindModal(modal);
    return m != nullptr ? CStrDyn(m->lemma) : CStrDyn();
}

uint8_t CFrenchInflector::GetModalMorphCode(int32_t modal) {
    const ModalVerb* m = FindModal(modal);
    return m != nullptr ? m->code : 255;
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
    const CInflPatternEntry* row = PronounRow(node, FrenchPronounTable(), 0);
    if (row == nullptr) return CStrDyn();
    switch (NodeValue(node, RuleAttr::Case)) {
        case RuleValue::CASE_Nominative:
            return row->subject;
        case RuleValue::CASE_Accusative:
            return row->directObject;
        case RuleValue::CASE_Dative:
            return row->indirectObject;
        case RuleValue::CASE_Reflexive:
            return row->reflexive;
        case RuleValue::CASE_ObjOfPrep:
            return row->prepositional;
        default:
            return CStrDyn();
    }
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
    const bool aspirated = CarriesBit(node, kVerb, kVerbAspiratedHBit) ||
                           CarriesBit(node, kNoun, kNounAspiratedHBit) ||
                           CarriesBit(node, kAdjective, kAdjectiveAspiratedHBit) ||
                           CarriesName(node, kQuantifier, "AspiratedH");
    if (!aspirated) text.InsertChar(0, kMuteHMark);
}

void CFrenchInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                   CLexicon* source) {
    RomanceVerbGroup g(kVerbChainCapacity);
    if (!ReadVerbGroup(node, root, g)) return;
    const int32_t sourceLanguage = source != nullptr ? source->GetLanguage() : kNoLanguage;

    const bool reflexiveVerb = CarriesBit(node, kVerb, kReflexiveVerbBit);
    const int32_t verbReflexive = NodeValue(node, RuleAttr::VerbReflexive);
    if ((reflexiveVerb && sourceLanguage != kGermanLanguage) || verbReflexive == RuleValue::True) {
        g.indirect = g.subject;
        g.subject.SetAttrValue(CNodeAddress(), RuleAttr::Case,
                               CVarDyn::ConstructInt(RuleValue::CASE_Reflexive));
    }
    g.AgreeWithNode(g.subject);
    if (!g.direct.IsEmpty() &&
        !g.direct.GetAttrValue(CNodeAddress(), RuleAttr::TargetWord).ToStrDyn().ContainsChar('/')) {
        g.agree = true;
        g.AgreeWithNode(g.direct);
    }

    if (g.truePassive) {
        g.InsertAfterLead(BuildNonFiniteForm(g.entries[1], g.Working(true), kParticipleForm, true,
                                             g.gender, g.number));
        g.entries[1] = GetModalLemma(RuleValue::Modal_Be);
        g.code = kEtreCode;
    }
    if (g.modal != 0 && g.modal != RuleValue::Modal_Be && g.modal != RuleValue::Modal_Have &&
        g.form != kFutureForm) {
        g.PushFront(GetModalLemma(g.modal));
        g.code = GetModalMorphCode(g.modal);
        if (g.modal == RuleValue::Modal_Should && g.perfect) g.form = kConditionalForm;
    }
    if (g.perfect && g.mood != kImperativeMood) {
        const bool etre = CarriesBit(node, kVerb, kSecondAuxBit) ||
                          IsTrue(node, RuleAttr::ForceSecAux) || reflexiveVerb ||
                          verbReflexive == RuleValue::True ||
                          (verbReflexive == 1 && sourceLanguage == kGermanLanguage);
        if (etre && !IsTrue(node, RuleAttr::NoSecAux)) {
            g.modal = RuleValue::Modal_Be;
            g.agree = true;
        } else {
            g.modal = RuleValue::Modal_Have;
        }
        g.InsertAfterLead(BuildNonFiniteForm(g.entries[1], g.Working(true), kParticipleForm,
                                             g.agree, g.gender, g.number));
        g.entries[1] = GetModalLemma(g.modal);
        g.code = GetModalMorphCode(g.modal);
    }
    g.entries[1] = BuildFiniteForm(g.entries[1], g.Working(false), g.form, g.mood, g.person,
                                   g.agree, g.gender, g.number);
    MarkMuteH(g.entries[1], node);

    CStrDyn io = GetPronounForm(g.indirect);
    const CStrDyn dob = GetPronounForm(g.direct);
    const CVarDyn special = node.GetAttrValue(CNodeAddress(), RuleAttr::SpecialPronoun);
    const CStrDyn sp = special.type == kVarDynStr ? special.ToStrDyn() : CStrDyn();

    if (g.mood == kImperativeMood) {
        const int32_t person = NodeValue(g.indirect, RuleAttr::Person);
        if (person == RuleValue::FirstPerson || person == RuleValue::SecondPerson) {
            g.indirect.SetAttrValue(CNodeAddress(), RuleAttr::Case,
                                    CVarDyn::ConstructInt(RuleValue::CASE_ObjOfPrep));
            io = GetPronounForm(g.indirect);
        }
        CStrDyn& last = g.entries[g.count];
        const CStrDyn* const clitics[] = {&sp, &dob, &io};
        for (const CStrDyn* clitic : clitics) {
            if (clitic->GetLength() == 0) continue;
            last.AppendChar('-');
            last.Append(*clitic);
        }
    } else {
        const bool modalVerb =
            g.modal != 0 && g.modal != RuleValue::Modal_Be && g.modal != RuleValue::Modal_Have;
        CStrDyn& entry = g.entries[modalVerb ? g.count : 1];
        // "le lui donne", but "me le donne".
        entry = StartsWithChar(io, 'l') && StartsWithChar(dob, 'l')
                    ? JoinWords({&dob, &io, &sp, &entry})
                    : JoinWords({&io, &dob, &sp, &entry});
        if (g.negative) {
            const CStrDyn ne("ne");
            const CStrDyn negation = AttrText(node, RuleAttr::NegationForm);
            g.entries[1] = JoinWords({&ne, &g.entries[1], &negation});
        }
    }
    WriteVerbGroup(node, g, [](CStrDyn& aux, CStrDyn& main) {
        ApplyElision(aux);
        ApplyElision(main);
    });
}

}  // namespace MTBase
