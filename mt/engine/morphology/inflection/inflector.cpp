/*
 * Builds the inflector for a language code, gives the language classes a neutral base behaviour
 * and shared helpers, and counts the handles that hold one. A node's target-side attributes are
 * both the input and the output of the nominal path. InflectNominalText reads the word
 * information, has TakeNominalText join and empty the word lists around the headword, turns the
 * text into its form through the virtual hooks, and lets StoreNominalForm write it back. Taking
 * the lists consumes them, so a node goes through this path once. The handle at the end forwards
 * calls to the body and stays harmless without one.
 */
#include "mt/engine/morphology/inflection/inflector.h"

#include <new>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"

#include "mt/engine/morphology/inflection/english_inflector.h"
#include "mt/engine/morphology/inflection/french_inflector.h"
#include "mt/engine/morphology/inflection/german_inflector.h"
#include "mt/engine/morphology/inflection/italian_inflector.h"
#include "mt/engine/morphology/inflection/portuguese_inflector.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

// The part-of-speech code GetVerbInfo compares with and HasSpecialVerbFeature asks about; the
// fallback list in MarkedWordInfo ends with the same 3.
constexpr uint8_t kVerb = 3;

// Allocation does not throw, so a failed allocation and an unknown language look the same to the
// caller: a null pointer.
CInflectorRep* CreateInflectorRep(T_DICT* dictionaries, CPhysical* physical, int32_t language) {
    switch (language) {
        case 1000:
            return new (std::nothrow) CEnglishInflector(dictionaries, physical, language);
        case 1001:
            return new (std::nothrow) CSpanishInflector(dictionaries, physical, language);
        case 1002:
            return new (std::nothrow) CGermanInflector(dictionaries, physical, language);
        case 1003:
            return new (std::nothrow) CFrenchInflector(dictionaries, physical, language);
        case 1004:
            return new (std::nothrow) CItalianInflector(dictionaries, physical, language);
        case 1005:
            return new (std::nothrow) CPortugueseInflector(dictionaries, physical, language);
        default:
            return nullptr;
    }
}

}  // namespace

// The choice table is loaded in the constructor's body, not in the initializer list, because it
// must be skipped once the morphology table has failed. The object is still fully built then, with
// an empty choice table handle, and only status tells the difference.
CInflectorRep::CInflectorRep(T_DICT* dictionaries, CPhysical* physical, int32_t language)
    : morphTable_(physical, dictionaries, language), physical_(physical), language_(language) {
    if (morphTable_.GetStatus() != 0) {
        status = morphTable_.GetStatus();
        return;
    }
    inflectionTable_.Load(physical, language);
    if (inflectionTable_.status != 0) status = inflectionTable_.status;
}

CInflectorRep::~CInflectorRep() {
    // Release empties the handle, so the member's own destructor, which runs after this body,
    // finds nothing left to count down.
    inflectionTable_.Release();
}

// A language that keeps these leaves the node as it was, without MorphologyDone, since only
// StoreNominalForm sets that here.
void CInflectorRep::InflectNominal(const ::CTreeNode&, const ::CTreeNode&, CLexicon*, CLexicon*) {}
void CInflectorRep::InflectVerb(const ::CTreeNode&, const ::CTreeNode&, CLexicon*, CLexicon*) {}
bool CInflectorRep::StripReflexiveMarker(CStrDyn*) {
    return false;
}
bool CInflectorRep::IsSpecialVerb(CDictionaryDataVirtual*) {
    return false;
}
bool CInflectorRep::HasFormFor(CDictionaryDataVirtual*, uint8_t, uint8_t) {
    return false;
}
CStrDyn CInflectorRep::GetParadigmTitle(int32_t, int32_t) {
    return CStrDyn();
}
CStrDyn CInflectorRep::DescribeForm(int32_t, int32_t, int32_t) {
    return CStrDyn();
}
bool CInflectorRep::IsEnglishStyle() {
    return false;
}
bool CInflectorRep::HasAttributeValue(CDictionaryDataVirtual*, uint8_t, uint8_t) {
    return false;
}

// The answer comes from the virtual HasAttributeValue and stops at the first feature found; a
// language that does not override that slot gets false.
bool CInflectorRep::HasSpecialVerbFeature(CDictionaryDataVirtual* data) {
    for (uint8_t feature : {17, 11, 10}) {
        if (HasAttributeValue(data, kVerb, feature)) return true;
    }
    return false;
}

bool CInflectorRep::AnalyseWord(CStrDynLang word, CLexiconData& result) {
    CMorphTableRep* table = morphTable_.GetBody();
    return table != nullptr && table->AnalyseWord(word, result);
}

void CInflectorRep::ShiftVerbChain(CStrDyn* entries, int32_t& count, int32_t capacity) {
    // Runs from the top down so that each entry is copied before it is overwritten. With count 3
    // and entries 1 to 3 holding a, b, c, the chain becomes a, b, b, c with count 4, and the
    // caller then replaces the first b. Entry 1, the finite word, is not touched. As entry 0 is
    // unused, the array needs capacity + 1 elements.
    for (int32_t i = capacity; i > 2; --i) entries[i] = entries[i - 1];
    if (count < capacity) {
        ++count;
    } else {
        count = capacity;
        DynTraceMessage("Verb chain full");
    }
}

CStrDyn CInflectorRep::Trimmed(CStrDyn text) {
    const uint32_t n = text.GetLength();
    // The length is unsigned, so the empty text must be ruled out first: n - 1 would wrap round to
    // a huge index. TrimChar is called only when an end really is a blank.
    if (n != 0 && (text.GetText()[0] == ' ' || text.GetText()[n - 1] == ' ')) text.TrimChar(' ');
    return text;
}

int32_t CInflectorRep::TenseFormCode(int32_t tense) {
    switch (tense) {
        case RuleValue::TNS_Infinitive:
            return 7;
        case RuleValue::TNS_PastTense:
            return 2;
        case RuleValue::TNS_Preterite:
            return 3;
        case RuleValue::TNS_Imperfect:
            return 4;
        case RuleValue::TNS_Future:
            return 5;
        case RuleValue::TNS_Conditional:
            return 6;
        case RuleValue::TNS_Gerund:
            return 29;
        case RuleValue::TNS_PastParticiple:
            return 30;
        default:
            return 1;
    }
}

int32_t CInflectorRep::MoodCode(int32_t mood, bool negative) {
    switch (mood) {
        case RuleValue::MOOD_Imperative:
            // The negative flag matters for the imperative alone; the other moods ignore it.
            return negative ? 4 : 3;
        case RuleValue::MOOD_Indicative:
            return 1;
        case RuleValue::MOOD_Subjunctive:
            return 2;
        default:
            return 0;
    }
}

namespace {

// An unset value is the number 0 (or nothing): no text to make.
bool IsUnset(const CVarDyn& value) {
    return value.type == kVarDynEmpty ||
           ((value.type == kVarDynInt || value.type == kVarDynIntFlag) && value.value == 0);
}

}  // namespace

// Two tests are needed: IsUnset catches an empty value and the number 0 before any text is made,
// and the comparison catches a value of another type whose text is "0". A text such as "10" is
// kept.
CStrDyn CInflectorRep::ValueText(const CVarDyn& value) {
    if (IsUnset(value)) return CStrDyn();
    const CStrDyn text = value.ToStrDyn();
    return text.EqualsText("0") ? CStrDyn() : text;
}

CVarDyn CInflectorRep::OwnAttrValue(const ::CTreeNode& node, int32_t attr) {
    return node.IsEmpty() ? CVarDyn() : node.GetRep()->GetAttrValue(kTargetWordAddress, attr);
}

void CInflectorRep::OwnAttrValues(const ::CTreeNode& node, std::span<const int32_t> attrs,
                                  std::span<CVarDyn> out) {
    if (!node.IsEmpty()) {
        node.GetRep()->GetAttrValues(kTargetWordAddress, attrs, out);
        return;
    }
    // Overwrites whatever out held, so a buffer reused from one node to the next does not carry
    // old values over.
    for (size_t i = 0; i < attrs.size(); ++i) out[i] = CVarDyn();
}

void CInflectorRep::SetOwnAttrValue(const ::CTreeNode& node, int32_t attr, const CVarDyn& value) {
    if (!node.IsEmpty()) node.GetRep()->SetAttrValue(kTargetWordAddress, attr, value);
}

void CInflectorRep::SetOwnAttrValues(const ::CTreeNode& node, std::span<const int32_t> attrs,
                                     std::span<const CVarDyn> values) {
    if (!node.IsEmpty()) node.GetRep()->SetAttrValues(kTargetWordAddress, attrs, values);
}

// The information is filled in before the test, so info may describe another part of speech when
// the result is false; use it only after true.
bool CInflectorRep::GetVerbInfo(const ::CTreeNode& node, CWordInfo& info) {
    node.GetWordInfo(kTargetWordAddress, info);
    return !info.IsNull() && info.GetPartOfSpeech() == kVerb;
}

CStrDyn CInflectorRep::AttrText(const ::CTreeNode& node, int32_t attr) {
    return ValueText(OwnAttrValue(node, attr));
}

// The value is held in a local before the attribute is emptied, and its text is made from that
// copy. A second call for the same attribute returns an empty text. A value stored as the text "0"
// is not unset for IsUnset, so it is emptied as well, though it reads as empty.
CStrDyn CInflectorRep::TakeAttrText(const ::CTreeNode& node, int32_t attr) {
    const CVarDyn value = OwnAttrValue(node, attr);
    if (IsUnset(value)) return CStrDyn();
    SetOwnAttrValue(node, attr, CVarDyn());
    return ValueText(value);
}

CStrDyn CInflectorRep::LeadingWords(const ::CTreeNode& node) {
    return LeadingWords(node, OwnAttrValue(node, RuleAttr::PrecedingWords));
}

CStrDyn CInflectorRep::LeadingWords(const ::CTreeNode& node, const CVarDyn& preceding) {
    CStrDyn text = ValueText(preceding);
    // The blank stays even when no word text follows: preceding "to" with an empty word text gives
    // "to ", and with "go" it gives "to go". Nothing is trimmed here.
    if (text.GetLength() > 0) text.AppendChar(' ');
    const CStrDyn wordText = node.GetWordTextRef();
    if (wordText.GetLength() > 0) text.Append(wordText);
    return text;
}

int32_t CInflectorRep::PersonNumber(const ::CTreeNode& subject) {
    const int32_t person = subject.GetAttrValue(kTargetWordAddress, RuleAttr::Person).ToInt();
    // Second person plural, for example, gives 2 + 3 = 5, and any person other than first or
    // second gives 3 or, in the plural, 6.
    int32_t n = person == RuleValue::FirstPerson ? 1 : person == RuleValue::SecondPerson ? 2 : 3;
    if (subject.GetAttrValue(kTargetWordAddress, RuleAttr::Number).ToInt() == RuleValue::NUM_Plural)
        n += 3;
    return n;
}

CStrDyn CInflectorRep::TakeNominalText(const ::CTreeNode& node, const CStrDyn& headword,
                                       bool precedingMarksHead) {
    // Both lists are taken before anything is joined, and the node no longer has them afterwards;
    // calling this twice would lose the words around the head.
    const CStrDyn trailing = TakeAttrText(node, RuleAttr::TrailingWords);
    const CStrDyn preceding = TakeAttrText(node, RuleAttr::PrecedingWords);
    const bool precedingMark = preceding.ContainsChar('*');
    // The head of "attorney* general" is the marked word before the
    // headword, which then stays as it is.
    const bool headMarked = trailing.ContainsChar('*') ||
                            node.GetAttrValue(kTargetWordAddress, RuleAttr::Modal2).ToInt() != 0 ||
                            (precedingMark && precedingMarksHead);
    const bool marked = headMarked || precedingMark;
    CStrDyn text;
    // A mark forces the other branch even when both lists are empty: with Modal2 set, "house"
    // becomes "house*". As that holds no blank, InflectNominalText treats it as a single word and
    // strips the mark again.
    if (preceding.GetLength() == 0 && trailing.GetLength() == 0 && !marked) {
        // The headword alone, sharing its text.
        text = Trimmed(headword);
    } else {
        // Blanks are added without testing for empty parts, and the final trim removes those left
        // at the ends. With preceding "attorney*" and headword "general" the text is "attorney*
        // general" when precedingMarksHead is false, and "attorney* general*" when it is true, so
        // that both words are inflected.
        text = preceding;
        text.AppendChar(' ');
        text.Append(headword);
        if (headMarked) text.AppendChar('*');
        text.AppendChar(' ');
        text.Append(trailing);
        text.TrimChar(' ');
    }
    // An interim value on the nominal path: StoreNominalForm replaces it with the inflected text.
    node.SetAttrValue(kTargetWordAddress, RuleAttr::TargetWord, CVarDyn::ConstructStr(text));
    return text;
}

CStrDyn CInflectorRep::MapGroupWords(const CStrDyn& text,
                                     const std::function<CStrDyn(CStrDyn, bool)>& form) {
    CStrDyn result;
    uint32_t start = 0;
    // The bound includes the length itself, so an empty text still gives one call of form with an
    // empty word, as do two blanks in a row; form must accept that. For "attorney* general", of
    // length 17, the words are cut at 0 to 9 and 10 to 17, and start then becomes 18 and ends the
    // loop.
    while (start <= text.GetLength()) {
        uint32_t end = start;
        while (end < text.GetLength() && text.GetText()[end] != ' ') ++end;
        CStrDyn word(text.GetText() + start, end - start);
        const bool marked = word.GetLength() > 0 && word.GetText()[word.GetLength() - 1] == '*';
        if (marked) word.TrimTrailingChar('*');
        result.AppendChar(' ');
        result.Append(form(word, marked));
        start = end + 1;
    }
    result.TrimChar(' ');
    return result;
}

void CInflectorRep::StoreNominalForm(const ::CTreeNode& node, const CStrDyn& form) {
    CStrDyn output = node.GetWordTextRef();
    if (output.GetLength() == 0) {
        output = Trimmed(form);
    } else {
        // No blank is put between the two: word text "the " with form "houses" gives "the houses",
        // but "the" without its final blank would run into the form.
        output.Append(form);
        output.TrimChar(' ');
    }
    node.SetAttrValue(kTargetWordAddress, RuleAttr::TargetWord, CVarDyn::ConstructStr(output));
    node.SetAttrValue(kTargetWordAddress, RuleAttr::MorphologyDone,
                      CVarDyn::ConstructInt(RuleValue::True));
}

::CTreeNode CInflectorRep::RootItemOr(const ::CTreeNode& root, int32_t index,
                                      const ::CTreeNode& node) {
    return index != 0 ? root.GetRootItem(index) : node;
}

CWordInfo CInflectorRep::MarkedWordInfo(const CStrDyn& word, uint8_t pos,
                                        const CWordAttrValuesRef& values, CLexicon* target,
                                        CLexicon* source) {
    if (target == nullptr) return CWordInfo();
    CTranslationSlot slot = target->LookupWordNode(word, 0, nullptr);
    if (slot.IsNull()) return CWordInfo();
    const CAttrRef any;
    CAttrQuery query;
    query.code = kAttrQueryPos;
    query.partOfSpeech = pos;
    // Asks before narrowing, so that a part of speech none of the alternatives has is not imposed
    // on the slot.
    if (slot.HasAttr(any, query)) {
        slot.SetAttr(any, query);
    } else {
        // Adjective, noun, article, verb.
        for (const uint8_t fallback : {4, 1, 9, 3}) {
            // The loop does not stop at a match: all four codes are applied one after another, in
            // this order of preference.
            query.partOfSpeech = fallback;
            slot.SetAttr(any, query);
        }
    }
    slot.ApplyDictionaryData(any, source, false);
    slot.ApplyDictionaryData(any, source, false);
    CWordInfo info = slot.GetWordInfo(any);
    // The caller's attribute values replace the ones found in the lexicon, so the marked word is
    // formed under the attributes of the node's own word. An empty result is passed on untouched.
    if (!info.IsNull()) info.RefAttrValues() = values;
    return info;
}

CStrDyn CInflectorRep::MarkedWordForm(CStrDyn word, const CWordInfo& info,
                                      const ::CTreeNode& agreement, const ::CTreeNode& root,
                                      CLexicon* target, CLexicon* source) const {
    CWordInfo known =
        MarkedWordInfo(word, info.GetPartOfSpeech(), info.GetAttrValues(), target, source);
    // The variant comes before the headword is read, because it may change the information the
    // headword is taken from. It is also called when the lexicon found nothing, so an override
    // must cope with empty word information, and so must MakeNominalForm.
    ApplySpellingVariant(known, root);
    if (!known.IsNull()) word = known.GetHeadword();
    const CStrDyn form = MakeNominalForm(word, known, agreement);
    return form.GetLength() > 0 ? form : word;
}

CStrDyn CInflectorRep::GenerateInRowOne(const CStrDyn& word, const CWordInfoVirtual& info,
                                        uint8_t column) const {
    bool found = false;
    CStrDyn second;
    return GenerateInRowOne(word, info, column, found, second);
}

CStrDyn CInflectorRep::GenerateInRowOne(const CStrDyn& word, const CWordInfoVirtual& info,
                                        uint8_t column, bool& found, CStrDyn& second) const {
    return GenerateInRow(word, info, 1, column, found, second);
}

CStrDyn CInflectorRep::GenerateInRow(const CStrDyn& word, const CWordInfoVirtual& info, uint8_t row,
                                     uint8_t column, bool& found, CStrDyn& second) const {
    // Cleared first so that a missing table reports no form; second is then left as the caller
    // passed it.
    found = false;
    CMorphTableRep* table = morphTable_.GetBody();
    if (table == nullptr) return word;
    // A copy tagged with the language, which GenerateForm rewrites in place; the caller's word
    // does not change.
    CStrDynLang text(language_, word);
    table->GenerateForm(text, info, row, column, found, second);
    return text;
}

// Since an empty result means that there is no form, this base answer makes InflectNominalText set
// UnknownWord only for an empty word.
CStrDyn CInflectorRep::MakeNominalForm(const CStrDyn& word, const CWordInfoVirtual&,
                                       const ::CTreeNode&) const {
    return word;
}

void CInflectorRep::ApplySpellingVariant(CWordInfo&, const ::CTreeNode&) const {}

CStrDyn CInflectorRep::ApplyVariantToHead(const CStrDyn& word, CLexicon*,
                                          const ::CTreeNode&) const {
    return word;
}

void CInflectorRep::InflectNominalText(const ::CTreeNode& node, const ::CTreeNode& root,
                                       CLexicon* target, CLexicon* source, bool keepUnknown,
                                       bool precedingMarksHead) {
    CWordInfo info;
    node.GetWordInfo(kTargetWordAddress, info);
    const int32_t agreeWith = info.GetAttrValues().GetValue(RuleAttr::AgreeWith).ToInt();
    // Agreement may be with another node, such as a noun elsewhere in the tree, so person, number
    // and the like are to be read from this node and not from the one being inflected.
    const ::CTreeNode agreement = RootItemOr(root, agreeWith, node);
    ApplySpellingVariant(info, root);
    CStrDyn text =
        TakeNominalText(node, info.IsNull() ? CStrDyn() : info.GetHeadword(), precedingMarksHead);

    CStrDyn result;
    // A blank is what tells a group from a single word. The group branch does not set UnknownWord,
    // because MarkedWordForm falls back to the word itself when there is no form.
    if (text.ContainsChar(' ')) {
        // Of a group's words only the marked ones are inflected, each as the
        // word the lexicon knows.
        result = MapGroupWords(text, [&](CStrDyn word, bool marked) {
            if (!marked) return ApplyVariantToHead(word, target, root);
            return MarkedWordForm(word, info, agreement, root, target, source);
        });
    } else {
        text.TrimTrailingChar('*');
        result = MakeNominalForm(text, info, agreement);
        if (result.GetLength() == 0) {
            node.SetAttrValue(kTargetWordAddress, RuleAttr::UnknownWord,
                              CVarDyn::ConstructInt(RuleValue::True));
            // Without keepUnknown the result stays empty, yet it is still stored below, so the
            // node keeps only its word text and counts as done.
            if (keepUnknown) result = text;
        }
    }
    StoreNominalForm(node, result);
}

CStrDyn CInflectorRep::FindRowText(uint8_t key, int32_t number) const {
    return inflectionTable_.FindRowText(key, number);
}

// Status starts as the no-memory code and is cleared only once a body exists. A body whose tables
// failed to load is kept and still receives calls; its error moves to the handle, so callers must
// check status and not just GetBody.
CInflector::CInflector(T_DICT* dictionaries, CPhysical* physical, int32_t language) {
    body_ = CreateInflectorRep(dictionaries, physical, language);
    if (body_ == nullptr) return;
    status = 0;
    body_->refCount = 1;
    if (body_->status != 0) {
        status = body_->status;
        body_->status = 0;
    }
}

CInflector::CInflector(CInflectorRep* body) : body_(body) {
    if (body_ == nullptr) return;
    status = 0;
    // The count is set, not raised: the body must not be held by another handle yet, or it would
    // be deleted while that handle still points to it.
    body_->refCount = 1;
}

CInflector::CInflector(const CInflector& other) : status(other.status), body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
}

CInflector& CInflector::operator=(const CInflector& other) {
    if (body_ != other.body_) {
        // The new body is counted before the old one is released, so letting the old one go cannot
        // bring the new one to zero. When both handles share a body the count stays as it is and
        // only the status is copied.
        if (other.body_ != nullptr) ++other.body_->refCount;
        Release();
        body_ = other.body_;
    }
    status = other.status;
    return *this;
}

void CInflector::Release() {
    // The count is a plain integer, so handles to one body must not be copied or released on
    // several threads at once. Releasing an empty handle does nothing.
    if (body_ != nullptr && --body_->refCount == 0) delete body_;
    body_ = nullptr;
}

void CInflector::InflectNominal(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                                CLexicon* source) {
    if (body_ != nullptr) body_->InflectNominal(node, root, target, source);
}

void CInflector::InflectVerb(const ::CTreeNode& node, const ::CTreeNode& root, CLexicon* target,
                             CLexicon* source) {
    if (body_ != nullptr) body_->InflectVerb(node, root, target, source);
}

bool CInflector::StripReflexiveMarker(CStrDyn* headword) {
    return body_ != nullptr && body_->StripReflexiveMarker(headword);
}

}  // namespace MTBase
