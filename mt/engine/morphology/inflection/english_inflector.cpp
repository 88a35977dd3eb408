/*
 * Builds English word forms for tree nodes and writes them back as attributes. For a verb, a chain
 * of words grows leftwards from the headword: a new auxiliary takes the front, and the word it
 * displaces becomes a participle, gets "to" before it or stays bare. The front word alone is made
 * finite, near the end, with the morphology code tracked for it, and the chain is then divided
 * between Aux and TargetWord. Nominal words get a column of the morphology table chosen from their
 * attributes, and synthesized ordinals get a suffix chosen by their last two digits.
 */
#include "mt/engine/morphology/inflection/english_inflector.h"

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/lexicon/word_tables.h"

namespace MTBase {
namespace {

struct AuxiliaryWord {
    int32_t modal;
    const char* text;
};

// Searched by value and not by position, since the values jump from 1033 to 1084.
constexpr AuxiliaryWord kAuxiliaryWords[] = {
    {1020, "be"},    {1021, "have"},    {1022, "will"}, {1023, "would"},   {1024, "should"},
    {1025, "might"}, {1026, "may"},     {1027, "can"},  {1028, "could"},   {1029, "do"},
    {1030, "must"},  {1031, "used to"}, {1032, "to"},   {1033, "want to"}, {1084, "going"},
};

struct Contraction {
    const char* full;
    const char* contracted;
};

// Compared with the auxiliary text after its first word has been made finite, so "does not" and
// "did not" need entries beside "do not".
constexpr Contraction kContractions[] = {
    {"do not", "don't"},
    {"will not", "won't"},
    {"does not", "doesn't"},
    {"did not", "didn't"},
};

// The leading blank is removed with the word, so "pride oneself on" becomes "pride on" with a
// single blank, and a headword that is just "oneself" does not match.
const CStrDyn kReflexiveMarker(" oneself");

constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kAdverb = 5;
constexpr uint8_t kPersonalPronoun = 14;
// Morphology codes, each selecting the paradigm of a lead verb. They are a separate number range
// from the parts of speech above: 1 is both kNoun and kWantCode.
constexpr uint8_t kBeCode = 32;
constexpr uint8_t kHaveCode = 43;
constexpr uint8_t kWantCode = 1;
constexpr uint8_t kDoCode = 17;
constexpr uint8_t kGoCode = 44;
// Marks a lead word whose text is already final, such as "can" or "had to"; InflectVerb then skips
// MakeFiniteForm.
constexpr uint8_t kUninflected = 255;

// Compared with the result of TenseFormCode; 29 and 30 also tell MakeParticiple which participle
// to make.
constexpr int32_t kInfinitiveForm = 7;
constexpr int32_t kGerundForm = 29;
constexpr int32_t kParticipleForm = 30;

// Columns of a verb's paradigm in the morphology table. For "go", column 3 gives "went" and column
// 5 "going".
constexpr uint8_t kThirdSingularColumn = 2;
constexpr uint8_t kPastColumn = 3;
constexpr uint8_t kPastParticipleColumn = 4;
constexpr uint8_t kPresentParticipleColumn = 5;

// Entries first to last joined by blanks, trimmed.
CStrDyn Join(const CStrDyn* entries, int32_t first, int32_t last) {
    if (first == last) return CInflectorRep::Trimmed(entries[first]);
    CStrDyn out;
    for (int32_t i = first; i <= last; ++i) {
        if (i > first) out.AppendChar(' ');
        out.Append(entries[i]);
    }
    out.TrimChar(' ');
    return out;
}

}  // namespace

bool CEnglishInflector::StripReflexiveMarker(CStrDyn* headword) {
    uint32_t at = 0;
    if (headword == nullptr || !headword->FindStr(kReflexiveMarker, at) ||
        at >= headword->GetLength()) {
        return false;
    }
    headword->Delete(at, kReflexiveMarker.GetLength());
    return true;
}

// Applies passive, "going to", progressive, "want to", perfect, modal and negation in that order,
// from the innermost word outwards. With passive, going to, perfect and negative on "walk" the
// chain becomes "be walked", "go to be walked", "be going to be walked", "have been going to be
// walked" and "have not been going to be walked". The finite step makes "has" of the lead word,
// and the result is Aux "has not" and TargetWord "been going to be walked". A node without verb
// information is left untouched.
void CEnglishInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon*,
                                    CLexicon*) {
    CWordInfo info;
    if (!GetVerbInfo(node, info)) return;
    const CWordAttrValuesRef values = info.GetAttrValues();
    const auto wordValue = [&values](int32_t attr) { return values.GetValue(attr).ToInt(); };

    const CStrDyn prefix = LeadingWords(node);
    // Without a usable VerbSubject item of the root, the verb node itself stands in as the
    // subject.
    const ::CTreeNode subject = RootItemOr(root, wordValue(RuleAttr::VerbSubject), node);

    // The chain is counted from 1 and entry 0 stays unused, hence one element more than the
    // capacity.
    CStrDyn e[kEnglishVerbChainCapacity + 1];
    int32_t count = 1;
    e[1] = info.GetHeadword();
    // The finite form is made from a private copy carrying the working code.
    CWordInfo working = info;
    // Text and code must change together: the next participle or finite form of e[1] is looked up
    // with the code in working.
    const auto lead = [&](const char* word, uint8_t code) {
        e[1] = CStrDyn(word);
        working.RefMorphCode() = code;
    };
    // The lead word becomes a participle after a new lead auxiliary.
    const auto participleAfter = [&](const char* auxiliary, uint8_t code, int32_t form) {
        // The shift moves entries 2 and up by one place and keeps e[1], which frees e[2] for the
        // old lead word.
        ShiftVerbChain(e, count);
        // Must come before lead(), which overwrites both the word and the code this participle is
        // made from.
        e[2] = MakeParticiple(e[1], working, form);
        lead(auxiliary, code);
    };
    // "to" and the lead word follow a new lead verb.
    const auto infinitiveAfter = [&](const char* verb, uint8_t code) {
        // Two places are opened, one for the old lead word and one for "to": "walk" becomes "go",
        // "to", "walk".
        ShiftVerbChain(e, count);
        e[2] = e[1];
        ShiftVerbChain(e, count);
        e[2] = CStrDyn("to");
        lead(verb, code);
    };

    const int32_t voice = wordValue(RuleAttr::Voice);
    if (voice == RuleValue::PassiveVoice || voice == RuleValue::TruePassiveVoice) {
        participleAfter("be", kBeCode, kParticipleForm);
    }
    int32_t modal = wordValue(RuleAttr::Modal);
    bool progressive = wordValue(RuleAttr::Progressive) == RuleValue::True;
    if (modal == RuleValue::Modal_GoingTo) {
        // "go" takes its own paradigm: after a passive the working code is
        // be's, whose participle is "being".
        infinitiveAfter("go", kGoCode);
        // The modal is used up here. Forcing the progressive makes the next step turn "go" into
        // "going" behind a new "be".
        modal = 0;
        progressive = true;
    }
    if (progressive) {
        participleAfter("be", kBeCode, kGerundForm);
    }
    const bool negative = wordValue(RuleAttr::Negative) == RuleValue::True;
    const bool perfect = wordValue(RuleAttr::Perfect) == RuleValue::True;
    // Differs from modal only for Modal_Wollen. "want to walk" already has three entries, so the
    // count == 1 test for "do" below would miss it, and held brings in Modal_Do for "does not want
    // to walk". The perfect ignores held, because there "have" takes the negation: "has not wanted
    // to walk".
    int32_t held = modal;
    if (modal == RuleValue::Modal_Wollen) {
        infinitiveAfter("want", kWantCode);
        modal = 0;
        held = negative ? RuleValue::Modal_Do : 0;
    }
    if (perfect) {
        participleAfter("have", kHaveCode, kParticipleForm);
    } else {
        modal = held;
    }
    const int32_t form = TenseFormCode(wordValue(RuleAttr::Tense));

    const int32_t mood = MoodCode(wordValue(RuleAttr::Mood), negative);
    // In the test below, count == 1 means that no auxiliary stands before the verb yet. Once there
    // is one, "not" follows it and "do" is not added.
    bool addModal = modal != 0;
    // "be" is negated without "do", but not in the imperative: "don't be".
    if (negative && form != kInfinitiveForm && form != kGerundForm && form != kParticipleForm &&
        modal == 0 && count == 1 && (!e[1].EqualsText("be") || mood == 4)) {
        modal = RuleValue::Modal_Do;
        addModal = true;
    } else if (modal == RuleValue::Modal_Must && form == 4) {
        // "must" has no past form of its own, so "had to" enters as one finished entry. Clearing
        // addModal keeps "must" from being put in front of it.
        ShiftVerbChain(e, count);
        e[2] = e[1];
        lead("had to", kUninflected);
        addModal = false;
    }
    if (addModal) {
        ShiftVerbChain(e, count);
        e[2] = e[1];
        e[1] = GetAuxiliaryWord(modal);
        // "do" still has to become "does" or "did"; the other auxiliaries keep their text from the
        // table.
        working.RefMorphCode() = modal == RuleValue::Modal_Do ? kDoCode : kUninflected;
    }
    if (negative && form != kGerundForm) {
        ShiftVerbChain(e, count);
        // A negated infinitive has "not" in front: "to", "walk" becomes "not", "to", "walk".
        // Replacing e[1] does no harm to the finite step, which is skipped because "to" carries
        // kUninflected.
        if (e[1].EqualsText("to") && modal != 0) {
            e[1] = CStrDyn("not");
            e[2] = CStrDyn("to");
        } else {
            e[2] = CStrDyn("not");
        }
    }
    // Only the present and the forms of "be" depend on the subject.
    const int32_t personNumber = form == 1 || e[1].EqualsText("be") ? PersonNumber(subject) : 3;
    if (working.GetMorphCode() != kUninflected) {
        e[1] = MakeFiniteForm(e[1], working, form, mood, personNumber);
    }
    // Comes after the finite step, which needs the verb itself in e[1]: "walking" becomes "not",
    // "walking".
    if (negative && form == kGerundForm) {
        ShiftVerbChain(e, count);
        e[2] = e[1];
        e[1] = CStrDyn("not");
    }
    // Added after the table lookups, so that they see the bare verb. The words go before the last
    // entry: "really walks".
    if (prefix.GetLength() > 0) {
        CStrDyn last = prefix;
        last.Append(e[count]);
        e[count] = last;
    }

    CStrDyn aux;
    CStrDyn target;
    // A lone form of "be" goes to Aux and leaves TargetWord empty ("am"). Two entries with a
    // negation stay together in TargetWord, so "is not" leaves Aux empty and is not contracted.
    if (count == 1) {
        (node.IsAttr(kTargetWordAddress, beHeadword_) ? aux : target) = Join(e, 1, 1);
    } else if (count == 2) {
        (negative ? target : aux) = negative ? Join(e, 1, 2) : Join(e, 1, 1);
        if (!negative) target = Join(e, 2, 2);
    } else {
        // When negated, Aux takes two entries, so that ContractNegation receives "does not" as a
        // whole text.
        const int32_t auxLast = negative ? 2 : 1;
        aux = Join(e, 1, auxLast);
        target = Join(e, auxLast + 1, count);
    }
    node.SetAttrValue(kTargetWordAddress, RuleAttr::TargetWord, CVarDyn::ConstructStr(target));
    node.SetAttrValue(kTargetWordAddress, RuleAttr::Aux,
                      CVarDyn::ConstructStr(ContractNegation(aux)));
    node.SetAttrValue(kTargetWordAddress, RuleAttr::MorphologyDone,
                      CVarDyn::ConstructInt(RuleValue::True));
}

void CEnglishInflector::InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root,
                                       CLexicon* target, CLexicon* source) {
    if (node.GetNodeType() != RuleNodeType::WordNode) return;
    const CVarDyn done = CVarDyn::ConstructInt(RuleValue::True);

    // A number keeps its text unless it is a synthesized ordinal.
    if (node.GetDebugText(0).StartsWith(CStrDyn("Number"))) {
        // A number that is not to become an ordinal gets no attribute at all, not even
        // MorphologyDone.
        if (node.GetAttrValue(kTargetWordAddress, RuleAttr::SynthOrdinal).ToInt() != 1) return;
        CStrDyn ordinal = node.GetAttrValue(kTargetWordAddress, RuleAttr::Word).ToStrDyn();
        ordinal.Append(CStrDyn(OrdinalSuffix(ordinal)));
        node.SetAttrValue(kTargetWordAddress, RuleAttr::TargetWord, CVarDyn::ConstructStr(ordinal));
        node.SetAttrValue(kTargetWordAddress, RuleAttr::MorphologyDone, done);
        return;
    }
    // A marked word before the headword is the head of an English group.
    InflectNominalText(node, root, target, source, false, false);
}

// The paradigm and the word's own attributes come from info, while a noun's number comes from
// agreement, so a noun can follow the number of another node.
CStrDyn CEnglishInflector::MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual& info,
                                           const ::CTreeNode& agreement) const {
    if (info.IsNull()) return word;
    const CWordAttrValuesRef values = info.GetAttrValues();
    const auto wordValue = [&values](int32_t attr) { return values.GetValue(attr).ToInt(); };
    uint8_t column = 0;
    switch (info.GetPartOfSpeech()) {
        case kNoun:
            column = agreement.GetAttrValue(kTargetWordAddress, RuleAttr::Number).ToInt() ==
                             RuleValue::NUM_Plural
                         ? 2
                         : 1;
            // Columns 1 and 2 are singular and plural, 3 and 4 their possessives: a singular
            // possessive "house" has 1 + 2 = 3, "house's".
            if (wordValue(RuleAttr::IsPossessive) == RuleValue::True) column += 2;
            break;
        case kAdjective:
        case kAdverb: {
            const int32_t comparison = wordValue(RuleAttr::Comparison);
            column = comparison == RuleValue::SX_Comparative   ? 2
                     : comparison == RuleValue::SX_Superlative ? 3
                                                               : 1;
            break;
        }
        case kPersonalPronoun: {
            const int32_t grammaticalCase = wordValue(RuleAttr::Case);
            // Cases other than these two share column 2: the accusative of "he" gives "him", the
            // reflexive "himself" from column 4.
            column = grammaticalCase == RuleValue::CASE_Nominative  ? 1
                     : grammaticalCase == RuleValue::CASE_Reflexive ? 4
                                                                    : 2;
            break;
        }
        default:
            return word;
    }
    bool found = false;
    CStrDyn second;
    CStrDyn form = GenerateInRowOne(word, info, column, found, second);
    if (found) form.Append(second);
    return form;
}

CStrDyn CEnglishInflector::MakeParticiple(const CStrDyn& word, const CWordInfoVirtual& info,
                                          int32_t code) const {
    if (code == kParticipleForm) return GenerateInRowOne(word, info, kPastParticipleColumn);
    if (code == kGerundForm) return GenerateInRowOne(word, info, kPresentParticipleColumn);
    return word;
}

CStrDyn CEnglishInflector::MakeFiniteForm(const CStrDyn& word, const CWordInfoVirtual& info,
                                          int32_t form, int32_t mood, int32_t personNumber) const {
    // Tested before the word information, so an imperative keeps its word even when there is none.
    if (mood == 3 || mood == 4) return word;
    if (info.IsNull()) return CStrDyn();
    // A verb without a paradigm keeps its headword.
    if (info.GetMorphCode() == 0) return word;
    // Numbers outside 1 to 6 count as 3, which also keeps the index into EnglishBeForms within
    // that range.
    const int32_t p = personNumber >= 1 && personNumber <= 6 ? personNumber : 3;
    const bool be = word.EqualsText("be");
    switch (form) {
        case 1:
            if (be) return EnglishBeForms()[static_cast<size_t>(p)];
            // Apart from "be", the present differs from the headword in the third person singular
            // alone.
            return p == 3 ? GenerateInRowOne(word, info, kThirdSingularColumn) : word;
        case 2:
        case 3:
        case 4:
            if (be) return CStrDyn(p == 1 || p == 3 ? "was" : "were");
            return GenerateInRowOne(word, info, kPastColumn);
        case kGerundForm:
            return GenerateInRowOne(word, info, kPresentParticipleColumn);
        case kParticipleForm:
            return GenerateInRowOne(word, info, kPastParticipleColumn);
        default:
            return word;
    }
}

// InflectVerb puts this query to the node, not to the chain, to decide whether a lone word belongs
// in Aux.
CAttrQuery CEnglishInflector::BeHeadwordQuery() {
    CAttrQuery query;
    query.code = kAttrQueryHeadword;
    query.partOfSpeech = kVerb;
    query.value = CVarDyn::ConstructStr(CStrDyn("be"));
    return query;
}

CStrDyn CEnglishInflector::GetAuxiliaryWord(int32_t modal) {
    for (const AuxiliaryWord& a : kAuxiliaryWords) {
        if (a.modal == modal) return CStrDyn(a.text);
    }
    return CStrDyn();
}

CStrDyn CEnglishInflector::ContractNegation(const CStrDyn& aux) {
    if (aux.GetLength() == 0) return aux;
    for (const Contraction& c : kContractions) {
        if (aux.EqualsText(c.full)) return CStrDyn(c.contracted);
    }
    return aux;
}

const char* CEnglishInflector::OrdinalSuffix(const CStrDyn& number) {
    const uint32_t n = number.GetLength();
    const char* text = number.GetText();
    if (n == 0) return "th";
    // Looks at the tens digit first: "113" has '1' there and takes "th", while "102" has '0' and
    // goes on to "nd".
    if (n >= 2 && text[n - 2] == '1') return "th";
    switch (text[n - 1]) {
        case '1':
            return "st";
        case '2':
            return "nd";
        case '3':
            return "rd";
        default:
            return "th";
    }
}

}  // namespace MTBase
