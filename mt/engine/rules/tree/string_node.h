// CStringNode: literal text that the rules put into the sentence.
//
// Text form (WriteText, ReadText): four tagged chunks (CStrDyn::AppendTagged)
// - the decimal node type, the text, the source table and the target table,
// each table in CWordAttrValuesRef's text form. ReadText takes the chunks
// after the type chunk; a chunk that is missing leaves its field empty, and
// one cut short (fewer characters than its header says) leaves every field
// empty.
#pragma once

#include <cstdint>

#include "mt/engine/rules/tree/text_node.h"

class CStringNode : public CTextNode {
  public:
    // Archive class id 4.
    static constexpr int32_t kClassId = 4;

    CStringNode() = default;
    // The text only; both tables stay empty.
    explicit CStringNode(const MTBase::CStrDyn& literal) : CTextNode(literal) {}

    int32_t GetClassId() const override { return kClassId; }
    // RuleNodeType::StringNode.
    int32_t GetNodeType() const override;
    MTBase::CStrDyn GetText() const override { return text; }
    // String("text").
    MTBase::CStrDyn GetDebugText(int32_t flag) override;
    MTBase::CStrDyn WriteText() override;
    void ReadText(MTBase::CStrDyn& chunks) override;
};
