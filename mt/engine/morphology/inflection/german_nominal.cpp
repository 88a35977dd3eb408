// CGermanInflector's nominal side: declension by case, gender, number,
// strength and comparison, the marked words of multi-word texts and the
// spelling variants.
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/german_inflector.h"
#include "mt/engine/morphology/lexicon/lexicon.h"

namespace MTBase {
namespace {

constexpr int32_t kGerman = 1002;
// Index of the root value that switches spelling variants on.
constexpr int32_t kVariantOption = 9;

constexpr uint8_t kNoun = 1;
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kAdverb = 5;
constexpr uint8_t kArticle = 9;
constexpr uint8_t kPersonalPronoun = 14;
constexpr uint8_t kQuantifier = 20;

// Case codes: the table's columns 1-4, and what the Case values beyond
// them count as.
constexpr int32_t kUndeclined = 7;

const CStrDyn kVariantName("VariantSpelling");
// Compared with the start of a node's debug text to recognise number nodes.
const CStrDyn kNumberPrefix("Number");

// Keeps the table's column order, in which the accusative comes before the dative. The result 0
// means that no case was given, and MakeNominalForm treats it differently by part of speech: nouns
// fall back to the nominative, while pronouns stay unchanged.
int32_t CaseCode(int32_t value) {
    switch (value) {
        case RuleValue::CASE_Nominative:
            return 1;
        case RuleValue::CASE_Accusative:
            return 2;
        case RuleValue::CASE_Dative:
            return 3;
        case RuleValue::CASE_Genitive:
            return 4;
        case RuleValue::CASE_Undeclined:
            return kUndeclined;
        case RuleValue::CASE_FifthForm:
            return 8;
        case RuleValue::CASE_Reflexive:
            return 6;
        case RuleValue::CASE_ObjOfPrep:
            return 5;
        default:
            return 0;
    }
}

bool SameText(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

}  // namespace

// Dictionary texts write a blank as an underscore, so "kennen_lernen" becomes "kennen lernen" when
// blanks is set. A missing variant and an empty one both give an empty text; a caller that must
// tell them apart also has to ask whether the name is contained.
CStrDyn CGermanInflector::VariantSpelling(const CDictAttrList& names, bool blanks) {
    const CVarDyn& value = names.FindValue(kVariantName);
    if (value.type != kVarDynStr && value.type != kVarDynStrMarker) return CStrDyn();
    CStrDyn text = value.text;
    if (blanks) text.ReplaceAll(CStrDyn("_"), CStrDyn(" "), kStrDynExact, 0);
    return text;
}

bool CGermanInflector::SpellingVariantOn(const ::CTreeNode& root) {
    // An unset option reads as something other than Yes, so variants are off by default.
    return root.GetRootValue(kVariantOption).ToInt() == RuleValue::Yes;
}

// Turns the grammatical values into a row and column and has GenerateInRow build the form. Case,
// strength and comparison come from the word, gender and number from the agreement node. Null
// information, an unlisted part of speech, an undeclined noun or a pronoun without case returns
// the word itself.
CStrDyn CGermanInflector::MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual& info,
                                          const ::CTreeNode& agreement) const {
    if (info.IsNull()) return word;
    const CWordAttrValuesRef values = info.GetAttrValues();
    const auto wordValue = [&values](int32_t attr) { return values.GetValue(attr).ToInt(); };
    const int32_t grammaticalCase = CaseCode(wordValue(RuleAttr::Case));
    const int32_t genderValue =
        agreement.GetAttrValue(kTargetWordAddress, RuleAttr::Gender).ToInt();
    // Whatever is neither feminine nor masculine counts as neuter, including a missing gender.
    const int32_t gender = genderValue == RuleValue::GEN_Feminine    ? 2
                           : genderValue == RuleValue::GEN_Masculine ? 1
                                                                     : 3;
    const bool plural = agreement.GetAttrValue(kTargetWordAddress, RuleAttr::Number).ToInt() ==
                        RuleValue::NUM_Plural;
    const int32_t strength = wordValue(RuleAttr::Strength);
    // Mixed declension takes strong endings in the nominative and accusative singular and weak
    // ones elsewhere: "ein kleines Haus", but "einem kleinen Haus".
    const bool strong =
        strength == RuleValue::Strong ||
        (strength == RuleValue::Mixed && !plural && (grammaticalCase == 1 || grammaticalCase == 2));
    const int32_t comparisonValue = wordValue(RuleAttr::Comparison);
    const int32_t comparison = comparisonValue == RuleValue::SX_Comparative   ? 1
                               : comparisonValue == RuleValue::SX_Superlative ? 2
                                                                              : 0;
    // Outside the nouns all genders share one plural row, the fourth.
    const int32_t genderRow = plural ? 4 : gender;
    const int32_t caseColumn = grammaticalCase == 0 ? 1 : grammaticalCase;

    int32_t row = 0;
    int32_t column = 0;
    switch (info.GetPartOfSpeech()) {
        case kNoun:
            if (grammaticalCase == kUndeclined) return word;
            // Nouns have a singular and a plural row for each gender, so neuter plural is 2*3-1+1
            // = 6.
            row = 2 * gender - 1 + (plural ? 1 : 0);
            column = caseColumn;
            break;
        case 2:
        case 8:
        case 10:
        case 12:
        case 13:
            if (grammaticalCase == 0) return word;
            row = genderRow;
            column = grammaticalCase;
            break;
        case kAdjective:
            // Blocks of four rows for weak and strong repeat for each degree. Strong feminine
            // comparative is 2+4+8 = 14, and the highest row is 4+4+16 = 24.
            row = genderRow + (strong ? 4 : 0) + 8 * comparison;
            column = grammaticalCase == kUndeclined ? 5 : caseColumn;
            break;
        case kAdverb:
            row = 1;
            // The adverb's columns are its degrees: 1 for the plain form, 2 comparative, 3
            // superlative.
            column = comparison + 1;
            break;
        case kArticle:
            row = genderRow;
            column = caseColumn;
            break;
        case kPersonalPronoun:
            row = 1;
            column = caseColumn;
            break;
        case kQuantifier:
            row = genderRow + (strong ? 4 : 0);
            column = caseColumn;
            break;
        default:
            return word;
    }
    bool found = false;
    CStrDyn second;
    CStrDyn form = GenerateInRow(word, info, static_cast<uint8_t>(row),
                                 static_cast<uint8_t>(column), found, second);
    // The second part belongs to the form and follows it directly, without a blank.
    form.Append(second);
    return form;
}

// Replaces the word by its variant in place. A matching dictionary line supplies headword,
// attributes, code and part of speech, while rule values such as the case are kept.
void CGermanInflector::ApplySpellingVariant(CWordInfo& info, const ::CTreeNode& root) const {
    if (info.IsNull() || !SpellingVariantOn(root)) return;
    CStrDyn variant = VariantSpelling(info.GetAttrNames(), false);
    if (variant.GetLength() == 0) return;
    // Compared while the underscores are still there, so this line must stay before the
    // replacement.
    const bool same = SameText(info.GetHeadword(), variant);
    variant.ReplaceAll(CStrDyn("_"), CStrDyn(" "), kStrDynExact, 0);

    const CMorphTableRep* table = GetMorphTable().GetBody();
    T_DICT* dictionaries = table != nullptr ? table->GetDictionaries() : nullptr;
    if (dictionaries != nullptr) {
        // Dictionary keys are upper case, so "kennen lernen" is sought as "KENNEN LERNEN". The key
        // loses the capitals, which is why the headwords are compared exactly in the loop.
        CStrDynLang key(kGerman, variant);
        key.Fold();
        key.MakeUpper();
        CDictionaryData data(dictionaries->GetSourceLanguage(), dictionaries->GetTargetLanguage());
        const bool found = dictionaries->LookupWord(key, &data);
        for (uint32_t i = 0; found && i < data.GetLineCount(); ++i) {
            const CDictLine& line = data.GetLineRef(i);
            if (line.IsNull() || !SameText(line.GetHeadword(), variant)) continue;
            const CDictAttrList names = line.GetAttrNames();
            // When the variant equals the word's own headword, a line counts only if it has the
            // variant name with an empty value. For "Foto" this passes over the line that points
            // to "Photo".
            if (same &&
                !(names.Contains(kVariantName) && VariantSpelling(names, false).GetLength() == 0)) {
                continue;
            }
            info.RefAttrSet() = line.GetAttrSet();
            info.RefAttrNames() = names;
            info.RefHeadword() = line.GetHeadword();
            info.RefMorphCode() = line.GetMorphCode();
            info.RefPartOfSpeech() = line.GetPartOfSpeech();
            return;
        }
    }
    // Without a fitting line the old code and part of speech remain, so the new spelling is
    // inflected by the old paradigm.
    info.RefHeadword() = variant;
}

// Respells an already inflected word and keeps its ending: "Photos" has the headword "Photo", so
// the variant "Foto" gets the remaining "s".
CStrDyn CGermanInflector::ApplyVariantToHead(const CStrDyn& word, CLexicon* lexicon,
                                             const ::CTreeNode& root) const {
    if (lexicon == nullptr) return word;
    CTranslationSlot slot = lexicon->LookupWordNode(word, 0, nullptr);
    if (slot.IsNull()) return word;
    const CWordInfo info = slot.GetWordInfo(CAttrRef());
    if (info.IsNull()) return word;
    const CStrDyn headword = info.GetHeadword();
    // The headword must be the beginning of the word, ignoring capitals. A form with a changed
    // stem, such as "Häuser" from "Haus", has no ending that could be cut off, so it is left
    // alone.
    if (headword.GetLength() > word.GetLength() || !word.ToUpper().StartsWith(headword.ToUpper())) {
        return word;
    }
    CStrDyn variant = VariantSpelling(info.GetAttrNames(), true);
    if (variant.GetLength() == 0 || !SpellingVariantOn(root)) return word;
    variant.Append(word.Mid(headword.GetLength(), word.GetLength() - headword.GetLength()));
    return variant;
}

// Filters out nodes that are not declined, without storing anything on them, and leaves the rest
// to InflectNominalText.
void CGermanInflector::InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root,
                                      CLexicon* target, CLexicon* source) {
    if (node.GetNodeType() != RuleNodeType::WordNode) return;
    if (node.GetDebugText(0).StartsWith(kNumberPrefix)) return;
    InflectNominalText(node, root, target, source, false);
}

}  // namespace MTBase
