/*
 * Turns a verb node of a translation tree into the data needed to build its verb phrase, and turns
 * form, mood and person into a cell of the morphology table. ReadVerbGroup comes first: it fills a
 * RomanceVerbGroup with the lemma, surrounding text, subject, objects and grammatical codes. The
 * group's chain of words starts with the lemma at index 1 and grows through InsertAfterLead and
 * PushFront. The form builders pick a row and column and pass them to GenerateInCell, and
 * JoinEntries makes one text of the chain.
 */
#include "mt/engine/morphology/inflection/romance_verb_group.h"

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"

namespace MTBase {
namespace {

constexpr uint8_t kVerb = 3;

// The numbers are the form codes that BuildFiniteForm switches on. The default 1 is the present
// and also takes in a missing or unlisted tense. Codes 2 and 3 stay apart here, although
// BuildFiniteForm reads both from row 3.
int32_t FormCode(int32_t tense) {
    switch (tense) {
        case RuleValue::TNS_Infinitive:
            return kInfinitiveForm;
        case RuleValue::TNS_PastTense:
            return 2;
        case RuleValue::TNS_Preterite:
            return 3;
        case RuleValue::TNS_Imperfect:
            return 4;
        case RuleValue::TNS_Future:
            return kFutureForm;
        case RuleValue::TNS_Conditional:
            return kConditionalForm;
        case RuleValue::TNS_Gerund:
            return kGerundForm;
        case RuleValue::TNS_PastParticiple:
            return kParticipleForm;
        case RuleValue::TNS_AdjFromPresPart:
            return kAdjectiveParticipleForm;
        default:
            return 1;
    }
}

// 0 means that no known mood was given; BuildFiniteForm treats it like the indicative. A negated
// imperative has its own code, 4, because its second person singular comes from a different
// column.
int32_t MoodCode(int32_t mood, bool negative) {
    switch (mood) {
        case RuleValue::MOOD_Indicative:
            return 1;
        case RuleValue::MOOD_Subjunctive:
            return 2;
        case RuleValue::MOOD_Imperative:
            return negative ? 4 : kImperativeMood;
        default:
            return 0;
    }
}

int32_t NodeValue(const ::CTreeNode& node, int32_t attr) {
    return node.GetAttrValue(CNodeAddress(), attr).ToInt();
}

// The person code of a node in the singular: 1-3.
int32_t SingularPersonCode(const ::CTreeNode& node) {
    // A missing person, or any value other than first and second, counts as third.
    const int32_t person = NodeValue(node, RuleAttr::Person);
    return person == RuleValue::FirstPerson ? 1 : person == RuleValue::SecondPerson ? 2 : 3;
}

// Meant to be added to a singular person code, which moves 1-3 to 4-6: second person plural is 2 +
// 3 = 5.
int32_t PluralShift(const ::CTreeNode& node) {
    return NodeValue(node, RuleAttr::Number) == RuleValue::NUM_Plural ? 3 : 0;
}

::CTreeNode RootItemOrEmpty(const ::CTreeNode& root, int32_t index) {
    // Index 0 means that the word names no such item, so the root is not asked.
    return index != 0 ? root.GetRootItem(index) : ::CTreeNode();
}

}  // namespace

// The lead verb at index 1 keeps its place; the shift frees index 2 for the new text.
void RomanceVerbGroup::InsertAfterLead(const CStrDyn& text) {
    CInflectorRep::ShiftVerbChain(entries, count, capacity);
    entries[2] = text;
}

// The shift leaves index 1 alone, so the old lead has to be copied to index 2 before it is
// overwritten. With "hablado" as lead, pushing "ha" leaves "ha" at 1 and "hablado" at 2.
void RomanceVerbGroup::PushFront(const CStrDyn& text) {
    CInflectorRep::ShiftVerbChain(entries, count, capacity);
    entries[2] = entries[1];
    entries[1] = text;
}

// Pairs the word's info with the group's current code, which starts as the headword's but is a
// field of its own and can be changed. Without attributes, the headword's attribute set does not
// go along with that code.
CWordInfo RomanceVerbGroup::Working(bool withoutAttributes) const {
    CWordInfo copy = info;
    copy.RefMorphCode() = code;
    if (withoutAttributes) copy.RefAttrSet() = CDictAttrSet();
    return copy;
}

// The codes 1 and 2 are those the participle columns are computed from. A missing or neuter gender
// counts as masculine, a missing number as singular.
void RomanceVerbGroup::AgreeWithNode(const ::CTreeNode& node) {
    number = NodeValue(node, RuleAttr::Number) == RuleValue::NUM_Plural ? 2 : 1;
    gender = NodeValue(node, RuleAttr::Gender) == RuleValue::GEN_Feminine ? 2 : 1;
}

// Returns false for an empty handle, a node that is not a word and a word that is not a verb. The
// info may already be filled in by then, so the group is to be used only after true.
bool CRomanceVerbInflector::ReadVerbGroup(const ::CTreeNode& node, const ::CTreeNode& root,
                                          RomanceVerbGroup& group) {
    if (node.IsEmpty() || node.GetNodeType() != RuleNodeType::WordNode) return false;
    const CNodeAddress here;
    node.GetWordInfo(here, group.info);
    if (group.info.IsNull() || group.info.GetPartOfSpeech() != kVerb) return false;
    group.values = group.info.GetAttrValues();

    group.prefix = AttrText(node, RuleAttr::PrecedingWords);
    if (group.prefix.GetLength() > 0) group.prefix.AppendChar(' ');
    const CStrDyn wordText = node.GetWordTextRef();
    if (wordText.GetLength() > 0) group.prefix.Append(wordText);

    // Without a subject index the verb node stands in for its own subject, which the participle
    // branch below tests for. Missing objects stay empty handles instead.
    const int32_t subjectIndex = group.WordValue(RuleAttr::VerbSubject);
    group.subject = RootItemOr(root, subjectIndex, node);
    group.direct = RootItemOrEmpty(root, group.WordValue(RuleAttr::DOPron));
    group.indirect = RootItemOrEmpty(root, group.WordValue(RuleAttr::IDOPron));

    group.entries[1] = group.info.GetHeadword();
    group.count = 1;
    group.code = group.info.GetMorphCode();

    // The future, conditional and imperfect modals become tenses; they and
    // "do" leave no modal verb.
    int32_t tense = group.WordValue(RuleAttr::Tense);
    // The modal outranks the node's own tense: Modal_Will on a past-tense word still gives the
    // future. This has to be settled before FormCode reads the tense.
    group.modal = group.WordValue(RuleAttr::Modal);
    switch (group.modal) {
        case RuleValue::Modal_Will:
        case RuleValue::Modal_GoingTo:
            tense = RuleValue::TNS_Future;
            group.modal = 0;
            break;
        case RuleValue::Modal_Would:
            tense = RuleValue::TNS_Conditional;
            group.modal = 0;
            break;
        case RuleValue::Modal_UsedTo:
            tense = RuleValue::TNS_Imperfect;
            group.modal = 0;
            break;
        case RuleValue::Modal_Do:
            group.modal = 0;
            break;
        default:
            break;
    }

    // Person is taken before the participle branch may replace the subject, number after it. A
    // third person node that agrees with a plural item thus gets 3 + 3 = 6.
    group.person = SingularPersonCode(group.subject);
    group.form = FormCode(tense);
    group.agree = false;
    if (group.form == kParticipleForm) {
        group.agree = true;
        const int32_t agreeWith = group.WordValue(RuleAttr::AgreeWith);
        if (group.subject.IsSame(node) && agreeWith != 0) {
            group.subject = root.GetRootItem(agreeWith);
        }
    }
    group.person += PluralShift(group.subject);
    // This passive has third person forms alone: 1 and 2 become 3, while 4 and 5 become 6.
    // TruePassiveVoice keeps its person and is just recorded below.
    if (group.WordValue(RuleAttr::Voice) == RuleValue::PassiveVoice) {
        group.person = group.person > 3 ? 6 : 3;
    }
    group.perfect = group.WordValue(RuleAttr::Perfect) == RuleValue::True;
    group.negative = group.WordValue(RuleAttr::Negative) == RuleValue::True;
    // Needs the negation read on the line above, since that decides between the two imperative
    // codes.
    group.mood = MoodCode(group.WordValue(RuleAttr::Mood), group.negative);
    group.truePassive = group.WordValue(RuleAttr::Voice) == RuleValue::TruePassiveVoice;
    return true;
}

// Finds the table cell for a form. The mood is looked at first, so an imperative or subjunctive
// outranks most of the tense; the indicative goes by form. Person 2 of the preterite, form 3, is
// row 3, column 2. An infinitive, a null info or morphology code 0 gives the lemma back, and
// person 0 counts as third.
CStrDyn CRomanceVerbInflector::BuildFiniteForm(const CStrDyn& lemma, const CWordInfoVirtual& info,
                                               int32_t form, int32_t mood, int32_t person,
                                               bool agree, int32_t gender, int32_t number) const {
    if (person == 0) person = 3;
    if (form == kInfinitiveForm) return lemma;
    if (form == 0) form = 1;
    if (info.IsNull() || info.GetMorphCode() == 0) return lemma;
    uint8_t row = 1;
    uint8_t column = static_cast<uint8_t>(person);
    switch (mood) {
        case kImperativeMood:
            row = 9;
            break;
        case 4:
            row = 9;
            // Column 1 of the imperative row serves the negated second person singular; the other
            // persons share their column with the positive imperative.
            if (person == 2) column = 1;
            break;
        case 2:
            // The present form uses row 7, every other form row 8.
            row = form == 1 ? 7 : 8;
            break;
        case 0:
        case 1:
            switch (form) {
                case 1:
                    row = 2;
                    break;
                case 2:
                case 3:
                    row = 3;
                    break;
                case 4:
                case kFutureForm:
                case kConditionalForm:
                    // For these three the form code is itself the row number, so changing one of
                    // the constants would also change the row that is read.
                    row = static_cast<uint8_t>(form);
                    break;
                case kAdjectiveParticipleForm:
                    row = 10;
                    column = AdjectiveParticipleColumn(person, gender, number);
                    break;
                case kGerundForm:
                    column = 1;
                    break;
                case kParticipleForm:
                    // Participles fill columns 2 to 5 of row 1, next to the gerund in column 1.
                    // Feminine adds 1 and plural adds 2, so feminine plural is 2 + 1 + 2 = 5.
                    // Without agreement the column stays 2.
                    column = static_cast<uint8_t>(2 + (agree && gender == 2 ? 1 : 0) +
                                                  (agree && number == 2 ? 2 : 0));
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return GenerateInCell(lemma, info, row, column);
}

// Reads the same row 1 cells as the finite builder, but takes no mood or person, so an imperative
// cannot divert it to another row. Any form other than the gerund is treated as a participle.
CStrDyn CRomanceVerbInflector::BuildNonFiniteForm(const CStrDyn& lemma,
                                                  const CWordInfoVirtual& info, int32_t form,
                                                  bool agree, int32_t gender,
                                                  int32_t number) const {
    const uint8_t column = form == kGerundForm
                               ? 1
                               : static_cast<uint8_t>(2 + (agree && gender == 2 ? 1 : 0) +
                                                      (agree && number == 2 ? 2 : 0));
    return GenerateInCell(lemma, info, 1, column);
}

// The person alone is the column here; gender and number are accepted but have no effect.
uint8_t CRomanceVerbInflector::AdjectiveParticipleColumn(int32_t person, int32_t, int32_t) const {
    return static_cast<uint8_t>(person);
}

// The query code tells how the value is to be read, so the two must fit: an integer bit number
// here, a string in CarriesName.
bool CRomanceVerbInflector::CarriesBit(const ::CTreeNode& node, uint8_t pos, int32_t bit) {
    CAttrQuery query;
    query.code = kAttrQueryAttrBit;
    query.partOfSpeech = pos;
    query.value = CVarDyn::ConstructInt(bit);
    return node.IsAttr(CNodeAddress(), query);
}

bool CRomanceVerbInflector::CarriesName(const ::CTreeNode& node, uint8_t pos, const char* name) {
    CAttrQuery query;
    query.code = kAttrQueryAttrName;
    query.partOfSpeech = pos;
    query.value = CVarDyn::ConstructStr(CStrDyn(name));
    return node.IsAttr(CNodeAddress(), query);
}

// Combines person and number into the 1-6 code used in the pronoun tables: a feminine third person
// plural asks for person 6, gender 2. Register kind 0 also turns off the last argument of the
// lookup.
const CInflPatternEntry* CRomanceVerbInflector::PronounRow(const ::CTreeNode& node,
                                                           std::span<const CInflPatternEntry> table,
                                                           uint8_t registerKind) {
    const uint8_t gender = NodeValue(node, RuleAttr::Gender) == RuleValue::GEN_Feminine ? 2 : 1;
    return FindPronounEntry(table,
                            static_cast<uint8_t>(SingularPersonCode(node) + PluralShift(node)),
                            gender, registerKind, registerKind != 0);
}

// Both bounds are included, and a last index below the first gives an empty text. Entries are
// trimmed on copies, so the chain keeps its own blanks; the final trim removes those that empty
// entries leave at the ends.
CStrDyn CRomanceVerbInflector::JoinEntries(const CStrDyn* entries, int32_t first, int32_t last) {
    CStrDyn out;
    for (int32_t i = first; i <= last; ++i) {
        CStrDyn entry = entries[i];
        entry.TrimChar(' ');
        if (i > first) out.AppendChar(' ');
        out.Append(entry);
    }
    out.TrimChar(' ');
    return out;
}

// Without a table the word comes back unchanged. Otherwise GenerateForm works on a copy that knows
// its language, and whatever it leaves there is returned: the found flag and the second form are
// required arguments whose results are not used.
CStrDyn CRomanceVerbInflector::GenerateInCell(const CStrDyn& word, const CWordInfoVirtual& info,
                                              uint8_t row, uint8_t column) const {
    CMorphTableRep* table = GetMorphTable().GetBody();
    if (table == nullptr) return word;
    CStrDynLang text(GetLanguage(), word);
    bool found = false;
    CStrDyn second;
    table->GenerateForm(text, info, row, column, found, second);
    return text;
}

}  // namespace MTBase
