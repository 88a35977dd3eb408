// CTerminalNode: the start or end marker of a sentence.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"

class CTerminalNode : public CTreeNodeRep {
  public:
    // Archive class id 8.
    static constexpr int32_t kClassId = 8;

    // An end marker (start flag 0).
    CTerminalNode() = default;
    explicit CTerminalNode(uint8_t startFlag) : start(startFlag) {}

    int32_t GetClassId() const override { return kClassId; }
    // Archive record: the start flag (one byte).
    const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const override;
    CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step) override;
    // RuleNodeType::Start when the start flag is set, else RuleNodeType::End.
    int32_t GetNodeType() const override;
    // "START" or "END".
    MTBase::CStrDyn GetDebugText(int32_t flag) override;

    uint8_t start = 0;  // non-zero: the start of the sentence
};
