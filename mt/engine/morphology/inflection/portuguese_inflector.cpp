#include "mt/engine/morphology/inflection/portuguese_inflector.h"

#include <span>
#include <string>
#include <string_view>

#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/lexicon/word_text.h"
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

bool IsDirectObjectClitic(std::string_view text) {
    return text == "o" || text == "a" || text == "os" || text == "as";
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The clitics of a verb as one word, the indirect object first; before o,
// a, os or as the indirect one merges with it ("me", "o": "mo"; "lhe" or
// "lhes": "lho"; "nos", "a": "no-la").
std::string CliticCluster(std::string_view indirect, std::string_view direct) {
    if (indirect.empty()) return std::string(direct);
    if (direct.empty()) return std::string(indirect);
    if (!IsDirectObjectClitic(direct)) return std::string(indirect) + "-" + std::string(direct);
    if (indirect == "nos" || indirect == "vos") {
        return std::string(indirect.substr(0, 2)) + "-l" + std::string(direct);
    }
    if (indirect == "me" || indirect == "te" || indirect == "lhe") {
        return std::string(indirect.substr(0, indirect.size() - 1)) + std::string(direct);
    }
    if (indirect == "lhes") return "lh" + std::string(direct);
    return std::string(indirect) + "-" + std::string(direct);
}

// `word` with `clitics` joined after it by a hyphen. A cluster that begins
// with o or a takes l after a final r, s or z, which goes (after r or z the
// last vowel keeps its stress: "ver" "vê-lo", "fez" "fê-lo", "compras"
// "compra-lo"), and n after a nasal ending ("compram-no", "põe-na");
// nos and vos take the s of -mos away ("vemo-nos").
std::string JoinEnclitic(std::string word, std::string_view clitics) {
    const char first = clitics.empty() ? '\0' : clitics.front();
    const char last = word.empty() ? '\0' : word.back();
    std::string joint = "-";
    if (first == 'o' || first == 'a') {
        if (last == 'r' || last == 's' || last == 'z') {
            word.pop_back();
            if (last != 's' && !word.empty()) {
                char& vowel = word.back();
                if (vowel == 'a') vowel = '\xE1';
                if (vowel == 'e') vowel = '\xEA';
                if (vowel == 'o') vowel = '\xF4';
            }
            joint = "-l";
        } else if (last == 'm' || EndsWith(word, "\xE3o") || EndsWith(word, "\xF5" "e")) {
            joint = "-n";
        }
    } else if ((clitics.starts_with("nos") || clitics.starts_with("vos")) && EndsWith(word, "mos")) {
        word.pop_back();
    }
    return word + joint + std::string(clitics);
}

// The future and the conditional take the clitics between the infinitive
// and their ending ("lerá", "o": "lê-lo-á"; "compraria", "me":
// "comprar-me-ia"); a form that does not show its infinitive that way
// takes them after it.
std::string JoinMesoclitic(const std::string& form, std::string_view clitics, bool conditional) {
    static constexpr std::string_view kFuture[] = {"emos", "eis", "\xE1s", "\xE3o", "ei", "\xE1"};
    static constexpr std::string_view kConditional[] = {"\xED" "amos", "\xED" "eis", "ias", "iam",
                                                        "ia"};
    const std::span<const std::string_view> endings =
        conditional ? std::span<const std::string_view>(kConditional)
                    : std::span<const std::string_view>(kFuture);
    for (const std::string_view ending : endings) {
        if (!EndsWith(form, ending) || form.size() <= ending.size() + 1) continue;
        const std::string stem = form.substr(0, form.size() - ending.size());
        if (stem.back() != 'r') break;
        return JoinEnclitic(stem, clitics) + "-" + std::string(ending);
    }
    return JoinEnclitic(form, clitics);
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

    const CStrDyn indirect = GetPronounForm(chain.indirectObject);
    const CStrDyn direct = GetPronounForm(chain.directObject);
    const std::string clitics = CliticCluster(TextView(indirect), TextView(direct));
    const bool infinitiveLast = chain.count > 1 && !chain.perfect && !chain.progressive &&
                                !chain.passive && !chain.truePassive &&
                                chain.Last().GetLength() > 2 && chain.Last().CharFromEnd(0) == 'r';
    if (!clitics.empty() && infinitiveLast) {
        // "pode vê-lo", "pode ver-me": after the infinitive that ends the group.
        chain.Last() = TextOf(JoinEnclitic(std::string(TextView(chain.Last())), clitics));
    } else if (!clitics.empty() &&
               (chain.negative ||
                OwnAttrValue(chain.subject, RuleAttr::Negative).ToInt() == RuleValue::True)) {
        // "não o vejo", "nenhum cão o vê": negation, also a negative
        // subject's, draws them before the finite verb.
        CStrDyn proclitic = TextOf(clitics);
        proclitic.AppendChar(' ');
        proclitic.Append(chain.entries[1]);
        chain.entries[1] = proclitic;
    } else if (!clitics.empty()) {
        // "lê-o", "tem-no lido", "lê-lo-á": after the finite verb, inside
        // the future and the conditional.
        const bool mesoclisis = (chain.form == 5 || chain.form == 6) && chain.mood <= 1;
        const std::string lead(TextView(chain.entries[1]));
        chain.entries[1] = TextOf(mesoclisis ? JoinMesoclitic(lead, clitics, chain.form == 6)
                                             : JoinEnclitic(lead, clitics));
    }
    if (chain.passive) chain.Push(CStrDyn("se"));
    if (chain.negative) chain.Push(CStrDyn("n\xE3o"));
    FinishVerbChain(chain);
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
