// CTreeWalker: the depth-first cursor through which rule procedures see and
// change the parse tree.
//
// A walker moves inside the subtree of its limit node (the root it was
// started on) and stands in one of three positions:
//   kWalkOnNode     (0) on the current node;
//   kWalkInsideNode (1) inside the current node, before its first child;
//   kWalkAfterNode  (2) after the current node, past the end of its chain.
// Transitions, the new state in brackets:
//   StepForward:    0: next sibling (0), at the end of the chain stay (2);
//                   1: first child (0), none: stay (1); 2: stay (2).
//   Retreat:        0: previous sibling (0), for a first child the parent
//                   (1); 1: stay (1); 2: back on the node (0).
//   DescendInto:    0 and 2: first child (0), none: stay (1); 1: misuse.
//   AscendToParent: 0: parent (0); 1: on the node (0); 2: parent (2).
//   Insert:         0 and 2: after the node (0); 1: as first child (0).
//   Advance:        0: pre-order next (0) or false; 1: first child (0),
//                   else as from the node (0) without entering it, and
//                   false inside the limit; 2: parent (0) or false.
// The status becomes kWalkMisuse when the walker is started on an empty root
// or descends while inside a node; nothing clears it (copies take it over).
//
// Node references (CTreePos, at most 48 steps) name a node relative to the
// current one: step 0 is the current node's n-th sibling counting it as the
// first (0 and 1: itself), each later step the n-th child of the node
// reached.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/libraries/objectstate/tree_pos.h"

inline constexpr int32_t kWalkOnNode = 0;
inline constexpr int32_t kWalkInsideNode = 1;
inline constexpr int32_t kWalkAfterNode = 2;
inline constexpr int32_t kWalkMisuse = 5000;

class CTreeWalker {
  public:
    // Limit `root`. With a start node: on it, inside it (state 1). Without:
    // on the root's first child, or inside the root when it has none.
    CTreeWalker(const CTreeNode& root, const CTreeNode& start);
    CTreeWalker(const CTreeWalker& other) = default;
    CTreeWalker& operator=(const CTreeWalker& other) = default;
    void CopyFrom(const CTreeWalker& other) { *this = other; }

    // The current node in state 0; empty inside or after a node.
    CTreeNode GetCurrentNode() const;
    // Stands on `node` (state 0).
    void SetCurrent(const CTreeNode& node);
    CTreeNode GetRoot() const { return limit_; }
    // Back to where a walker without a start node begins.
    void Restart();

    // The node `ref` names from the current one; empty unless the state is 0
    // or when a step finds nothing.
    CTreeNode Resolve(const MTBase::CTreePos& ref) const;
    // The same for a reference given as its `count` level bytes.
    CTreeNode Resolve(const uint8_t* levels, uint8_t count) const;
    // First child (state 0), or inside the childless node (state 1); in state
    // 1 the walker stays and its status becomes kWalkMisuse.
    void DescendInto();
    // Inside a node: back onto it. Otherwise onto the parent, the state kept.
    void AscendToParent();
    // Links `node` at the position and stands on it (state 0): as the first
    // child inside a node (`node` must not be linked: PrependChild), else
    // after the current node (InsertAfter takes a linked node out first). An
    // empty node, or one that would close a loop, is not inserted and the
    // walker stays.
    void Insert(const CTreeNode& node);
    // One step at the same level (the table above).
    void StepForward();
    // One step back (the table above).
    void Retreat();
    // Resolves `ref` (state 0 only) and unlinks the node (its ancestors are
    // not told); when it is the current node the walker first steps off: to
    // the previous sibling, or inside the parent for a first child. Empty
    // when nothing is named.
    CTreeNode TakeNode(const MTBase::CTreePos& ref);
    // One step of pre-order inside the limit's subtree; false at the end
    // (the walker then stays on the last top-level node of the visit). From
    // a walker started without a start node, GetCurrentNode and then Advance
    // until false visit every node below the root once, parents first.
    bool Advance();

    int32_t status = 0;  // 0, or kWalkMisuse
    int32_t GetState() const { return state_; }

  private:
    // Onto the current node's first child (state 0); false when it has none.
    bool MoveToFirstChild();
    // From `node` (the current one, state 0) to the pre-order next node that
    // is not below it: its next sibling or an ancestor's; false when none
    // is left below the limit.
    bool AdvancePast(CTreeNodeRep* node);

    CTreeNode current_;
    CTreeNode limit_;  // released before the current node
    int32_t state_ = kWalkOnNode;
};
