// Navigation and structure changes of the node handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "mt/engine/core/testing/fake_tree_node.h"
#include "mt/engine/core/tree_node.h"

namespace {

// The length is passed along, so the copy does not depend on a terminator.
std::string Text(const MTBase::CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Nodes named by index, with the shape a test gives them.
struct Forest {
    explicit Forest(int count) {
        // The nodes count their destructions here, so a forest stays put.
        for (int i = 0; i < count; ++i) nodes.push_back(MakeFakeNode(&destroyed));
    }
    Forest(const Forest&) = delete;
    Forest& operator=(const Forest&) = delete;
    CTreeNode& operator[](int i) { return nodes[static_cast<size_t>(i)]; }

    // The children of node i by index, "-" for a node not in the forest.
    std::string Children(int i) {
        // The names are joined without a separator: "451" means children 4, 5 and 1. This reads
        // clearly only for indexes below 10.
        std::string text;
        for (CTreeNode c = (*this)[i].GetFirstChild(); !c.IsEmpty(); c.MoveToNextSibling()) {
            text += Name(c.GetRep());
        }
        return text;
    }
    std::string Name(const CTreeNodeRep* body) {
        for (size_t k = 0; k < nodes.size(); ++k) {
            if (nodes[k].GetRep() == body) return std::to_string(k);
        }
        return "-";
    }

    // The counter is declared before the nodes, so it is destroyed after them and their
    // destructors can still add to it.
    int destroyed = 0;
    std::vector<CTreeNode> nodes;
};

// 0 (root) with children 1, 2, 3; 3 with children 4, 5; 4 with child 6.
void BuildSample(Forest& f) {
    f[0].AppendChild(f[1]);
    f[0].AppendChild(f[2]);
    f[0].AppendChild(f[3]);
    f[3].AppendChild(f[4]);
    f[3].AppendChild(f[5]);
    f[4].AppendChild(f[6]);
}

TEST(TreeNavigationTest, ChildrenAndAncestors) {
    Forest f(7);
    BuildSample(f);
    // Child numbers start at 1, and 0 also gives the first child; a number past the end gives an
    // empty handle.
    EXPECT_TRUE(f[0].GetChild(0).IsSame(f[1]));
    EXPECT_TRUE(f[0].GetChild(1).IsSame(f[1]));
    EXPECT_TRUE(f[0].GetChild(3).IsSame(f[3]));
    EXPECT_TRUE(f[0].GetChild(4).IsEmpty());
    EXPECT_TRUE(f[0].GetLastChild().IsSame(f[3]));
    EXPECT_TRUE(f[3].GetPrevSibling().IsSame(f[2]));
    EXPECT_TRUE(f[1].GetPrevSibling().IsEmpty());
    EXPECT_TRUE(f[6].GetTopmost().IsSame(f[0]));
    EXPECT_TRUE(f[0].GetTopmost().IsSame(f[0]));
    EXPECT_EQ(f[6].GetDepth(), 3);
    EXPECT_EQ(f[0].GetDepth(), 0);
    // A child's index counts from 1, which leaves 0 for a node without a parent.
    EXPECT_EQ(f[3].GetChildIndex(), 3);
    EXPECT_EQ(f[0].GetChildIndex(), 0);
    // The path lists child numbers from below the root down to the node: node 4 is the first child
    // of node 3, which is the root's third child. The root itself adds no number.
    EXPECT_EQ(Text(f[4].GetIndexPath()), "3.1");
    EXPECT_EQ(Text(f[2].GetIndexPath()), "2");
    EXPECT_EQ(Text(f[6].GetIndexPath()), "3.1.1");
    EXPECT_EQ(Text(f[0].GetIndexPath()), "");
    // Once unlinked, the node is the top of its own tree, so its path is empty and the old root's
    // count falls from 3 to 2.
    f[2].Unlink();
    EXPECT_EQ(Text(f[2].GetIndexPath()), "");
    EXPECT_EQ(f[0].GetChildCount(), 2);

    // The walk goes from 1 straight to 3, because node 2 was just taken out and its neighbours
    // were joined.
    CTreeNode walk = f[0].GetFirstChild();
    walk.MoveToNextSibling();
    EXPECT_TRUE(walk.IsSame(f[3]));
    walk.MoveToNextSibling();
    EXPECT_TRUE(walk.IsEmpty());
}

// Each call must answer without a body to ask: an empty handle, zero or an empty text.
TEST(TreeNavigationTest, TheEmptyHandleAnswersEmpty) {
    const CTreeNode empty;
    EXPECT_TRUE(empty.GetParent().IsEmpty());
    EXPECT_TRUE(empty.GetChild(1).IsEmpty());
    EXPECT_TRUE(empty.GetLastChild().IsEmpty());
    EXPECT_TRUE(empty.GetTopmost().IsEmpty());
    EXPECT_EQ(empty.GetDepth(), 0);
    EXPECT_EQ(empty.GetChildCount(), 0);
    EXPECT_EQ(Text(empty.GetIndexPath()), "");
    EXPECT_EQ(empty.GetNodeType(), 0);
    EXPECT_TRUE(empty.GetPrimaryRef().IsEmpty());
    EXPECT_EQ(empty.AddRootItem(empty), 0);
}

TEST(TreeNavigationTest, LinksCarryTheStatusOfTheirInsertion) {
    Forest f(3);
    f[0].status = 4;
    f[1].status = 7;
    // The first-child link copies the status of the inserted handle, 7, and the parent link that
    // of the handle the call was made on, 4.
    f[0].PrependChild(f[1]);
    // The second child takes over the parent link of its sibling, status included, so it also
    // shows 4. The sibling link is set to 0.
    f[1].InsertAfter(f[2]);
    EXPECT_EQ(f[0].GetFirstChild().status, 7);
    EXPECT_EQ(f[1].GetParent().status, 4);
    EXPECT_EQ(f[2].GetParent().status, 4);
    EXPECT_EQ(f[1].GetNextSibling().status, 0);
}

TEST(TreeStructureTest, InsertAfterMovesANodeAcrossParents) {
    Forest f(7);
    BuildSample(f);
    // Node 1 leaves the root and lands behind 5, which turns "123" into "23" and "45" into "451".
    f[5].InsertAfter(f[1]);
    EXPECT_EQ(f.Children(0), "23");
    EXPECT_EQ(f.Children(3), "451");
    EXPECT_TRUE(f[1].GetParent().IsSame(f[3]));

    // Without a parent nothing happens to either side.
    Forest lone(2);
    // The missing parent is noticed before the node is taken out, so node 2 must still be in its
    // old tree.
    lone[0].InsertAfter(f[2]);
    lone[0].InsertBefore(f[2]);
    EXPECT_EQ(f.Children(0), "23");
    EXPECT_TRUE(lone[0].GetNextSibling().IsEmpty());
}

TEST(TreeStructureTest, InsertBeforeAndPrependChildTakeALinkedNodeOutFirst) {
    Forest f(7);
    BuildSample(f);
    f[1].InsertBefore(f[5]);
    EXPECT_EQ(f.Children(0), "5123");
    EXPECT_EQ(f.Children(3), "4");
    f[3].PrependChild(f[2]);
    EXPECT_EQ(f.Children(0), "513");
    EXPECT_EQ(f.Children(3), "24");
    f[3].PrependChild(f[4]);  // a later child moves to the front
    EXPECT_EQ(f.Children(3), "42");
    // The children stand as "42", so the last child is 2; node 4 is taken out and put behind it,
    // giving "24".
    f[3].AppendChild(f[4]);
    EXPECT_EQ(f.Children(3), "24");
    EXPECT_EQ(f[3].GetChildCount(), 2);
    EXPECT_EQ(f[0].GetChildCount(), 3);
}

// The tree must come out unchanged from each call, which shows that the loop check runs before the
// node is taken out.
TEST(TreeStructureTest, ChangesThatWouldLoopDoNothing) {
    Forest f(7);
    BuildSample(f);
    // Node 3 has children, so this becomes an insertion after 5, refused because the new parent
    // would be node 3 itself.
    f[3].AppendChild(f[3]);   // under itself
    f[4].AppendChild(f[3]);   // under its descendant
    f[6].PrependChild(f[0]);  // the root under a descendant
    // The new parent would be 4, whose chain upwards is 4, 3, 0; node 3 is in it.
    f[6].InsertBefore(f[3]);  // next to a descendant
    f[5].InsertAfter(f[3]);   // next to its own child
    f[3].InsertAfter(f[3]);   // next to itself
    f[3].InsertBefore(f[3]);
    EXPECT_EQ(f.Children(0), "123");
    EXPECT_EQ(f.Children(3), "45");
    EXPECT_EQ(f.Children(4), "6");
    EXPECT_TRUE(f[0].GetParent().IsEmpty());
}

TEST(TreeStructureTest, RemoveTellsEveryAncestor) {
    int destroyed = 0;
    // The bare pointers give access to the recorded `removed` lists; the handles below own the
    // bodies.
    auto* group = new CFakeGroupNodeRep(100, &destroyed);
    auto* top = new CFakeGroupNodeRep(107, &destroyed);
    CTreeNode groupNode(group);
    CTreeNode topNode(top);
    CTreeNode word = MakeFakeNode(&destroyed, 50);
    topNode.AppendChild(groupNode);
    groupNode.AppendChild(word);
    groupNode.SetPrimaryRef(word);
    // The word is unlinked first, then the group and the top are told in turn. The top records it
    // too, although it never referred to the word.
    word.Remove();
    EXPECT_TRUE(groupNode.GetPrimaryRef().IsEmpty());
    EXPECT_EQ(group->removed, std::vector<const CTreeNodeRep*>{word.GetRep()});
    EXPECT_EQ(top->removed, std::vector<const CTreeNodeRep*>{word.GetRep()});
    EXPECT_EQ(groupNode.GetChildCount(), 0);

    // Unlink tells no one.
    groupNode.AppendChild(word);
    word.Unlink();
    // The list still has the one entry from Remove.
    EXPECT_EQ(group->removed.size(), 1u);
    topNode.Release();
    groupNode.Release();
    word.Release();
    EXPECT_EQ(destroyed, 3);
}

// A plain model of a forest: each node's parent and ordered children.
struct Model {
    // A parent of -1 marks a node without one, so the model starts as separate single nodes.
    explicit Model(int count) : parent(count, -1), children(count) {}

    // The climb starts at `of` itself, so a node counts as its own ancestor here, as it does in
    // the handle's loop check.
    bool IsSelfOrAncestor(int node, int of) const {
        for (int up = of; up != -1; up = parent[up]) {
            if (up == node) return true;
        }
        return false;
    }
    // Only the link to the parent is cut; the node keeps its own children.
    void Detach(int node) {
        if (parent[node] == -1) return;
        auto& siblings = children[parent[node]];
        siblings.erase(std::find(siblings.begin(), siblings.end(), node));
        parent[node] = -1;
    }
    void Link(int node, int under, size_t position) {
        children[under].insert(children[under].begin() + static_cast<std::ptrdiff_t>(position),
                               node);
        parent[node] = under;
    }
    size_t PositionOf(int node) const {
        const auto& siblings = children[parent[node]];
        return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), node) -
                                   siblings.begin());
    }
    // Next to `at` (after when `after`), under its parent.
    void InsertNextTo(int at, int node, bool after) {
        // These are the same refusals as in ReadyToLink. Parent links are enough for the loop test
        // here because the random test sets no references.
        if (parent[at] == -1 || IsSelfOrAncestor(node, at)) return;
        Detach(node);
        // The position is looked up after Detach, since taking the node out may shift it. With
        // children 1, 2, 3, moving 1 behind 3 finds 3 at position 1 and inserts at 2, giving 2, 3,
        // 1.
        Link(node, parent[at], PositionOf(at) + (after ? 1 : 0));
    }
    void InsertUnder(int at, int node, bool last) {
        if (IsSelfOrAncestor(node, at)) return;
        Detach(node);
        // The size is also read after Detach, so a child that moves to the end of its own list
        // gets a valid position.
        Link(node, at, last ? children[at].size() : 0);
    }

    std::vector<int> parent;
    std::vector<std::vector<int>> children;
};

// The links of every node agree with the model, and each node's count is
// the test's own handle, its holding link and its children's parent links.
void ExpectMatches(Forest& f, const Model& model) {
    for (int i = 0; i < static_cast<int>(f.nodes.size()); ++i) {
        const CTreeNodeRep* body = f[i].GetRep();
        const auto& expected = model.children[static_cast<size_t>(i)];
        ASSERT_EQ(body->childCount, static_cast<int32_t>(expected.size())) << "node " << i;
        const CTreeNodeRep* prev = nullptr;
        const CTreeNodeRep* child = body->firstChild.GetRep();
        // The forward links, the parent links and the uncounted `prevSibling` pointers are checked
        // in one walk.
        for (int k : expected) {
            ASSERT_EQ(child, f[k].GetRep()) << "node " << i;
            ASSERT_EQ(child->parent.GetRep(), body);
            ASSERT_EQ(child->prevSibling, prev);
            prev = child;
            child = child->nextSibling.GetRep();
        }
        // A child left over here would be linked without being in the model.
        ASSERT_EQ(child, nullptr);
        const bool linked = model.parent[static_cast<size_t>(i)] != -1;
        ASSERT_EQ(linked, body->parent.GetRep() != nullptr);
        if (!linked) {
            // A node without a parent must not keep a link into its old row of siblings.
            ASSERT_TRUE(body->nextSibling.IsEmpty());
        }
        // A leaf under a parent has 1 + 1 + 0 = 2, and a root with two children 1 + 0 + 2 = 3. A
        // count that is off by one shows here before it becomes a leak or an early deletion.
        ASSERT_EQ(body->refcount, 1u + (linked ? 1u : 0u) + static_cast<uint32_t>(expected.size()))
            << "node " << i;
    }
}

TEST(TreeStructureTest, RandomChangesMatchAPlainModel) {
    constexpr int kNodes = 24;
    Forest f(kNodes);
    Model model(kNodes);
    // The seed is fixed, so each run draws from the same generator sequence.
    std::mt19937 random(37);
    std::uniform_int_distribution<int> pick(0, kNodes - 1);
    std::uniform_int_distribution<int> operation(0, 5);
    for (int step = 0; step < 10000; ++step) {
        const int at = pick(random);
        // The two picks may be the same node or may form a loop, so refused changes are tried
        // along with the real ones.
        const int node = pick(random);
        switch (operation(random)) {
            case 0:
                f[at].InsertBefore(f[node]);
                model.InsertNextTo(at, node, false);
                break;
            case 1:
                f[at].InsertAfter(f[node]);
                model.InsertNextTo(at, node, true);
                break;
            case 2:
                f[at].PrependChild(f[node]);
                model.InsertUnder(at, node, false);
                break;
            case 3:
                f[at].AppendChild(f[node]);
                model.InsertUnder(at, node, true);
                break;
            case 4:
                f[at].Unlink();
                model.Detach(at);
                break;
            default:
                // Without references, Remove and Unlink change the shape alike, so both use the
                // same model step.
                f[at].Remove();
                model.Detach(at);
                break;
        }
        // Comparing after each change ties a mismatch to the step that caused it.
        ExpectMatches(f, model);
        // A failed ASSERT only leaves ExpectMatches, so the loop has to be stopped here.
        if (HasFatalFailure()) FAIL() << "after step " << step;
    }
    // The handles go one at a time, so trees lose their tops while the test still holds nodes
    // further down. However they come apart, each of the 24 bodies must be destroyed exactly once.
    f.nodes.clear();
    EXPECT_EQ(f.destroyed, kNodes);
}

}  // namespace
