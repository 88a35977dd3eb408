// CRootNode: the head of a sentence tree, with the sentence's node list and
// its sentence values.
//
// The node list numbers nodes for attributes that name another node
// (RuleAttr::VerbSubject, AgreeWith, IDOPron, DOPron hold a 1-based index
// into it). The sentence values are indexed by RuleGlobal numbers; the
// pipeline sets the request's options there before the rules run.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/core/tree_node.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/var_dyn.h"

inline constexpr int32_t kRootValueCount = 32;

class CRootNode : public CTreeNodeRep {
  public:
    // Node type RuleNodeType::Root, archive class id 7.
    static constexpr int32_t kClassId = 7;

    // An empty node list and kRootValueCount empty values.
    CRootNode() = default;

    int32_t GetClassId() const override { return kClassId; }
    // Archive record: the node list (count (int32), state (int32), count
    // node references), then the sentence values (ArchiveWriteGlobals).
    const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const override;
    CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step) override;
    // The node list.
    std::span<CTreeNode> GetHeldNodes() override;
    int32_t GetNodeType() const override;
    // Appends `node` (even an empty one; a node added twice gets two
    // indexes) and answers its 1-based index: the item count before the call
    // plus one, also when the list could not grow (that index then reads
    // empty).
    int32_t AddRootItem(const CTreeNode& node) override;
    // Item `index` from 1; empty for an index below 1 or past the list.
    CTreeNode GetRootItem(int32_t index) override;
    // A copy of value `index`; empty outside 0 .. kRootValueCount - 1.
    MTBase::CVarDyn GetRootValue(int32_t index) override;
    // Replaces value `index`; ignored outside 0 .. kRootValueCount - 1.
    void SetRootValue(int32_t index, const MTBase::CVarDyn& value) override;
    // The tree dump (tree_dump.h), `flag` passed to every node.
    MTBase::CStrDyn GetDebugText(int32_t flag) override;

    // The sentence values behind their state word.
    struct CValues : MTBase::CObjectState {
        MTBase::CVarDyn items[kRootValueCount];
    };

    MTBase::CArrayDyn<CTreeNode> nodeList;
    CValues values;  // released before the node list

  private:
    uint32_t itemsToRead_ = 0;  // the node list's count while its record is read
};
