#include "mt/engine/morphology/inflection/italian_inflector.h"

#include "mt/engine/core/node_address.h"

namespace MTBase {
namespace {

constexpr uint8_t kVerb = 3;
constexpr int32_t kReflexiveVerbBit = 7;
constexpr int32_t kSecondAuxBit = 10;
constexpr uint8_t kStareCode = 163;
constexpr uint8_t kEssereCode = 70;

struct ModalVerb {
    int32_t modal;
    const char* lemma;
    uint8_t code;
};

constexpr ModalVerb kModalVerbs[] = {
    {RuleValue::Modal_Be, "essere", kEssereCode},
    {RuleValue::Modal_Will, "essere", kEssereCode},
    {RuleValue::Modal_Have, "avere", 18},
    {RuleValue::Modal_Should, "dovere", 60},
    {RuleValue::Modal_Must, "dovere", 60},
    {RuleValue::Modal_UsedTo, "dovere", 60},
    {RuleValue::Modal_Might, "potere", 119},
    {RuleValue::Modal_May, "potere", 119},
    {RuleValue::Modal_Can, "potere", 119},
    {RuleValue::Modal_Could, "potere", 119},
    {RuleValue::Modal_Do, "fare", 73},
    {RuleValue::Modal_Wollen, "volere", 188},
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

bool IsOneOf(const CStrDyn& text, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (text.EqualsText(word)) return true;
    }
    return false;
}

bool EndsWithChar(const CStrDyn& text, char c) {
    const uint32_t n = text.GetLength();
    return n > 0 && text.GetText()[n - 1] == c;
}

}  // namespace

CStrDyn CItalianInflector::GetModalLemma(int32_t modal) {
    const ModalVerb* m = FindModal(modal);
    return m != nullptr ? CStrDyn(m->lemma) : CStrDyn();
}

uint8_t CItalianInflector::GetModalMorphCode(int32_t modal) {
    const ModalVerb* m = FindModal(modal);
    return m != nullptr ? m->code : 255;
}

bool CItalianInflector::StripReflexiveMarker(CStrDyn* headword) {
    if (headword == nullptr || headword->GetLength() < 4 || !headword->EndsWith(CStrDyn("rsi"))) {
        return false;
    }
    headword->DropRight(2);
    headword->AppendChar('e');
    return true;
}

uint8_t CItalianInflector::AdjectiveParticipleColumn(int32_t, int32_t gender,
                                                     int32_t number) const {
    return static_cast<uint8_t>((gender == 2 ? 2 : 1) + (number == 2 ? 2 : 0));
}

CStrDyn CItalianInflector::GetPronounForm(const ::CTreeNode& node) {
    if (node.IsEmpty()) return CStrDyn();
    const uint8_t registerKind = NodeValue(node, RuleAttr::AddressFamiliar) == RuleValue::True
                                     ? kPronounFamiliar
                                     : kPronounPolite;
    const CInflPatternEntry* row = PronounRow(node, ItalianPronounTable(), registerKind);
    if (row == nullptr) return CStrDyn();
    switch (NodeValue(node, RuleAttr::Case)) {
        case RuleValue::CASE_Accusative:
            return row->directObject;
        case RuleValue::CASE_Dative:
            return row->indirectObject;
        case RuleValue::CASE_Reflexive:
            return row->reflexive;
        case RuleValue::CASE_ObjOfPrep:
            return row->prepositional;
        default:
            return row->subject;
    }
}

CStrDyn CItalianInflector::CombineClitics(const CStrDyn& verb, const CStrDyn& indirect,
                                          const CStrDyn& direct, bool infinitive) {
    CStrDyn clitics;
    if (IsOneOf(direct, {"lo", "la", "li", "le", "ne", "La", "ci"})) {
        if (IsOneOf(indirect, {"mi", "ti", "ci", "vi"})) {
            clitics.AppendChar(indirect.GetText()[0]);
            clitics.AppendChar('e');
        } else if (IsOneOf(indirect, {"gli", "le"})) {
            clitics = CStrDyn("glie");
        } else if (indirect.EqualsText("Le")) {
            clitics = CStrDyn("Glie");
        } else {
            clitics = indirect;
        }
    } else {
        clitics = indirect;
    }
    clitics.Append(direct);

    CStrDyn result = verb;
    if (clitics.GetLength() > 0 &&
        ((infinitive && result.EndsWith(CStrDyn("re"))) || EndsWithChar(result, '\''))) {
        result.DropRight(1);
    }
    if (clitics.GetLength() > 0 && !clitics.StartsWith(CStrDyn("gl")) &&
        IsOneOf(result, {"da", "va", "di", "sta", "fa"})) {
        result.AppendChar(clitics.GetText()[0]);
    }
    result.Append(clitics);
    return result;
}

void CItalianInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                    CLexicon*) {
    RomanceVerbGroup g(kItalianVerbChainCapacity);
    if (!ReadVerbGroup(node, root, g)) return;

    const bool reflexiveVerb = CarriesBit(node, kVerb, kReflexiveVerbBit) ||
                               CarriesName(node, kVerb, "IntransitivePronomonal");
    const bool verbReflexive = NodeValue(node, RuleAttr::VerbReflexive) == RuleValue::True;
    if (reflexiveVerb || verbReflexive) {
        g.indirect = g.subject;
        g.subject.SetAttrValue(CNodeAddress(), RuleAttr::Case,
                               CVarDyn::ConstructInt(RuleValue::CASE_Reflexive));
    }
    g.AgreeWithNode(g.subject);
    if (!g.direct.IsEmpty()) {
        g.agree = true;
        g.AgreeWithNode(g.direct);
    }

    const bool progressive = g.WordValue(RuleAttr::Progressive) == RuleValue::True;
    if (progressive) {
        g.InsertAfterLead(BuildNonFiniteForm(g.entries[1], g.Working(true), kGerundForm, false,
                                             g.gender, g.number));
        g.entries[1] = CStrDyn("stare");
        g.code = kStareCode;
    }
    if (g.truePassive) {
        g.InsertAfterLead(BuildNonFiniteForm(g.entries[1], g.Working(true), kParticipleForm, true,
                                             g.gender, g.number));
        g.entries[1] = GetModalLemma(RuleValue::Modal_Be);
        g.code = kEssereCode;
    }
    if (g.modal != 0 && g.modal != RuleValue::Modal_Be && g.modal != RuleValue::Modal_Have &&
        g.form != kFutureForm) {
        g.PushFront(GetModalLemma(g.modal));
        g.code = GetModalMorphCode(g.modal);
        if (g.modal == RuleValue::Modal_Should && g.perfect) g.form = kConditionalForm;
    }
    if (g.perfect && g.mood != kImperativeMood) {
        const bool essere = CarriesBit(node, kVerb, kSecondAuxBit) ||
                            NodeValue(node, RuleAttr::ForceSecAux) == RuleValue::True ||
                            reflexiveVerb || verbReflexive || g.truePassive;
        if (essere && NodeValue(node, RuleAttr::NoSecAux) != RuleValue::True) {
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

    CStrDyn io = GetPronounForm(g.indirect);
    CStrDyn dob = GetPronounForm(g.direct);
    if (io.EqualsText("gli") && IsOneOf(dob, {"lo", "la", "La", "Le", "le", "li"})) {
        io.AppendChar('e');
        io.Append(dob);
        dob = CStrDyn();
    }
    const bool modalVerb =
        g.modal != 0 && g.modal != RuleValue::Modal_Be && g.modal != RuleValue::Modal_Have;
    const bool enclitic = (g.mood == kImperativeMood && g.person != 3 && g.person != 6) ||
                          modalVerb || (g.form == kInfinitiveForm && !g.perfect) ||
                          (g.form == kGerundForm && !g.perfect) || progressive;
    if (enclitic) {
        g.entries[g.count] =
            CombineClitics(g.entries[g.count], io, dob, g.form == kInfinitiveForm || g.modal != 0);
    } else if (io.EqualsText("loro") || io.EqualsText("Loro")) {
        // "lo do loro": the indirect clitic follows the verb.
        if (dob.GetLength() > 0) g.PushFront(dob);
        CStrDyn& last = g.entries[g.count];
        last.AppendChar(' ');
        last.Append(io);
        last.TrimChar(' ');
    } else if (io.GetLength() > 0 || dob.GetLength() > 0) {
        if (dob.GetLength() > 0 && EndsWithChar(io, 'i')) io.SetCharAt(io.GetLength() - 1, 'e');
        if (g.form == kInfinitiveForm && io.GetLength() > 0) {
            CStrDyn& lead = g.entries[1];
            if (EndsWithChar(lead, 'e') || EndsWithChar(lead, 'E')) lead.DropRight(1);
            lead.Append(io);
            if (dob.GetLength() > 0) g.PushFront(dob);
        } else {
            CStrDyn clitics = io;
            clitics.AppendChar(' ');
            clitics.Append(dob);
            clitics.TrimChar(' ');
            g.PushFront(clitics);
        }
    }
    if (g.WordValue(RuleAttr::Voice) == RuleValue::PassiveVoice) g.PushFront(CStrDyn("si"));
    if (g.negative) {
        g.PushFront(CStrDyn("non"));
        CStrDyn negation = AttrText(node, RuleAttr::NegationForm);
        negation.TrimChar(' ');
        if (negation.GetLength() > 0 && g.count < g.capacity) g.entries[++g.count] = negation;
    }
    WriteVerbGroup(node, g, [](CStrDyn&, CStrDyn&) {});
}

}  // namespace MTBase
