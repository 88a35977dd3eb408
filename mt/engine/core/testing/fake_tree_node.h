// Test support: node kinds standing in for the parse tree's node kinds.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/core/tree_node.h"

// A node that counts its destructions and answers a node type of choice.
class CFakeTreeNodeRep : public CTreeNodeRep {
  public:
    // `destroyed` (may be null) is increased once when the body is deleted;
    // it must outlive the body.
    explicit CFakeTreeNodeRep(int* destroyed, int32_t nodeType = 0)
        : destroyed_(destroyed), nodeType_(nodeType) {}
    ~CFakeTreeNodeRep() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }

    int32_t GetNodeType() const override { return nodeType_; }

  private:
    int* destroyed_;
    int32_t nodeType_;
};

// A handle on a new fake node (count 1).
inline CTreeNode MakeFakeNode(int* destroyed = nullptr, int32_t nodeType = 0) {
    return CTreeNode(new CFakeTreeNodeRep(destroyed, nodeType));
}

// A group-like node: it keeps a counted primary reference and logs the
// bodies that RemoveReference names, in call order.
class CFakeGroupNodeRep : public CFakeTreeNodeRep {
  public:
    explicit CFakeGroupNodeRep(int32_t nodeType, int* destroyed = nullptr)
        : CFakeTreeNodeRep(destroyed, nodeType) {}

    void SetPrimaryRef(const CTreeNode& node) override { primary = node; }
    CTreeNode GetPrimaryRef() override { return primary; }
    void RemoveReference(const CTreeNode& node) override {
        removed.push_back(node.GetRep());
        if (primary.IsSame(node)) primary.Release();
    }

    CTreeNode primary;
    std::vector<const CTreeNodeRep*> removed;
};
