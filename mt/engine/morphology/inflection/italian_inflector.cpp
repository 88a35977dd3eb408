/*
 * Builds Italian verb groups as a chain of words and attaches or places the clitic pronouns around
 * them. InflectVerb drives the work: the base class begins the chain, auxiliaries are added, the
 * lead word is conjugated, then clitics, "si" and "non" are added and the chain is finished. That
 * order matters, since clitics change the spelling of finished forms. Pronoun forms come from a
 * table lookup by person, gender, register and case, and an empty text means that there is no
 * clitic to place.
 */
#include "mt/engine/morphology/inflection/italian_inflector.h"

#include <string>
#include <string_view>

#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"

namespace MTBase {
namespace {

constexpr uint8_t kStareCode = 163;
constexpr uint8_t kEssereCode = 70;
constexpr int32_t kInfinitiveForm = 7;
constexpr int32_t kAdjectiveParticipleForm = 13;
constexpr int32_t kGerundForm = 29;
constexpr int32_t kImperativeMood = 3;
// The negated second person singular, which is the infinitive ("non dare").
constexpr int32_t kNegatedImperativeMood = 4;

// Several modal values share a verb, for instance three for "dovere". Lemma and code are looked up
// separately from the same rows, so the two must be changed together.
constexpr CModalVerb kModalVerbs[] = {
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

// The view points into the text's own buffer, so it must not outlive the text or a change to it.
std::string_view View(const CStrDyn& text) {
    return std::string_view(text.GetText(), text.GetLength());
}

// The comparison is exact and case-sensitive, which keeps polite "La" and "Le" apart from "la" and
// "le".
bool IsOneOf(const CStrDyn& text, std::initializer_list<std::string_view> words) {
    const std::string_view view = View(text);
    for (const std::string_view word : words) {
        if (view == word) return true;
    }
    return false;
}

bool EndsWithText(const CStrDyn& text, std::string_view end) {
    const std::string_view view = View(text);
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // ending.
    return view.size() >= end.size() && view.substr(view.size() - end.size()) == end;
}

bool EndsWithChar(const CStrDyn& text, char c) {
    const uint32_t n = text.GetLength();
    return n > 0 && text.GetText()[n - 1] == c;
}

}  // namespace

CStrDyn CItalianInflector::GetModalLemma(int32_t modal) {
    return FindModalLemma(kModalVerbs, modal);
}

uint8_t CItalianInflector::GetModalMorphCode(int32_t modal) {
    return FindModalMorphCode(kModalVerbs, modal);
}

bool CItalianInflector::StripReflexiveMarker(CStrDyn* headword) {
    // The minimum of 4 refuses a bare "rsi", which would leave no stem.
    if (headword == nullptr || headword->GetLength() < 4 || !headword->EndsWith(CStrDyn("rsi"))) {
        return false;
    }
    headword->DropRight(2);
    headword->AppendChar('e');
    return true;
}

bool CItalianInflector::ExtraFormCell(int32_t form, int32_t, int32_t gender, int32_t number,
                                      uint8_t& row, uint8_t& column) const {
    if (form != kAdjectiveParticipleForm) return false;
    row = 10;
    // A gender other than 2 counts as masculine and a number other than 2 as singular, so feminine
    // plural gives 2 + 2 = 4.
    column = static_cast<uint8_t>((gender == 2 ? 2 : 1) + (number == 2 ? 2 : 0));
    return true;
}

bool CItalianInflector::IsReflexiveVerb(const CRomanceVerbChain& chain) const {
    return chain.word.Carries(reflexiveVerb_) || chain.word.Carries(intransitivePronominal_) ||
           chain.verbReflexive == RuleValue::True;
}

CStrDyn CItalianInflector::GetPronounForm(const ::CTreeNode& node) {
    return GetPronounForm(ReadPronoun(node));
}

CStrDyn CItalianInflector::GetPronounForm(const CPronounReading& pronoun) {
    // The register is read only when the first row of the person and
    // gender belongs to one register.
    const CInflPatternEntry* row = PronounEntry(ItalianPronounTable(), pronoun, 0);
    if (row != nullptr && row->registerKind != kPronounEitherRegister) {
        const uint8_t registerKind = pronoun.addressFamiliar == RuleValue::True
                                         ? kPronounFamiliar
                                         : kPronounPolite;
        row = PronounEntry(ItalianPronounTable(), pronoun, registerKind);
    }
    // Either lookup can end without a row; the empty result then reads as "no clitic" to callers
    // that test the length.
    if (row == nullptr) return CStrDyn();
    switch (pronoun.grammaticalCase) {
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

// Example: "fare" with "mi" and "lo" as an infinitive gives "me" + "lo", drops the final "e" and
// yields "farmelo". The imperative "fa'" with the same pronouns loses its apostrophe, doubles the
// "m" and yields "fammelo".
CStrDyn CItalianInflector::CombineClitics(const CStrDyn& verb, const CStrDyn& indirect,
                                          const CStrDyn& direct, bool infinitive) {
    std::string clitics;
    if (IsOneOf(direct, {"lo", "la", "li", "le", "ne", "La", "ci"})) {
        if (IsOneOf(indirect, {"mi", "ti", "ci", "vi"})) {
            clitics = {indirect.GetText()[0], 'e'};
        } else if (IsOneOf(indirect, {"gli", "le"})) {
            clitics = "glie";
        } else if (IsOneOf(indirect, {"Le"})) {
            clitics = "Glie";
        } else {
            clitics = View(indirect);
        }
    } else {
        // Without a listed direct clitic the indirect keeps its form ("farmi"). A pair InflectVerb
        // has already joined, such as "glielo", also arrives here with an empty direct and passes
        // unchanged.
        clitics = View(indirect);
    }
    clitics.append(View(direct));
    // This must precede the trimming below: a verb without clitics keeps its final "e" or
    // apostrophe.
    if (clitics.empty()) return verb;

    std::string result(View(verb));
    if ((infinitive && EndsWithText(verb, "re")) || EndsWithChar(verb, '\'')) result.pop_back();
    // The comparison works on the form without its apostrophe, so "di'" with "lo" gives "dillo".
    // Clitics in "gl" are not doubled: "da'" with "glielo" gives "daglielo".
    if (!clitics.starts_with("gl") &&
        (result == "da" || result == "va" || result == "di" || result == "sta" || result == "fa")) {
        result.push_back(clitics[0]);
    }
    result.append(clitics);
    return CStrDyn(result.data(), static_cast<uint32_t>(result.size()));
}

void CItalianInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                    CLexicon*) {
    CRomanceVerbChain chain;
    chain.capacity = kItalianVerbChainCapacity;
    if (!BeginVerbChain(node, root, chain)) return;
    const CPronounReading direct = ReadPronoun(chain.directObject);
    if (direct.present) chain.AgreeWith(direct);

    if (chain.progressive) {
        // The gerund is made while the chain still describes the main verb. Then "stare" takes
        // over the lead slot together with its code, which must match for the later conjugation.
        chain.Insert(NonFinite(chain, kGerundForm, false, true));
        chain.entries[1] = CStrDyn("stare");
        chain.code = kStareCode;
    }
    // The second auxiliary matters in the perfect only.
    const bool essere =
        chain.perfect &&
        (chain.word.Carries(secondAux_) ||
         chain.word.Value(RuleAttr::ForceSecAux).ToInt() == RuleValue::True || chain.reflexive ||
         chain.truePassive) &&
        chain.word.Value(RuleAttr::NoSecAux).ToInt() != RuleValue::True;
    AddAuxiliaries(chain, kModalVerbs, essere);
    ConjugateLead(chain);

    CStrDyn io = GetPronounForm(chain.indirectObject);
    CStrDyn dob = GetPronounForm(direct);
    // The joined pair moves into the indirect ("gli" + "e" + "lo") and the direct is emptied, so
    // the branches below handle it as one clitic and do not place "lo" twice.
    if (IsOneOf(io, {"gli"}) && IsOneOf(dob, {"lo", "la", "La", "Le", "le", "li"})) {
        io.AppendChar('e');
        io.Append(dob);
        dob = CStrDyn();
    }
    const bool modalVerb = chain.modal != 0 && chain.modal != RuleValue::Modal_Be &&
                           chain.modal != RuleValue::Modal_Have;
    const bool negatedInfinitive = chain.mood == kNegatedImperativeMood && chain.person == 2;
    // Clitics are attached to the last word in these cases. Persons 3 and 6 of the imperative are
    // left out and take theirs in front, as do compound gerunds; compound infinitives are handled
    // further down.
    const bool enclitic =
        (chain.mood == kImperativeMood && chain.person != 3 && chain.person != 6) || modalVerb ||
        (chain.form == kInfinitiveForm && !chain.perfect) ||
        (chain.form == kGerundForm && !chain.perfect) || chain.progressive || negatedInfinitive;
    // "lo do loro", "da' loro": the indirect "loro" follows the verb and
    // is never attached.
    const bool loro = IsOneOf(io, {"loro", "Loro"});
    if (enclitic) {
        // The person's reflexive clitic takes the place of the headword's
        // "si" ("alzarmi").
        if (chain.reflexive) StripReflexiveMarker(&chain.Last());
        chain.Last() =
            CombineClitics(chain.Last(), loro ? CStrDyn() : io, dob,
                           chain.form == kInfinitiveForm || chain.modal != 0 || negatedInfinitive);
    } else if (loro) {
        if (dob.GetLength() > 0) chain.Push(dob);
    } else if (io.GetLength() > 0 || dob.GetLength() > 0) {
        // "mi" before "lo" becomes "me lo". A joined "glieli" also ends in "i" but is left alone,
        // because its direct is already empty.
        if (dob.GetLength() > 0 && EndsWithChar(io, 'i')) io.SetCharAt(io.GetLength() - 1, 'e');
        // Only a perfect infinitive gets here, the simple one being enclitic. The indirect goes
        // onto the auxiliary: "avere" with "mi" gives "avermi".
        if (chain.form == kInfinitiveForm && io.GetLength() > 0) {
            CStrDyn& lead = chain.entries[1];
            if (EndsWithChar(lead, 'e') || EndsWithChar(lead, 'E')) lead.DropRight(1);
            lead.Append(io);
            if (dob.GetLength() > 0) chain.Push(dob);
        } else {
            CStrDyn clitics = io;
            clitics.AppendChar(' ');
            clitics.Append(dob);
            // With just one of the two clitics present, the separating space is left at an end and
            // trimmed off.
            clitics.TrimChar(' ');
            chain.Push(clitics);
        }
    }
    if (loro) {
        chain.Last().AppendChar(' ');
        chain.Last().Append(io);
        chain.Last().TrimChar(' ');
    }
    // "si" goes in before "non", so that "non" stands outside it and any clitics already placed.
    if (chain.passive) chain.Push(CStrDyn("si"));
    if (chain.negative) {
        chain.Push(CStrDyn("non"));
        CStrDyn negation = ValueText(chain.word.Value(RuleAttr::NegationForm));
        negation.TrimChar(' ');
        // Entries count from 1, so the index is raised before the write. A full chain drops the
        // negation word rather than writing past its capacity.
        if (negation.GetLength() > 0 && chain.count < chain.capacity) {
            chain.entries[++chain.count] = negation;
        }
    }
    FinishVerbChain(chain);
}

}  // namespace MTBase
