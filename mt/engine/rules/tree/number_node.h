// CNumberNode: a number token of the sentence. It answers the dictionary
// tests rules put to words as a cardinal number (part of speech 20) whose
// agreement features come from its digits (SetNumberFeatures), and decides
// agreement with the words around it itself.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/wordinfo/word_attr_values.h"
#include "mt/libraries/objectstate/str_dyn.h"

class CNumberNode : public CTreeNodeRep {
  public:
    // Archive class id 6.
    static constexpr int32_t kClassId = 6;

    // No text, no features (the archive reader fills them).
    CNumberNode() = default;
    // The features of `numberText` in the language (1000-1005); the text as
    // SetNumberFeatures leaves it (an ordinal suffix removed, an hour
    // rewritten) becomes Word on both sides and TargetWord on the target
    // side; SynthOrdinal and SynthHour on both sides are 1 or 0.
    CNumberNode(const MTBase::CStrDyn& numberText, int32_t language);

    int32_t GetClassId() const override { return kClassId; }
    // Archive record: the text (string), the source and target tables
    // (attribute-value references), the language, common and
    // part-of-speech features (bit maps of 200 bits), the language
    // (int32).
    const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const override;
    CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step) override;
    // RuleNodeType::WordNode.
    int32_t GetNodeType() const override;
    // The target side's TargetWord as text.
    MTBase::CStrDyn GetText() const override;
    // Queries of part of speech 20 (cardinal): its part of speech, an
    // attribute bit of 0, the attribute named "Cardinal", its text as
    // headword, its features (code 148: value code 1 the language features,
    // else the common ones; code 151 the part-of-speech features); false
    // for every other query.
    bool IsAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    bool HasAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    // Codes 148, and 151 of part of speech 20: the feature is cleared from
    // all three maps. Other codes change nothing.
    void SubtractAttr(const MTBase::CNodeAddress& address,
                      const MTBase::CAttrQuery& query) override;
    // The target table for side 1 exactly, else the source table.
    MTBase::CVarDyn GetAttrValue(const MTBase::CNodeAddress& address, int32_t attr) override;
    void SetAttrValue(const MTBase::CNodeAddress& address, int32_t attr,
                      const MTBase::CVarDyn& value) override;
    // AgreesWithNode with the same node.
    bool AgreesWith(const CTreeNode& other, int32_t flag, int32_t attr) override;
    // Whether `other`'s primary (by part of speech `flag` unless the flag is
    // 64 or 65) has one of this number's features: singular or plural of
    // the language features, or for `attr` 65 features 16 and 19 of the
    // common features.
    bool AgreesWithNode(const CTreeNode& other, int32_t attr, int32_t flag) override;
    // Number("text").
    MTBase::CStrDyn GetDebugText(int32_t flag) override;

    MTBase::CStrDyn text;
    MTBase::CWordAttrValuesRef sourceAttrs;
    MTBase::CWordAttrValuesRef targetAttrs;
    MTBase::CInflectionMap languageFeatures;
    MTBase::CInflectionMap commonFeatures;
    MTBase::CInflectionMap posFeatures;
    int32_t language = 0;

  private:
    bool Test(const MTBase::CAttrQuery& query) const;
};
