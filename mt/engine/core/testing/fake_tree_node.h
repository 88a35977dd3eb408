// Test support: a node kind that counts its destructions, standing in for
// the parse tree's node kinds.
#pragma once

#include "mt/engine/core/tree_node.h"

class CFakeTreeNodeRep : public CTreeNodeRep {
  public:
    // `destroyed` (may be null) is increased once when the body is deleted;
    // it must outlive the body.
    explicit CFakeTreeNodeRep(int* destroyed) : destroyed_(destroyed) {}
    ~CFakeTreeNodeRep() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }

  private:
    int* destroyed_;
};

// A handle on a new fake node (count 1).
inline CTreeNode MakeFakeNode(int* destroyed = nullptr) {
    return CTreeNode(new CFakeTreeNodeRep(destroyed));
}
