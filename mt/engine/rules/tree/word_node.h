// CWordNode: a word of the sentence over its translation slot, the
// alternative translation units the lexicon found for it.
//
// Attribute operations forward to the slot with the address turned into
// the slot's reference (ToAttrRef); a slot without a body answers false and
// the empty value. The slot copies its body before a change, so word nodes
// that share a slot do not see each other's changes. ChangeDictionaryWord
// and ReplaceDictionaryWord give the node a new slot.
//
// Lexicons are the caller's; every operation that takes one accepts null.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/units/translation_slot.h"

class CWordNode : public CTreeNodeRep {
  public:
    // Archive class id 1.
    static constexpr int32_t kClassId = 1;

    CWordNode() = default;
    explicit CWordNode(const MTBase::CTranslationSlot& wordSlot) : slot(wordSlot) {}

    int32_t GetClassId() const override { return kClassId; }
    // Archive record: the translation slot handle.
    const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const override;
    CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step) override;
    // RuleNodeType::WordNode.
    int32_t GetNodeType() const override;
    // The output text from the target side: TargetWord (empty while Hidden
    // is True), a space and TrailingWords when it is a non-empty string,
    // trimmed of spaces; Capitalized upper-cases the first letter (the
    // letter after a leading backquote too), AllCaps the whole text.
    MTBase::CStrDyn GetText() const override;

    bool IsAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    bool HasAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    // False unless `other` is a word node; then the slots' agreement with
    // `flag` as this word's and `attr` as the other's part of speech.
    bool AgreesWith(const CTreeNode& other, int32_t flag, int32_t attr) override;
    // The other node's AgreesWith with this node.
    bool AgreesWithNode(const CTreeNode& other, int32_t attr, int32_t flag) override;
    // This word (the particle) joined in front of `other`'s Word is a verb
    // of the lexicon whose headword is this Word followed by `other`'s
    // dictionary word; `other` must be a verb word node.
    bool IsParticleOf(const CTreeNode& other, MTBase::CLexicon* lexicon) override;
    // The same for part of speech `code`, without the test on `other`'s
    // part of speech, comparing the headword upper-cased.
    bool IsParticleOfAs(const CTreeNode& other, MTBase::CLexicon* lexicon, int32_t code) override;
    // Target side: ChangeWord with `target`. Source side: the node takes
    // `source`'s slot of the text, less the parts of speech the old slot
    // lacked, with all attribute values of the old slot copied on both
    // sides, then disambiguated with `target`.
    void ChangeDictionaryWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                              MTBase::CLexicon* source, MTBase::CLexicon* target) override;
    // Target side: ChangeWord with `target`. Source side: the node takes a
    // copy of `source`'s slot of the text of its own, every alternative
    // given `target`'s dictionary data; nothing of the old word is kept.
    void ReplaceDictionaryWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                               MTBase::CLexicon* source, MTBase::CLexicon* target) override;
    void SetAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    void ExcludeAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    void SubtractAttr(const MTBase::CNodeAddress& address,
                      const MTBase::CAttrQuery& query) override;
    // The slot's PreferAttr with `extra` as the score.
    void GuessAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query,
                   int32_t extra) override;
    // The slot's ApplyDictionaryData; a non-zero flag rejoins.
    void Disambiguate(const MTBase::CNodeAddress& address, MTBase::CLexicon* lexicon,
                      int32_t flag) override;
    MTBase::CVarDyn GetAttrValue(const MTBase::CNodeAddress& address, int32_t attr) override;
    void GetAttrValues(const MTBase::CNodeAddress& address, std::span<const int32_t> attrs,
                       std::span<MTBase::CVarDyn> out) override;
    void SetAttrValue(const MTBase::CNodeAddress& address, int32_t attr,
                      const MTBase::CVarDyn& value) override;
    void SetAttrValues(const MTBase::CNodeAddress& address, std::span<const int32_t> attrs,
                       std::span<const MTBase::CVarDyn> values) override;
    // The slot's GetNamedAttr: `attr` is the part of speech, `text` the
    // attribute's name.
    MTBase::CVarDyn GetAttrText(const MTBase::CNodeAddress& address, int32_t attr,
                                const MTBase::CStrDyn& text) override;
    void GetWordInfo(const MTBase::CNodeAddress& address, MTBase::CWordInfo& out) override;
    // The slot's RefWord.
    MTBase::CWordInfo* RefWord(const MTBase::CNodeAddress& address) override;
    // The slot's PeekWord.
    const MTBase::CWordInfo* PeekWord(const MTBase::CNodeAddress& address) override;
    // The slot's compound text.
    MTBase::CStrDyn GetWordTextRef() override;
    // "Word(" with the alternatives and ")".
    MTBase::CStrDyn GetDebugText(int32_t flag) override;
    void SwapSides() override;
    // The headwords of the side; children are not visited.
    void CollectHeadwords(MTBase::CStrList& list, int32_t side) override;
    // The slot's SetHeadword.
    void ChangeWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                    MTBase::CLexicon* lexicon) override;
    // A copy of the slot handle.
    void GetTranslationUnit(MTBase::CTranslationSlot& out) override;

    MTBase::CTranslationSlot slot;
};
