#include "mt/engine/morphology/inflection/french_inflector.h"

#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase {
namespace {

constexpr int32_t kAdjectiveParticipleForm = 13;
constexpr int32_t kImperativeMood = 3;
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

bool IsTrue(const CNodeWord& word, int32_t attr) {
    return word.Value(attr).ToInt() == RuleValue::True;
}

// A pronoun node's TargetWord when it holds alternatives ("/"), else empty.
CStrDyn Alternatives(const CVarDyn& target) {
    if (target.type != kVarDynStr) return CStrDyn();
    CStrDyn text = target.ToStrDyn();
    return text.ContainsChar('/') ? text : CStrDyn();
}

bool StartsWithChar(const CStrDyn& text, char c) {
    return text.GetLength() > 0 && text.GetText()[0] == c;
}

// `out` becomes the texts joined by blanks, empty ones left out; it may be
// one of them. Its own body is written over when it holds it alone.
void JoinWordsInto(CStrDyn& out, std::initializer_list<const CStrDyn*> words) {
    thread_local std::string joined;
    joined.clear();
    for (const CStrDyn* word : words) {
        if (word->GetLength() == 0) continue;
        if (!joined.empty()) joined.push_back(' ');
        joined.append(word->GetText(), word->GetLength());
    }
    out.AssignChars(joined.data(), static_cast<uint32_t>(joined.size()));
}

// An elision pattern: the word before the blank and the letter after it.
struct ElisionPattern {
    std::string_view word;
    uint8_t after;
};

// At most 64 patterns (the table holds 37), so that a set of them is one
// 64-bit mask, bit p standing for list[p].
struct ElisionPatterns {
    std::vector<ElisionPattern> list;  // in the order they apply
    std::array<bool, 256> before{};    // the words' last letters
    std::array<uint64_t, 256> after{};  // the patterns with that letter after the blank
};

const ElisionPatterns& Elisions() {
    static const ElisionPatterns patterns = [] {
        ElisionPatterns out;
        const std::span<const CStrDyn> pairs = FrenchElisionPairs();
        for (size_t p = 1; p < pairs.size(); ++p) {
            const std::string_view pattern(pairs[p].GetText(), pairs[p].GetLength());
            const size_t blank = pattern.find(' ');
            // Every pattern is one word, a blank and one letter.
            if (blank == 0 || blank == std::string_view::npos || blank + 2 != pattern.size() ||
                out.list.size() == 64) {
                continue;
            }
            const auto after = static_cast<uint8_t>(pattern[blank + 1]);
            out.after[after] |= uint64_t{1} << out.list.size();
            out.list.push_back({pattern.substr(0, blank), after});
            out.before[static_cast<uint8_t>(pattern[blank - 1])] = true;
        }
        return out;
    }();
    return patterns;
}

// The letter at `i` as the patterns are compared with it: in a text of 3
// or more characters a letter after a blank is lower-case and without its
// accent.
uint8_t FoldedAt(std::string_view text, size_t i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (text.size() < 3 || i == 0 || text[i - 1] != ' ') return c;
    return DynCharTables::LowerCaseTable[DynCharTables::BaseLetterTable[c]];
}

// Whether `word` and a blank and `after` stand at `at` of the text, folded.
bool FitsAt(std::string_view text, size_t at, const ElisionPattern& pattern) {
    const size_t k = pattern.word.size();
    if (FoldedAt(text, at + k + 1) != pattern.after) return false;
    for (size_t j = 0; j < k; ++j) {
        if (FoldedAt(text, at + j) != static_cast<uint8_t>(pattern.word[j])) return false;
    }
    return true;
}

// The blanks at which some pattern may stand: between a letter a word of
// the patterns ends with and a folded letter one of them has after it; and
// the patterns with one of those letters after their blank.
struct ElisionBlanks {
    std::vector<uint32_t> at;
    uint64_t patterns = 0;
};

size_t FindElisionBlanks(std::string_view text, const ElisionPatterns& patterns,
                         ElisionBlanks& blanks) {
    blanks.at.clear();
    blanks.patterns = 0;
    for (size_t b = text.find(' '); b != std::string_view::npos; b = text.find(' ', b + 1)) {
        if (b == 0 || b + 1 >= text.size()) continue;
        const uint8_t after = FoldedAt(text, b + 1);
        if (patterns.before[FoldedAt(text, b - 1)] && patterns.after[after] != 0) {
            blanks.at.push_back(static_cast<uint32_t>(b));
            blanks.patterns |= patterns.after[after];
        }
    }
    return blanks.at.size();
}

}  // namespace

CStrDyn CFrenchInflector::GetModalLemma(int32_t modal) {
    return FindModalLemma(kModalVerbs, modal);
}

uint8_t CFrenchInflector::GetModalMorphCode(int32_t modal) {
    return FindModalMorphCode(kModalVerbs, modal);
}

bool CFrenchInflector::StripReflexiveMarker(CStrDyn* headword) {
    if (headword == nullptr || !headword->StartsWith(CStrDyn("se "))) return false;
    headword->Delete(0, 3);
    return true;
}

CStrDyn CFrenchInflector::GetPronounForm(const ::CTreeNode& node) {
    if (node.IsEmpty()) return CStrDyn();
    const CStrDyn alternatives =
        Alternatives(CRomanceInflector::OwnAttrValue(node, RuleAttr::TargetWord));
    if (alternatives.GetLength() > 0) return alternatives;
    return CRomanceInflector::GetPronounForm(FrenchPronounTable(), node);
}

CStrDyn CFrenchInflector::GetPronounForm(const CStrDyn& alternatives,
                                         const CPronounReading& pronoun) {
    if (alternatives.GetLength() > 0) return alternatives;
    return CRomanceInflector::GetPronounForm(FrenchPronounTable(), pronoun);
}

void CFrenchInflector::ApplyElision(CStrDyn& text) {
    const auto view = [&text] { return std::string_view(text.GetText(), text.GetLength()); };
    if (view().find(' ') == std::string_view::npos) return;  // every pattern holds a blank
    const ElisionPatterns& patterns = Elisions();
    // A pattern occurs only where its blank meets one of the text's, so its
    // first occurrence is at the first such blank that the pattern fits.
    thread_local ElisionBlanks blanks;
    if (FindElisionBlanks(view(), patterns, blanks) == 0) return;
    // The patterns in order, of those whose letter after the blank follows
    // one of the text's blanks.
    uint64_t left = blanks.patterns;
    while (left != 0) {
        const int p = std::countr_zero(left);
        left &= left - 1;
        const ElisionPattern& pattern = patterns.list[static_cast<size_t>(p)];
        const std::string_view folded = view();
        const size_t k = pattern.word.size();
        size_t at = std::string_view::npos;
        for (const uint32_t b : blanks.at) {
            if (b >= k && FitsAt(folded, b - k, pattern)) {
                at = b - k;
                break;
            }
        }
        if (at == std::string_view::npos || (at > 0 && folded[at - 1] != ' ')) continue;
        // The word's last letter and the blank become an apostrophe, which
        // also takes the place of a mute h's mark after it.
        const size_t blank = at + k;
        const size_t rest = blank + (folded[blank + 1] == kMuteHMark ? 2 : 1);
        text.SetCharAt(static_cast<uint32_t>(blank - 1), '\'');
        text.Delete(static_cast<uint32_t>(blank), static_cast<uint32_t>(rest - blank));
        if (FindElisionBlanks(view(), patterns, blanks) == 0) return;
        // The patterns after this one, over the changed text.
        left = blanks.patterns & ~((uint64_t{2} << p) - 1);
    }
}

void CFrenchInflector::MarkMuteH(CStrDyn& text, const CNodeWord& word) const {
    if (!StartsWithChar(text, 'h')) return;
    for (const CAttrQuery& aspirated : aspiratedH_) {
        if (word.Carries(aspirated)) return;
    }
    text.InsertChar(0, kMuteHMark);
}

bool CFrenchInflector::ExtraFormCell(int32_t form, int32_t person, int32_t, int32_t, uint8_t& row,
                                     uint8_t& column) const {
    if (form != kAdjectiveParticipleForm) return false;
    row = 10;
    column = static_cast<uint8_t>(person);
    return true;
}

bool CFrenchInflector::IsReflexiveVerb(const CRomanceVerbChain& chain) const {
    return (chain.word.Carries(reflexiveVerb_) && chain.sourceLanguage != kGermanLanguage) ||
           chain.verbReflexive == RuleValue::True;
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
    CPronounReading directValues = ReadPronoun(direct, true);
    const CStrDyn directAlternatives = Alternatives(directValues.targetWord);
    if (directAlternatives.GetLength() > 0) directValues = CPronounReading();
    if (directValues.present) chain.AgreeWith(directValues);

    // The second auxiliary matters in the perfect only.
    bool etre = false;
    if (chain.perfect) {
        const int32_t verbReflexive = chain.verbReflexive;
        const CNodeWord& word = chain.word;
        etre = (word.Carries(secondAux_) || IsTrue(word, RuleAttr::ForceSecAux) ||
                word.Carries(reflexiveVerb_) || verbReflexive == RuleValue::True ||
                (verbReflexive == 1 && chain.sourceLanguage == kGermanLanguage)) &&
               !IsTrue(word, RuleAttr::NoSecAux);
    }
    AddAuxiliaries(chain, kModalVerbs, etre);
    ConjugateLead(chain);
    MarkMuteH(chain.entries[1], chain.word);

    CPronounReading indirectValues = ReadPronoun(chain.indirectObject, true);
    const CStrDyn indirectAlternatives = Alternatives(indirectValues.targetWord);
    if (indirectAlternatives.GetLength() > 0) indirectValues = CPronounReading();
    CStrDyn io = GetPronounForm(indirectAlternatives, indirectValues);
    CStrDyn dob = GetPronounForm(directAlternatives, directValues);
    const CVarDyn special = chain.word.Value(RuleAttr::SpecialPronoun);
    const CStrDyn sp = special.type == kVarDynStr ? special.ToStrDyn() : CStrDyn();

    if (chain.mood == kImperativeMood) {
        // After the verb the first and second person take their stressed
        // form ("donne-moi", "regarde-moi").
        const auto stressed = [](::CTreeNode& object, CPronounReading& values,
                                 const CStrDyn& alternatives, CStrDyn& form) {
            const int32_t person =
                values.present ? values.person : NodeInt(object, RuleAttr::Person);
            if (person != RuleValue::FirstPerson && person != RuleValue::SecondPerson) return;
            SetOwnAttrValue(object, RuleAttr::Case,
                            CVarDyn::ConstructInt(RuleValue::CASE_ObjOfPrep));
            values.grammaticalCase = RuleValue::CASE_ObjOfPrep;
            form = GetPronounForm(alternatives, values);
        };
        stressed(chain.indirectObject, indirectValues, indirectAlternatives, io);
        stressed(chain.directObject, directValues, directAlternatives, dob);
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
        if (io.GetLength() + dob.GetLength() + sp.GetLength() > 0) {
            if (StartsWithChar(io, 'l') && StartsWithChar(dob, 'l')) {
                JoinWordsInto(entry, {&dob, &io, &sp, &entry});
            } else {
                JoinWordsInto(entry, {&io, &dob, &sp, &entry});
            }
        }
        if (chain.negative) {
            const CStrDyn ne("ne");
            const CStrDyn negation = ValueText(chain.word.Value(RuleAttr::NegationForm));
            JoinWordsInto(chain.entries[1], {&ne, &chain.entries[1], &negation});
        }
    }
    FinishVerbChain(chain);
}

const char* CFrenchInflector::OrdinalSuffix(const CStrDyn& number, bool feminine) const {
    // Only 1 itself is "premier": 21 is "vingt et unième".
    if (number.EqualsText("1")) return feminine ? "\xE8re" : "er";
    return "e";
}

void CFrenchInflector::InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root,
                                      CLexicon* target, CLexicon* source) {
    if (node.IsEmpty() || node.GetNodeType() != RuleNodeType::WordNode) return;
    if (node.GetDebugText(0).StartsWith(CStrDyn("Number"))) {
        NumberNode(node, root);
        return;
    }
    if (StoreStandAloneClitic(node)) return;
    CWordInfo info;
    node.GetWordInfo(kTargetWordAddress, info);
    CStrDyn trailing = TakeAttrText(node, RuleAttr::TrailingWords);
    const CStrDyn preceding = TakeAttrText(node, RuleAttr::PrecedingWords);
    const int32_t agreeWith = info.GetAttrValues().GetValue(RuleAttr::AgreeWith).ToInt();
    const ::CTreeNode agreement = RootItemOr(root, agreeWith, node);
    const CStrDyn headword = info.IsNull() ? CStrDyn() : info.GetHeadword();
    const CStrDyn word = info.IsNull() ? CStrDyn() : info.GetWord();

    CStrDyn text = preceding;
    text.AppendChar(' ');
    if (NodeInt(node, RuleAttr::Modal2) != 0) {
        if (preceding.GetLength() > 0) text = CStrDyn();
        text.Append(word);
    } else {
        text.Append(headword);
        if (preceding.ContainsChar('*') || trailing.ContainsChar('*')) text.AppendChar('*');
    }
    // A word text that holds the trailing words already does not repeat them.
    if (headword.Compare(word, kStrDynExact) != kStrDynEqual && trailing.GetLength() > 0 &&
        text.Contains(trailing)) {
        trailing = CStrDyn();
    }
    text.AppendChar(' ');
    text.Append(trailing);
    text.TrimChar(' ');
    SetOwnAttrValue(node, RuleAttr::TargetWord, CVarDyn::ConstructStr(text));

    CStrDyn result;
    if (text.ContainsChar(' ') || text.ContainsChar('-')) {
        // Each part keeps the separator that followed it: a blank, or a
        // hyphen that comes before the rest's first blank.
        CStrDyn rest = text;
        char separator = 0;
        while (rest.GetLength() > 0) {
            uint32_t blank = 0;
            uint32_t hyphen = 0;
            const bool hasBlank = rest.FindChar(' ', blank) && blank < rest.GetLength();
            const bool hasHyphen = rest.FindChar('-', hyphen) && hyphen < rest.GetLength();
            uint32_t end = rest.GetLength();
            if (hasHyphen && (!hasBlank || hyphen < blank)) {
                end = hyphen;
            } else if (hasBlank) {
                end = blank;
            } else if (!rest.FindChar('?', end)) {
                // A rest without blanks or hyphens is one part up to a "?".
                end = rest.GetLength();
            }
            CStrDyn part = rest.Mid(0, end);
            if (separator != 0) result.AppendChar(separator);
            separator = end < rest.GetLength() ? rest.GetText()[end] : 0;
            rest = rest.Mid(end + 1, rest.GetLength());
            if (part.GetLength() > 0 && part.GetText()[part.GetLength() - 1] == '*') {
                part.DropRight(1);
                part = MarkedWordForm(part, info, agreement, root, target, source);
            }
            result.Append(part);
        }
    } else {
        text.TrimTrailingChar('*');
        result = MakeNominalForm(text, info, agreement);
        if (result.GetLength() == 0) {
            SetOwnAttrValue(node, RuleAttr::UnknownWord, CVarDyn::ConstructInt(RuleValue::True));
            result = text;
        }
    }
    CStrDyn output = node.GetWordTextRef();
    output.Append(result);
    output.TrimChar(' ');
    MarkMuteH(output, CNodeWord(node));
    SetOwnAttrValue(node, RuleAttr::TargetWord, CVarDyn::ConstructStr(output));
    SetOwnAttrValue(node, RuleAttr::MorphologyDone, CVarDyn::ConstructInt(RuleValue::True));
}

}  // namespace MTBase
