// The last step of tokenising: the caller's alignment record is rebuilt
// around the new sentence, and the word links a client fixed on an earlier
// translation of the same sentence are imposed again on the word nodes.
//
// A word link's text2 and text3 name the chosen translation: a plain
// headword, or for a compound "#" and parts "<letter><text>--" (the letter
// 'A' + the part's part of speech) and a last text. Links come from
// clients: a text of another form, a letter below 'A' or naming no part of
// speech, and an empty part restrict nothing.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/pipeline/builder/word_links.h"
#include "mt/engine/rules/tree/tree_make.h"

using MTBase::CAlignmentRecord;
using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CTranslationSlot;
using MTBase::CVarDyn;
using MTBase::CWordIndexTable;
using MTBase::CWordLink;
namespace Attr = MTBase::RuleAttr;
namespace Value = MTBase::RuleValue;

namespace {

// Part-of-speech codes a link may name (the records of the part-of-speech
// table).
constexpr int32_t kPartOfSpeechLimit = 24;
constexpr uint8_t kVerb = 3;
constexpr uint8_t kLiteralPartOfSpeech = 1;

CAttrQuery Query(int32_t code, uint8_t partOfSpeech, const CVarDyn& value = CVarDyn()) {
    CAttrQuery query;
    query.code = code;
    query.partOfSpeech = partOfSpeech;
    query.value = value;
    return query;
}

CAttrQuery Feature(int32_t code, uint8_t partOfSpeech, int32_t feature) {
    return Query(code, partOfSpeech, CVarDyn::ConstructInt(feature));
}

// Restricts the node to the alternatives that answer the query, when one
// does.
void Restrict(const CTreeNode& node, const CAttrQuery& query) {
    if (node.HasAttr(CNodeAddress(), query)) node.SetAttr(CNodeAddress(), query);
}

void RestrictToHeadword(const CTreeNode& node, int32_t partOfSpeech, const CStrDyn& text) {
    if (partOfSpeech < 0 || partOfSpeech >= kPartOfSpeechLimit || text.GetLength() == 0) return;
    Restrict(node, Query(MTBase::kAttrQueryHeadword, static_cast<uint8_t>(partOfSpeech),
                         CVarDyn::ConstructStr(text)));
}

// Takes the first "<letter><part>--" off `text` into `part` and answers
// the letter's part of speech (-1 for a letter below 'A'); false when the
// text holds no "--". Without a letter before the "--" the part is empty.
bool CutCompoundPart(CStrDyn& text, CStrDyn& part, int32_t& partOfSpeech) {
    uint32_t dashes = 0;
    if (!text.FindStr("--", dashes)) return false;
    partOfSpeech = -1;
    part.Release();
    if (dashes > 0) {
        partOfSpeech = static_cast<uint8_t>(text.GetCharAt(0)) - 'A';
        part = text.Mid(1, dashes - 1);
    }
    text = text.Mid(dashes + 2, text.GetLength());
    return true;
}

void RestrictToCompound(const CTreeNode& node, const CWordLink& link) {
    CStrDyn text2 = link.GetText2();
    if (text2.GetCharAt(0) != '#') return;
    text2.Delete(0, 1);
    CStrDyn text3 = link.GetText3();
    const bool hasText3 = text3.GetLength() != 0;
    if (text3.GetCharAt(0) == '#') text3.Delete(0, 1);
    CStrDyn part;
    int32_t partOfSpeech = -1;
    while (CutCompoundPart(text2, part, partOfSpeech)) {
        RestrictToHeadword(node, partOfSpeech, part);
        if (CutCompoundPart(text3, part, partOfSpeech) && hasText3) {
            RestrictToHeadword(node, partOfSpeech, part);
        }
    }
    RestrictToHeadword(node, link.GetMarkByte(), text2);
    RestrictToHeadword(node, link.GetMarkByte(), text3);
}

void RestrictTense(const CTreeNode& node, int32_t value) {
    static constexpr int32_t kVerbForms[] = {20, 22, 23, 24, 25, 26, 27, 28, 66, 67, 68, 69, 70};
    static constexpr struct {
        int32_t value;
        int32_t feature;
    } kTenses[] = {
        {Value::TNS_Present, 28},
        {Value::TNS_Infinitive, 23},
        {Value::TNS_Preterite, 27},
        {Value::TNS_Imperfect, 26},
        {Value::TNS_Future, 24},
        {Value::TNS_Conditional, 25},
        {Value::TNS_Gerund, 22},
        {Value::TNS_PastParticiple, 20},
        {Value::TNS_Pluperfect, 66},
        {Value::TNS_FutureSubj, 67},
        {Value::TNS_PersInfinitive, 68},
        {69, 69},
        {70, 70},
    };
    for (const auto& tense : kTenses) {
        if (tense.value != value) continue;
        if (!node.HasAttr(CNodeAddress(),
                          Feature(MTBase::kAttrQueryPosFeature, kVerb, tense.feature))) {
            return;
        }
        for (const int32_t other : kVerbForms) {
            if (other == tense.feature) continue;
            node.SubtractAttr(CNodeAddress(), Feature(MTBase::kAttrQueryPosFeature, kVerb, other));
        }
        return;
    }
}

// When the node has feature `keep` by the query kind, subtracts the
// features `drop` (by the same kind).
template <size_t N>
void KeepFeature(const CTreeNode& node, int32_t code, uint8_t partOfSpeech,
                 std::initializer_list<int32_t> keep, const int32_t (&drop)[N]) {
    bool has = false;
    for (const int32_t feature : keep) {
        has = has || node.HasAttr(CNodeAddress(), Feature(code, partOfSpeech, feature));
    }
    if (!has) return;
    for (const int32_t feature : drop) {
        node.SubtractAttr(CNodeAddress(), Feature(code, partOfSpeech, feature));
    }
}

void RestrictNumber(const CTreeNode& node, int32_t value, uint8_t mark) {
    const int32_t code = mark != 0 ? MTBase::kAttrQueryFeature : MTBase::kAttrQueryPosFeature;
    const uint8_t partOfSpeech = mark != 0 ? 1 : kVerb;
    if (value == Value::NUM_Singular) {
        KeepFeature(node, code, partOfSpeech, {2}, {1});
    } else if (value == Value::NUM_Plural) {
        KeepFeature(node, code, partOfSpeech, {1}, {2});
    }
}

void RestrictPerson(const CTreeNode& node, int32_t value) {
    switch (value) {
        case Value::FirstPerson:
            KeepFeature(node, MTBase::kAttrQueryPosFeature, kVerb, {17, 14}, {15, 18, 16, 19});
            break;
        case Value::SecondPerson:
            KeepFeature(node, MTBase::kAttrQueryPosFeature, kVerb, {15, 18}, {17, 14, 16, 19});
            break;
        case Value::ThirdPerson:
            KeepFeature(node, MTBase::kAttrQueryPosFeature, kVerb, {16, 19}, {17, 14, 15, 18});
            break;
        default:
            break;
    }
}

void RestrictCase(const CTreeNode& node, int32_t value) {
    static constexpr int32_t kCases[] = {0, 4, 5, 6};  // nominative .. genitive
    if (value < Value::CASE_Nominative || value > Value::CASE_Genitive) return;
    const int32_t keep = kCases[value - Value::CASE_Nominative];
    int32_t drop[3] = {};
    int32_t n = 0;
    for (const int32_t feature : kCases) {
        if (feature != keep) drop[n++] = feature;
    }
    KeepFeature(node, MTBase::kAttrQueryFeature, 1, {keep}, drop);
}

}  // namespace

void ApplyWordLink(const CWordLink& link, CTreeNode& node, int32_t word, const CStrDyn& text,
                   int32_t sourceLanguage, int32_t targetLanguage) {
    if (link.IsFlag0Set()) {
        CTranslationSlot literal;
        literal.InitFromText(text, kLiteralPartOfSpeech, 1, text, sourceLanguage, targetLanguage);
        const CTreeNode replacement = TreeMakeWordNode(literal);
        CTreeNode previous = node.GetPrevSibling();
        node.Remove();
        previous.InsertAfter(replacement);
        node = replacement;
        node.SetAttrValue(CNodeAddress(), Attr::SupplementId, CVarDyn::ConstructInt(word + 1));
        node.SetAttrValue(CNodeAddress(), Attr::PreventLexical, CVarDyn::ConstructInt(Value::True));
    }
    if (link.IsFlag1Set()) {
        node.SetAttrValue(CNodeAddress(), Attr::PreventLexical, CVarDyn::ConstructInt(Value::True));
    }
    const uint8_t mark = link.GetMarkByte();
    if (mark != 0 && mark < kPartOfSpeechLimit) Restrict(node, Query(MTBase::kAttrQueryPos, mark));
    if (link.GetText2().GetLength() != 0 || link.GetText3().GetLength() != 0) {
        CTranslationSlot slot;
        node.GetTranslationUnit(slot);
        const MTBase::CTranslationSlotRep* rep = slot.GetRep();
        if (rep != nullptr && rep->GetCount() > 0 && rep->alternatives.GetAt(0).IsCompound()) {
            RestrictToCompound(node, link);
        } else {
            RestrictToHeadword(node, mark, link.GetText2());
            RestrictToHeadword(node, mark, link.GetText3());
        }
    }
    if (link.IsAttr0Fixed()) RestrictTense(node, link.GetAttr0Value());
    if (link.IsAttr1Fixed()) RestrictNumber(node, link.GetAttr1Value(), mark);
    if (mark == 0) RestrictPerson(node, link.GetAttr2Value());
    RestrictCase(node, link.GetAttr3Value());
}

void CSentenceBuilderRep::LinkWords(const CStrTripleList& tokens, const CStrTripleList& nodeTexts,
                                    const CWordIndexTable& words) {
    CAlignmentRecord scratch;
    CAlignmentRecord& record = alignment != nullptr ? *alignment : scratch;
    const int32_t wordCount = words.GetWordCount();

    // The record keeps its text, map and antecedent tables and one link per
    // word, the target side cleared; nothing else of the last translation.
    CAlignmentRecord rebuilt;
    rebuilt.MakeUnique();
    rebuilt.SetText(record.GetText());
    rebuilt.SetAlignmentInfo(record.GetAlignmentInfo());
    rebuilt.SetAntecedentTables(record.GetAntecedentTable1(), record.GetAntecedentTable2());
    for (int32_t w = 0; w < wordCount; ++w) {
        CWordLink link = record.GetWordLink(w);
        if (link.GetTargetIndex() != -1) link.SetTargetIndex(-1);
        rebuilt.SetWordLink(w, link);
    }
    record.Assign(rebuilt);

    // Word numbers count the words of tokens; tokens that made no node shift
    // the pairing, and a walk past the End node acts on the empty node.
    const int32_t sourceCode = GetLexiconSourceLanguage();
    const int32_t targetCode = GetLexiconTargetLanguage();
    bool sawCapitals = false;
    CTreeNode node = root.GetFirstChild();
    for (int32_t w = 0; w < wordCount; ++w) {
        node.MoveToNextSibling();
        const CVarDyn number = CVarDyn::ConstructInt(w + 1);
        node.SetAttrValue(CNodeAddress(), Attr::SupplementId, number);
        const CStrDyn text = nodeTexts.GetFirstAt(w);
        CWordLink link = record.GetWordLink(w);
        if (!link.GetText1().Equals(text) || link.GetSourceIndex() != w) {
            link = CWordLink();
            link.SetText1(text);
            link.SetSourceIndex(w);
        }
        link.SetFlag2(!link.IsFlag0Set() &&
                      node.GetAttrValue(CNodeAddress(), Attr::UnknownWord).ToInt() == Value::True);
        record.SetWordLink(w, link);

        if (node.GetNodeType() == MTBase::RuleNodeType::WordNode) {
            ApplyWordLink(link, node, w, text, sourceCode, targetCode);
        }

        if (node.GetAttrValue(CNodeAddress(), Attr::AllCaps).ToInt() != 0) {
            sawCapitals = true;
        } else if (allCaps != 0 &&
                   node.GetAttrValue(CNodeAddress(), Attr::LiteralWord).ToStrDyn().GetLength() >
                       1) {
            allCaps = 0;
        }
    }

    record.MakeUnique();
    record.SetSourceIndexTable(words);
    record.SetUnitList(CAlignmentRecord::kSourceUnits, tokens);
    record.SetUnitList(CAlignmentRecord::kSourceWords, nodeTexts);
    if (!sawCapitals) allCaps = 0;
}
