#include "mt/engine/morphology/inflection/portuguese_inflector.h"

#include <initializer_list>

#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/libraries/mtbase/log_manager.h"

namespace MTBase {
namespace {

constexpr CModalVerb kModalVerbs[] = {
    {RuleValue::Modal_Be, "ser", 36},      {RuleValue::Modal_Have, "haver", 53},
    {RuleValue::Modal_Will, "estar", 14},  {RuleValue::Modal_Should, "dever", 2},
    {RuleValue::Modal_Must, "dever", 2},   {RuleValue::Modal_UsedTo, "dever", 2},
    {RuleValue::Modal_Might, "poder", 42}, {RuleValue::Modal_May, "poder", 42},
    {RuleValue::Modal_Can, "poder", 42},   {RuleValue::Modal_Could, "poder", 42},
    {RuleValue::Modal_Do, "fazer", 33},
};

constexpr uint8_t kEstarCode = 14;
constexpr uint8_t kSerCode = 36;
constexpr uint8_t kHaverCode = 53;
constexpr uint8_t kTerCode = 37;
constexpr uint8_t kIrCode = 65;
constexpr uint8_t kSecondParticipleRow = 13;
// The root value that holds the sentence's form of address.
constexpr int32_t kAddressRootValue = 5;

bool IsFormalAddress(int32_t value) {
    switch (value) {
        case RuleValue::SX_Formal:
        case RuleValue::SX_FormalPlural:
        case RuleValue::SX_FormalMasculineSingular:
        case RuleValue::SX_FormalMasculinePlural:
        case RuleValue::SX_FormalFeminineSingular:
        case RuleValue::SX_FormalFemininePlural:
            return true;
        default:
            return false;
    }
}

bool IsDirectObjectClitic(const CStrDyn& text) {
    return text.EqualsText("o") || text.EqualsText("a") || text.EqualsText("os") ||
           text.EqualsText("as");
}

// An infinitive takes o, a, os or as after it: the infinitive loses its r
// and stresses its last vowel, the pronoun begins with l ("ver", "o":
// "vê-lo"; "comprar", "a": "comprá-la"; "partir": "parti-lo").
CStrDyn EncliticOnInfinitive(const CStrDyn& infinitive, const CStrDyn& clitic) {
    CStrDyn text = infinitive;
    text.DropRight(1);
    const uint32_t last = text.GetLength() - 1;
    switch (text.CharFromEnd(0)) {
        case 'a':
            text.SetCharAt(last, '\xE1');
            break;
        case 'e':
            text.SetCharAt(last, '\xEA');
            break;
        case 'o':
            text.SetCharAt(last, '\xF4');
            break;
        default:
            break;
    }
    text.Append(CStrDyn("-l"));
    text.Append(clitic);
    return text;
}

}  // namespace

CStrDyn CPortugueseInflector::GetModalLemma(int32_t modal) {
    return FindModalLemma(kModalVerbs, modal);
}

uint8_t CPortugueseInflector::GetModalMorphCode(int32_t modal) {
    return FindModalMorphCode(kModalVerbs, modal);
}

void CPortugueseInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                       CLexicon*) {
    CRomanceVerbChain chain;
    if (!BeginVerbChain(node, root, chain)) return;
    const int32_t gender = chain.subjectGender;
    if (gender != RuleValue::GEN_Feminine && gender != RuleValue::GEN_Masculine &&
        gender != RuleValue::GEN_Neuter) {
        MTDebugTrace("bad! gender = %d\n", gender);
    }

    if (chain.truePassive) {
        chain.Insert(NonFinite(chain, 30, true));
        chain.entries[1] = CStrDyn("ser");
        chain.code = kSerCode;
    }
    if (chain.progressive) {
        // A progressive passive reads "estar", the gerund of "ser", the
        // participle.
        chain.Insert(NonFinite(chain, 29, false));
        chain.entries[1] = CStrDyn("estar");
        chain.code = kEstarCode;
    }
    if (chain.perfect) {
        chain.Insert(NonFinite(chain, 30, chain.agreement));
        const bool haver =
            IsFormalAddress(root.GetRootValue(kAddressRootValue).ToInt()) && chain.form != 1;
        chain.entries[1] = haver ? GetModalLemma(RuleValue::Modal_Have) : CStrDyn("ter");
        chain.code = haver ? kHaverCode : kTerCode;
    }
    const int32_t modal = chain.modal;
    if (modal == RuleValue::Modal_GoingTo) {
        // "vai falar": the infinitive follows "ir" directly.
        chain.Push(CStrDyn("ir"));
        chain.code = kIrCode;
    } else if (modal != 0 && modal != RuleValue::Modal_Be && modal != RuleValue::Modal_Have) {
        chain.Push(GetModalLemma(modal));
        chain.code = GetModalMorphCode(modal);
        if (modal == RuleValue::Modal_Should && chain.perfect) chain.form = 6;
        if (modal == RuleValue::Modal_Must && !chain.perfect && !chain.passive &&
            !chain.truePassive) {
            chain.entries[1] = CStrDyn("ter");
            chain.code = kTerCode;
            chain.Insert(CStrDyn("que"));
        }
    }
    ConjugateLead(chain);

    CStrDyn indirect = GetPronounForm(chain.indirectObject);
    const CStrDyn direct = GetPronounForm(chain.directObject);
    if (indirect.GetLength() != 0 && (indirect.EqualsText("lhe") || indirect.EqualsText("lhes")) &&
        IsDirectObjectClitic(direct)) {
        indirect = CStrDyn("se");
    }
    const bool infinitiveLast = chain.count > 1 && !chain.perfect && !chain.progressive &&
                                !chain.passive && !chain.truePassive &&
                                chain.Last().GetLength() > 2 && chain.Last().CharFromEnd(0) == 'r';
    if (infinitiveLast && indirect.GetLength() == 0 && IsDirectObjectClitic(direct)) {
        // "pode vê-lo": o, a, os and as follow the infinitive that ends the group.
        chain.Last() = EncliticOnInfinitive(chain.Last(), direct);
    } else if (direct.GetLength() > 0 || indirect.GetLength() > 0) {
        // The clitics go before the last word, but never before a
        // participle: in the perfect before the verb that leads the group.
        CStrDyn& host = chain.perfect ? chain.entries[1] : chain.Last();
        CStrDyn clitics;
        for (const CStrDyn* clitic : std::initializer_list<const CStrDyn*>{&indirect, &direct}) {
            if (clitic->GetLength() == 0) continue;
            clitics.Append(*clitic);
            clitics.AppendChar(' ');
        }
        clitics.Append(host);
        host = clitics;
    }
    if (chain.passive) chain.Push(CStrDyn("se"));
    if (chain.negative) chain.Push(CStrDyn("n\xE3o"));
    FinishVerbChain(node, chain);
}

int32_t CPortugueseInflector::FormCode(int32_t tense) const {
    switch (tense) {
        case RuleValue::TNS_Pluperfect:
            return 10;
        case RuleValue::TNS_FutureSubj:
            return 11;
        case RuleValue::TNS_PersInfinitive:
            return 12;
        default:
            return CRomanceInflector::FormCode(tense);
    }
}

bool CPortugueseInflector::ExtraFormCell(int32_t form, int32_t person, int32_t, int32_t,
                                         uint8_t& row, uint8_t& column) const {
    if (form < 10 || form > 12) return false;
    row = static_cast<uint8_t>(form);
    column = static_cast<uint8_t>(person);
    return true;
}

uint8_t CPortugueseInflector::ParticipleRow(const CStrDyn& lemma, const CWordInfoVirtual& info,
                                            uint8_t column) const {
    bool found = false;
    CStrDyn second;
    const CStrDyn form = GenerateInRow(lemma, info, kSecondParticipleRow, column, found, second);
    return found && form.GetLength() > 0 ? kSecondParticipleRow : 0;
}

}  // namespace MTBase
