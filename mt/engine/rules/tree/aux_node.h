// CAuxNode: a node the rules insert to produce an auxiliary word or a
// subject pronoun from the features of another node, which it names by its
// index in the root's node list. It holds no attribute values of its own.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"

// Values of CAuxNode::auxType.
inline constexpr int32_t kAuxFirst = 1;
inline constexpr int32_t kAuxSecond = 2;
inline constexpr int32_t kAuxThird = 3;
inline constexpr int32_t kAuxSubjectPronoun = 4;

class CAuxNode : public CTreeNodeRep {
  public:
    // Archive class id 5.
    static constexpr int32_t kClassId = 5;

    CAuxNode() = default;
    // Appends `referenced` to the node list of `root` (none when `root` is
    // empty: index 0).
    CAuxNode(const CTreeNode& root, const CTreeNode& referenced, int32_t type);

    int32_t GetClassId() const override { return kClassId; }
    // Archive record: the item index (int32), the auxiliary type (int32).
    const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const override;
    CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step) override;
    // RuleNodeType::AuxNode.
    int32_t GetNodeType() const override;
    // The referenced node: the item of the root above this node; empty
    // when the node is not under a root or the index names no item.
    CTreeNode GetAuxReference() override;
    // Types 1-3 (and any but 4): the referenced node's target Aux, Aux2 or
    // Aux3 when it is a string. Type 4: the English subject pronouns of its
    // target antecedent features, else those its source conjugation
    // attributes (CWFirstSingular .. CWThirdPlural) name, joined by "/"
    // (the third persons also give "you", the polite form of address).
    MTBase::CStrDyn GetText() const override;
    // Auxiliary("text"), Auxiliary2(..), Auxiliary3(..) or SubjectPPro(..).
    MTBase::CStrDyn GetDebugText(int32_t flag) override;

    int32_t itemIndex = 0;  // 1-based in the root's node list; 0 for none
    int32_t auxType = 0;

  private:
    // The item of the topmost ancestor's node list (any kind of topmost
    // node is asked).
    CTreeNode Referenced() const;
};
