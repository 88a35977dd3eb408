/*
 * Answers questions about a word and changes it by turning the caller's node address into a slot
 * reference and passing the call on to one member, `slot`. Output text, agreement, particle tests
 * and changes of the dictionary word add logic of their own. Agreement and particle tests check
 * the other node's type first and then read that node through its handle. On the source side, the
 * two dictionary-word operations build the new slot in a local variable and assign it to `slot`
 * late, so the old slot stays readable until then.
 */
#include "mt/engine/rules/tree/word_node.h"

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/morphology/lexicon/lexicon.h"

using MTBase::CAttrQuery;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CTranslationSlot;
using MTBase::CVarDyn;
using MTBase::ToAttrRef;
namespace Attr = MTBase::RuleAttr;

namespace {

// Part of speech that IsParticleOf demands both of the other word and of the joined word.
constexpr uint8_t kVerb = 3;

// Sets the side alone; the remaining fields keep the defaults of CNodeAddress.
CNodeAddress SideAddress(int32_t side) {
    CNodeAddress address;
    address.side = side;
    return address;
}

// Only equality with RuleValue::True counts, so callers need not tell an unset attribute from a
// false one.
bool IsTrue(const CVarDyn& value) {
    return value.Equals(CVarDyn::ConstructInt(MTBase::RuleValue::True));
}

// Reads the Word attribute, which can differ from the dictionary word: after ChangeDictionaryWord
// from "an" to "anfangen" it is still "an".
CStrDyn WordText(const CTreeNode& node) {
    return node.GetAttrValue(CNodeAddress(), Attr::Word).ToStrDyn();
}

MTBase::CAttrQuery PosQuery(uint8_t partOfSpeech) {
    MTBase::CAttrQuery query;
    query.code = MTBase::kAttrQueryPos;
    query.partOfSpeech = partOfSpeech;
    return query;
}

// The particle test: `particle` followed by `verb`'s Word is a word of
// part of speech `pos` in the lexicon whose headword equals that particle
// followed by `dictionaryWord` (upper-cased copies when `ignoreCase`).
bool JoinsAsWord(const CStrDyn& particle, const CTreeNode& verb, const CStrDyn& dictionaryWord,
                 CLexicon* lexicon, uint8_t pos, bool ignoreCase) {
    if (lexicon == nullptr) return false;
    CStrDyn combined = particle;
    combined.Append(WordText(verb));
    if (!lexicon->LookupWord(combined, 0, pos)) return false;
    CTranslationSlot found = lexicon->LookupWordNode(combined, 0, nullptr);
    // Narrows the slot to `pos` before its headword is read, because one text can have
    // alternatives of several parts of speech, as "walk" is both verb and noun.
    found.SetAttr(MTBase::CAttrRef(), PosQuery(pos));
    CStrDyn headword = found.GetWordInfo(MTBase::CAttrRef()).GetWord();
    // Built from the dictionary word, while `combined` was built from the verb's Word, so the two
    // may differ when Word is not the dictionary form. For "an" and "fangen" both are "anfangen".
    CStrDyn expected = particle;
    expected.Append(dictionaryWord);
    if (ignoreCase) {
        headword = headword.ToUpper();
        expected = expected.ToUpper();
    }
    return headword.Compare(expected, MTBase::kStrDynExact) == MTBase::kStrDynEqual;
}

}  // namespace

int32_t CWordNode::GetNodeType() const {
    return MTBase::RuleNodeType::WordNode;
}

CStrDyn CWordNode::GetText() const {
    const MTBase::CAttrRef target = ToAttrRef(SideAddress(1));
    CStrDyn text;
    if (!IsTrue(slot.GetAttrValue(target, Attr::Hidden))) {
        text = slot.GetAttrValue(target, Attr::TargetWord).ToStrDyn();
    }
    const CVarDyn trailing = slot.GetAttrValue(target, Attr::TrailingWords);
    if (trailing.type == MTBase::kVarDynStr && trailing.ToStrDyn().GetLength() != 0) {
        text.AppendChar(' ');
        text.Append(trailing.ToStrDyn());
    }
    // A hidden word with trailing "up" arrives here as " up" and leaves as "up". Trimming has to
    // precede capitalization, which works on the first characters.
    text.TrimChar(' ');
    if (IsTrue(slot.GetAttrValue(target, Attr::Capitalized))) {
        // Two characters are needed for a letter to follow the backquote: "`a" becomes "`A", while
        // a lone "`" skips this step.
        if (text.GetLength() >= 2 && text.GetText()[0] == '`') {
            text.SetCharAt(1, text.Mid(1, 1).ToUpper().GetText()[0]);
        }
        text.CapitalizeFirst();
    }
    if (IsTrue(slot.GetAttrValue(target, Attr::AllCaps))) text.MakeUpper();
    return text;
}

bool CWordNode::IsAttr(const CNodeAddress& address, const CAttrQuery& query) {
    return slot.IsAttr(ToAttrRef(address), query);
}

bool CWordNode::HasAttr(const CNodeAddress& address, const CAttrQuery& query) {
    return slot.HasAttr(ToAttrRef(address), query);
}

bool CWordNode::AgreesWith(const CTreeNode& other, int32_t flag, int32_t attr) {
    if (other.GetNodeType() != MTBase::RuleNodeType::WordNode) return false;
    CTranslationSlot otherSlot;
    other.GetTranslationUnit(otherSlot);
    return slot.AgreesWith(otherSlot, static_cast<uint8_t>(flag), static_cast<uint8_t>(attr));
}

bool CWordNode::AgreesWithNode(const CTreeNode& other, int32_t attr, int32_t flag) {
    // The roles are reversed: the other node is asked and this one is the argument, so `flag`
    // belongs to the other word and `attr` to this one. Note that the two parameters also change
    // order between the signature and the call.
    return other.AgreesWithBody(CTreeNode(this), flag, attr);
}

bool CWordNode::IsParticleOf(const CTreeNode& other, CLexicon* lexicon) {
    if (other.GetNodeType() != MTBase::RuleNodeType::WordNode) return false;
    MTBase::CWordInfo info;
    other.GetWordInfo(CNodeAddress(), info);
    if (info.GetPartOfSpeech() != kVerb) return false;
    // The exact comparison makes case matter: a particle "AN" expects the headword "ANfangen" and
    // so does not match "anfangen".
    return JoinsAsWord(WordText(CTreeNode(this)), other, info.GetWord(), lexicon, kVerb, false);
}

bool CWordNode::IsParticleOfAs(const CTreeNode& other, CLexicon* lexicon, int32_t code) {
    if (other.GetNodeType() != MTBase::RuleNodeType::WordNode) return false;
    MTBase::CWordInfo info;
    other.GetWordInfo(CNodeAddress(), info);
    return JoinsAsWord(WordText(CTreeNode(this)), other, info.GetWord(), lexicon,
                       static_cast<uint8_t>(code), true);
}

void CWordNode::ChangeDictionaryWord(const CNodeAddress& address, const CStrDyn& text,
                                     CLexicon* source, CLexicon* target) {
    if (address.side != 0) {
        ChangeWord(CNodeAddress(), text, target);
        return;
    }
    CTranslationSlot changed;
    if (source != nullptr) changed = source->LookupWordNode(text, 0, nullptr);
    const MTBase::CAttrRef own;
    // Drops parts of speech that only the new word has: changing the verb "stroll" to "walk", a
    // verb and a noun, excludes the noun. Codes 1 to 20 are tested, and both slots are asked again
    // on each pass because ExcludeAttr alters `changed`.
    for (uint8_t pos = 1; pos <= 20; ++pos) {
        const CAttrQuery query = PosQuery(pos);
        const MTBase::CTranslationSlotRep* newRep = changed.GetRep();
        const MTBase::CTranslationSlotRep* oldRep = slot.GetRep();
        const bool newHas = newRep != nullptr && changed.HasAttr(own, query);
        const bool oldHas = oldRep != nullptr && slot.HasAttr(own, query);
        if (newHas && !oldHas) changed.ExcludeAttr(own, query);
    }
    // Copies the attribute values by id for both sides, Word included, so the node keeps its old
    // Word under a new headword. `slot` must still be the old slot here.
    for (int32_t side = 0; side <= 1; ++side) {
        const MTBase::CAttrRef ref = ToAttrRef(SideAddress(side));
        for (int32_t attr = 0; attr < static_cast<int32_t>(MTBase::kWordAttrValueCount); ++attr) {
            changed.SetAttrValue(ref, attr, slot.GetAttrValue(ref, attr));
        }
    }
    slot = changed;
    // Has to follow the assignment, since it works on `slot`; flag 0 means no rejoining.
    Disambiguate(CNodeAddress(), target, 0);
}

void CWordNode::ReplaceDictionaryWord(const CNodeAddress& address, const CStrDyn& text,
                                      CLexicon* source, CLexicon* target) {
    if (address.side != 0) {
        ChangeWord(CNodeAddress(), text, target);
        return;
    }
    CTranslationSlot replaced;
    if (source != nullptr) replaced = source->LookupWordNode(text, 0, nullptr);
    // Gives `replaced` a body of its own before dictionary data is written into it; otherwise the
    // write could reach the slot that the lexicon handed out.
    replaced.MakeUnique();
    replaced.ApplyDictionaryDataAll(target);
    slot = replaced;
}

void CWordNode::SetAttr(const CNodeAddress& address, const CAttrQuery& query) {
    slot.SetAttr(ToAttrRef(address), query);
}

void CWordNode::ExcludeAttr(const CNodeAddress& address, const CAttrQuery& query) {
    slot.ExcludeAttr(ToAttrRef(address), query);
}

void CWordNode::SubtractAttr(const CNodeAddress& address, const CAttrQuery& query) {
    slot.SubtractAttr(ToAttrRef(address), query);
}

void CWordNode::GuessAttr(const CNodeAddress& address, const CAttrQuery& query, int32_t extra) {
    slot.PreferAttr(ToAttrRef(address), query, extra);
}

void CWordNode::Disambiguate(const CNodeAddress& address, CLexicon* lexicon, int32_t flag) {
    slot.ApplyDictionaryData(ToAttrRef(address), lexicon, flag != 0);
}

CVarDyn CWordNode::GetAttrValue(const CNodeAddress& address, int32_t attr) {
    return slot.GetAttrValue(ToAttrRef(address), attr);
}

void CWordNode::GetAttrValues(const CNodeAddress& address, std::span<const int32_t> attrs,
                              std::span<CVarDyn> out) {
    slot.GetAttrValues(ToAttrRef(address), attrs, out);
}

void CWordNode::SetAttrValue(const CNodeAddress& address, int32_t attr, const CVarDyn& value) {
    slot.SetAttrValue(ToAttrRef(address), attr, value);
}

void CWordNode::SetAttrValues(const CNodeAddress& address, std::span<const int32_t> attrs,
                              std::span<const CVarDyn> values) {
    slot.SetAttrValues(ToAttrRef(address), attrs, values);
}

CVarDyn CWordNode::GetAttrText(const CNodeAddress& address, int32_t attr, const CStrDyn& text) {
    return slot.GetNamedAttr(ToAttrRef(address), static_cast<uint8_t>(attr), text);
}

void CWordNode::GetWordInfo(const CNodeAddress& address, MTBase::CWordInfo& out) {
    out = slot.GetWordInfo(ToAttrRef(address));
}

MTBase::CWordInfo* CWordNode::RefWord(const CNodeAddress& address) {
    return slot.RefWord(ToAttrRef(address));
}

const MTBase::CWordInfo* CWordNode::PeekWord(const CNodeAddress& address) {
    return slot.PeekWord(ToAttrRef(address));
}

CStrDyn CWordNode::GetWordTextRef() {
    return slot.GetCompoundText();
}

CStrDyn CWordNode::GetDebugText(int32_t flag) {
    return slot.DebugText(flag);
}

void CWordNode::SwapSides() {
    slot.SwapSides();
}

void CWordNode::CollectHeadwords(MTBase::CStrList& list, int32_t side) {
    slot.CollectHeadword(ToAttrRef(SideAddress(side)), list);
}

void CWordNode::ChangeWord(const CNodeAddress& address, const CStrDyn& text, CLexicon* lexicon) {
    slot.SetHeadword(ToAttrRef(address), text, lexicon);
}

void CWordNode::GetTranslationUnit(CTranslationSlot& out) {
    // Both handles now share one body, which raises its reference count until one of them is
    // changed or released.
    out = slot;
}
