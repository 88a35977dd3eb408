// CPunctNode: one punctuation token of the sentence.
#pragma once

#include <cstdint>

#include "mt/engine/rules/tree/text_node.h"

class CPunctNode : public CTextNode {
  public:
    // Archive class id 3.
    static constexpr int32_t kClassId = 3;

    // No text, no tables (the archive reader fills them).
    CPunctNode() = default;
    // The text, also as the string value of attribute RuleAttr::Word on
    // both sides.
    explicit CPunctNode(const MTBase::CStrDyn& tokenText);

    int32_t GetClassId() const override { return kClassId; }
    // RuleNodeType::PunctNode.
    int32_t GetNodeType() const override;
    // The text's kind (PunctKindOf, punct_kinds.h).
    int32_t GetPunctKind() const override;
    // RuleAttr::TargetWord of the target side when it is a string value
    // (the form the rules chose), else the token text.
    MTBase::CStrDyn GetText() const override;
    // Punct "text".
    MTBase::CStrDyn GetDebugText(int32_t flag) override;
};
