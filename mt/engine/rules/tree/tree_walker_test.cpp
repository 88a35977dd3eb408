/*
 * Checks the tree walker on a small fixed tree, on the same tree with a middle child added for a
 * table of operations and states, and on random trees whose pre-order is also found by recursion.
 * The fixture builds a new tree for each test, so a test may relink nodes without touching the
 * others. String nodes carry their names as text, which Name reads back; At brings a walker into a
 * wanted state through its public methods alone.
 */
#include "mt/engine/rules/tree/tree_walker.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/testing/tree_pos_of.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CTreePos;

// An empty handle reads as "-", so a missing node shows up in a comparison instead of being
// dereferenced.
std::string Name(const CTreeNode& node) {
    if (node.IsEmpty()) return "-";
    const CStrDyn text = node.GetRep()->GetText();
    return std::string(text.GetText(), text.GetLength());
}

CTreePos Pos(std::initializer_list<uint8_t> levels) {
    return MTBase::TreePosOf(levels);
}

// root: a (a1, a2), b.
class TreeWalkerTest : public ::testing::Test {
  protected:
    TreeWalkerTest() {
        root.AppendChild(a);
        root.AppendChild(b);
        a.AppendChild(a1);
        a.AppendChild(a2);
    }

    // A walker standing at `node` in `state`.
    CTreeWalker At(const CTreeNode& node, int32_t state) {
        // The constructor with a start node gives the state inside it. StepForward reaches the
        // state after a node from a last sibling alone, so for kWalkAfterNode pass a2 or b; for a
        // node with a next sibling the state check fails.
        CTreeWalker walker(root, node);
        if (state == kWalkOnNode) walker.SetCurrent(node);
        if (state == kWalkAfterNode) {
            walker.SetCurrent(node);
            walker.StepForward();
        }
        EXPECT_EQ(walker.GetState(), state);
        return walker;
    }

    CTreeNode root = TreeMakeRootNode();
    CTreeNode a = TreeMakeStringNode("a");
    CTreeNode b = TreeMakeStringNode("b");
    CTreeNode a1 = TreeMakeStringNode("a1");
    CTreeNode a2 = TreeMakeStringNode("a2");
};

TEST_F(TreeWalkerTest, AdvanceVisitsInPreOrderAndStopsOnTheLastTopLevelNode) {
    CTreeWalker walker(root, CTreeNode());
    std::string visited = Name(walker.GetCurrentNode());
    while (walker.Advance()) visited += " " + Name(walker.GetCurrentNode());
    EXPECT_EQ(visited, "a a1 a2 b");
    EXPECT_EQ(Name(walker.GetCurrentNode()), "b");
    EXPECT_FALSE(walker.Advance());

    // The climb from the last node ends on its top-level ancestor.
    walker.SetCurrent(a2);
    // With b gone, a is the last top-level node. From a2 the climb finds no next sibling on the
    // way, so the walker ends on a.
    b.Unlink();
    EXPECT_FALSE(walker.Advance());
    EXPECT_EQ(Name(walker.GetCurrentNode()), "a");
}

TEST(TreeWalkerStartTest, StartPositions) {
    CTreeNode root = TreeMakeRootNode();
    CTreeWalker empty(root, CTreeNode());
    EXPECT_EQ(empty.GetState(), kWalkInsideNode);
    EXPECT_TRUE(empty.GetCurrentNode().IsEmpty());
    // A traversal of an empty tree ends at once: it never visits the root.
    EXPECT_FALSE(empty.Advance());
    // Repeated on purpose: the failed step must leave the walker inside the root. An empty tree is
    // no misuse, so the status stays 0.
    EXPECT_FALSE(empty.Advance());
    EXPECT_EQ(empty.GetState(), kWalkInsideNode);
    EXPECT_EQ(empty.status, 0);

    // Braces are needed: with parentheses this line would declare a function.
    CTreeWalker noRoot{CTreeNode(), CTreeNode()};
    EXPECT_EQ(noRoot.status, kWalkMisuse);
    EXPECT_TRUE(noRoot.GetCurrentNode().IsEmpty());
    EXPECT_FALSE(noRoot.Advance());
    // SetCurrent gives the state for standing on a node although there is no node, so Advance must
    // test for null in that state too.
    noRoot.SetCurrent(CTreeNode());
    EXPECT_FALSE(noRoot.Advance());
    CTreeWalker copy(noRoot);
    EXPECT_EQ(copy.status, kWalkMisuse);
}

// Retreat from a first child stops inside the parent, before that child, so the new node lands
// ahead of a1: a (new, a1, a2).
TEST_F(TreeWalkerTest, RetreatFromAFirstChildThenInsert) {
    CTreeWalker walker = At(a1, kWalkOnNode);
    walker.Retreat();
    EXPECT_EQ(walker.GetState(), kWalkInsideNode);
    EXPECT_TRUE(walker.GetCurrentNode().IsEmpty());
    CTreeNode added = TreeMakeStringNode("new");
    walker.Insert(added);
    EXPECT_TRUE(walker.GetCurrentNode().IsSame(added));
    EXPECT_TRUE(a.GetFirstChild().IsSame(added));
    EXPECT_EQ(a.GetChildCount(), 3);
}

TEST_F(TreeWalkerTest, StepPastTheLastSiblingThenInsert) {
    CTreeWalker walker = At(a2, kWalkOnNode);
    walker.StepForward();
    EXPECT_EQ(walker.GetState(), kWalkAfterNode);
    CTreeNode added = TreeMakeStringNode("new");
    walker.Insert(added);
    EXPECT_EQ(walker.GetState(), kWalkOnNode);
    EXPECT_TRUE(a.GetLastChild().IsSame(added));
    EXPECT_TRUE(walker.GetCurrentNode().IsSame(added));

    // Moving a linked node: it leaves its old place.
    walker.Insert(b);
    // The walker stood on the added node, so b went after it: a (a1, a2, new, b), and the root
    // keeps a alone.
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_TRUE(a.GetLastChild().IsSame(b));
    // A node that would close a loop is not inserted, and the walker stays.
    walker.Insert(a);
    EXPECT_TRUE(walker.GetCurrentNode().IsSame(b));
    EXPECT_TRUE(a.GetParent().IsSame(root));
    walker.Insert(CTreeNode());
    EXPECT_TRUE(walker.GetCurrentNode().IsSame(b));
}

TEST_F(TreeWalkerTest, TakeNodeStepsOffTheCurrentNode) {
    CTreeWalker walker = At(a2, kWalkOnNode);
    // {1} names the current node itself. It has a previous sibling, so the walker moves to a1;
    // when a1 is taken next, no sibling is left and the walker goes inside a.
    CTreeNode taken = walker.TakeNode(Pos({1}));
    EXPECT_TRUE(taken.IsSame(a2));
    EXPECT_TRUE(taken.GetParent().IsEmpty());
    EXPECT_TRUE(walker.GetCurrentNode().IsSame(a1));

    taken = walker.TakeNode(Pos({1}));
    EXPECT_TRUE(taken.IsSame(a1));
    EXPECT_EQ(walker.GetState(), kWalkInsideNode);
    EXPECT_EQ(a.GetChildCount(), 0);
    EXPECT_TRUE(walker.TakeNode(Pos({1})).IsEmpty());  // not on a node

    // Another node than the current one: the walker stays.
    CTreeWalker onRoot = At(a, kWalkOnNode);
    EXPECT_TRUE(onRoot.TakeNode(Pos({2})).IsSame(b));
    EXPECT_TRUE(onRoot.GetCurrentNode().IsSame(a));
    EXPECT_TRUE(onRoot.TakeNode(Pos({2})).IsEmpty());
}

// From a, {0} and {1} both mean a, {2} its next sibling b, and {1, 2} its second child. A step
// past the end of a chain, or below a childless node, gives an empty handle.
TEST_F(TreeWalkerTest, Resolve) {
    CTreeWalker walker = At(a, kWalkOnNode);
    EXPECT_TRUE(walker.Resolve(Pos({1})).IsSame(a));
    EXPECT_TRUE(walker.Resolve(Pos({0})).IsSame(a));
    EXPECT_TRUE(walker.Resolve(Pos({2})).IsSame(b));
    EXPECT_TRUE(walker.Resolve(Pos({1, 2})).IsSame(a2));
    EXPECT_TRUE(walker.Resolve(Pos({1, 3})).IsEmpty());
    EXPECT_TRUE(walker.Resolve(Pos({3})).IsEmpty());
    EXPECT_TRUE(walker.Resolve(Pos({2, 1})).IsEmpty());  // b has no child
    EXPECT_TRUE(At(a, kWalkInsideNode).Resolve(Pos({1})).IsEmpty());
    EXPECT_TRUE(At(a2, kWalkAfterNode).Resolve(Pos({1})).IsEmpty());
}

// Every operation from every state, on a node with children and siblings
// both ways (a1 in the middle of three) and on one without (b, last and
// childless).
TEST_F(TreeWalkerTest, StateTable) {
    // The tree becomes root: a (a1, mid (m1), a2), b, so mid has a child and a sibling on either
    // side.
    CTreeNode mid = TreeMakeStringNode("mid");
    a1.InsertAfter(mid);
    mid.AppendChild(TreeMakeStringNode("m1"));
    using Op = std::function<void(CTreeWalker&)>;
    const Op stepForward = [](CTreeWalker& w) { w.StepForward(); };
    const Op retreat = [](CTreeWalker& w) { w.Retreat(); };
    const Op descend = [](CTreeWalker& w) { w.DescendInto(); };
    const Op ascend = [](CTreeWalker& w) { w.AscendToParent(); };
    const Op advance = [](CTreeWalker& w) { w.Advance(); };
    const struct {
        const char* op;
        const Op& call;
        CTreeNode& from;
        int32_t state;
        const char* node;  // where the walker's current node is afterwards
        int32_t newState;
    } cases[] = {
        {"StepForward", stepForward, mid, kWalkOnNode, "a2", kWalkOnNode},
        {"StepForward", stepForward, b, kWalkOnNode, "b", kWalkAfterNode},
        {"StepForward", stepForward, mid, kWalkInsideNode, "m1", kWalkOnNode},
        {"StepForward", stepForward, b, kWalkInsideNode, "b", kWalkInsideNode},
        {"StepForward", stepForward, b, kWalkAfterNode, "b", kWalkAfterNode},
        {"Retreat", retreat, mid, kWalkOnNode, "a1", kWalkOnNode},
        {"Retreat", retreat, a1, kWalkOnNode, "a", kWalkInsideNode},
        {"Retreat", retreat, mid, kWalkInsideNode, "mid", kWalkInsideNode},
        {"Retreat", retreat, b, kWalkAfterNode, "b", kWalkOnNode},
        {"DescendInto", descend, mid, kWalkOnNode, "m1", kWalkOnNode},
        {"DescendInto", descend, b, kWalkOnNode, "b", kWalkInsideNode},
        {"DescendInto", descend, mid, kWalkInsideNode, "mid", kWalkInsideNode},
        {"DescendInto", descend, a2, kWalkAfterNode, "a2", kWalkInsideNode},
        {"AscendToParent", ascend, mid, kWalkOnNode, "a", kWalkOnNode},
        {"AscendToParent", ascend, mid, kWalkInsideNode, "mid", kWalkOnNode},
        {"AscendToParent", ascend, a2, kWalkAfterNode, "a", kWalkAfterNode},
        {"Advance", advance, mid, kWalkOnNode, "m1", kWalkOnNode},
        {"Advance", advance, a1, kWalkOnNode, "mid", kWalkOnNode},
        {"Advance", advance, a2, kWalkOnNode, "b", kWalkOnNode},
        {"Advance", advance, b, kWalkOnNode, "b", kWalkOnNode},
        {"Advance", advance, mid, kWalkInsideNode, "m1", kWalkOnNode},
        {"Advance", advance, b, kWalkInsideNode, "b", kWalkOnNode},
        {"Advance", advance, a1, kWalkInsideNode, "mid", kWalkOnNode},
        {"Advance", advance, a2, kWalkInsideNode, "b", kWalkOnNode},
        {"Advance", advance, a2, kWalkAfterNode, "a", kWalkOnNode},
        {"Advance", advance, b, kWalkAfterNode, "b", kWalkAfterNode},
    };
    for (const auto& c : cases) {
        // None of the operations changes the tree, so the rows do not depend on their order.
        CTreeWalker walker = At(c.from, c.state);
        c.call(walker);
        const std::string where =
            std::string(c.op) + " from " + Name(c.from) + " in state " + std::to_string(c.state);
        EXPECT_EQ(walker.GetState(), c.newState) << where;
        // Read the current node whatever the state: step onto it if needed.
        CTreeWalker probe(walker);
        // The probe is a copy, so these steps leave the walker's own state and status for the
        // checks. From these two states they change the state alone, not the node.
        if (probe.GetState() == kWalkInsideNode) probe.AscendToParent();
        if (probe.GetState() == kWalkAfterNode) probe.Retreat();
        EXPECT_EQ(Name(probe.GetCurrentNode()), c.node) << where;
        // Going down from inside a node is the one misuse in the table; all other rows must leave
        // the status at 0.
        EXPECT_EQ(walker.status, std::string(c.op) == "DescendInto" && c.state == kWalkInsideNode
                                     ? kWalkMisuse
                                     : 0)
            << where;
    }
}

// Pre-order by recursion, the reference for Advance.
void PreOrder(const CTreeNode& node, std::vector<const CTreeNodeRep*>& out) {
    // The start node itself is left out, as the walker never visits its limit.
    for (CTreeNode child = node.GetFirstChild(); !child.IsEmpty(); child.MoveToNextSibling()) {
        out.push_back(child.GetRep());
        PreOrder(child, out);
    }
}

TEST(TreeWalkerRandomTest, AdvanceMatchesARecursivePreOrder) {
    std::mt19937 random(107);
    for (int tree = 0; tree < 50; ++tree) {
        CTreeNode root = TreeMakeRootNode();
        std::vector<CTreeNode> nodes = {root};
        // At least one node below the root, so the first GetCurrentNode after the start is not
        // empty.
        const int size = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < size; ++i) {
            CTreeNode node = TreeMakeStringNode("n");
            // The parent comes from the nodes made so far, the root included, so the result is one
            // tree without loops.
            nodes[random() % nodes.size()].AppendChild(node);
            nodes.push_back(node);
        }
        std::vector<const CTreeNodeRep*> expected;
        PreOrder(root, expected);
        std::vector<const CTreeNodeRep*> visited;
        CTreeWalker walker(root, CTreeNode());
        visited.push_back(walker.GetCurrentNode().GetRep());
        while (walker.Advance()) visited.push_back(walker.GetCurrentNode().GetRep());
        // Compares bodies, not texts: all the nodes below the root are named n, so names could not
        // show a wrong order.
        EXPECT_EQ(visited, expected) << "tree " << tree;
    }
}

}  // namespace
