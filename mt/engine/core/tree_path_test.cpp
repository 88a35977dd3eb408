// Node addresses: ResolvePath, GetNodeAt and PathTo.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/testing/fake_tree_node.h"
#include "mt/engine/core/tree_node.h"

namespace {

using MTBase::CNodePath;
using MTBase::CNodePathStep;
using MTBase::kNodeStepAncestor;
using MTBase::kNodeStepChild;
using MTBase::kNodeStepItem;
using MTBase::kNodeStepParent;
namespace NodeType = MTBase::RuleNodeType;

// Steps are appended in the order given. In an item step the second value is the high byte of the
// child number and the third the low byte, so {kNodeStepItem, 0, 2} means child 2 and
// {kNodeStepItem, 1, 44} would mean child 300.
CNodePath Path(std::initializer_list<CNodePathStep> steps) {
    CNodePath path;
    for (const CNodePathStep& step : steps) path.AppendStep(step.kind, step.arg, step.arg2);
    return path;
}

// root (Root): a (NounPhrase, primary a2), b (WordNode), c (PunctNode);
// a: a1 (WordNode), a2 (VerbPhrase); a2: a21 (WordNode), a22 (PunctNode).
class TreePathTest : public ::testing::Test {
  protected:
    // The order of the calls fixes the child numbers the tests use: under the root `a` is 1, `b`
    // is 2 and `c` is 3.
    TreePathTest() {
        root.AppendChild(a);
        root.AppendChild(b);
        root.AppendChild(c);
        a.AppendChild(a1);
        a.AppendChild(a2);
        a2.AppendChild(a21);
        a2.AppendChild(a22);
        a.SetPrimaryRef(a2);
    }

    CTreeNode root = MakeFakeNode(nullptr, NodeType::Root);
    // `a` and `a2` get group bodies because the tests set primary references on them.
    CTreeNode a{new CFakeGroupNodeRep(NodeType::NounPhrase)};
    CTreeNode a2{new CFakeGroupNodeRep(NodeType::VerbPhrase)};
    CTreeNode b = MakeFakeNode(nullptr, NodeType::WordNode);
    CTreeNode c = MakeFakeNode(nullptr, NodeType::PunctNode);
    CTreeNode a1 = MakeFakeNode(nullptr, NodeType::WordNode);
    CTreeNode a21 = MakeFakeNode(nullptr, NodeType::WordNode);
    CTreeNode a22 = MakeFakeNode(nullptr, NodeType::PunctNode);
};

// Child 0 equals child 1 because the sibling walk starts counting at 1. The root is never an
// ancestor because the climb stops there before comparing types. Along the primaries, `a` first
// yields a1, then its primary a2 yields a21, and a2 has no primary, so a21 is the answer.
TEST_F(TreePathTest, ResolvePathStepByStep) {
    // The table keeps references, so this empty handle needs a name and must live as long as the
    // table.
    const CTreeNode none;
    const struct {
        const char* what;
        const CTreeNode& from;
        CNodePath path;
        const CTreeNode& expected;
    } cases[] = {
        {"empty path", a1, CNodePath(), a1},
        {"child 2", root, Path({{kNodeStepItem, 0, 2}}), b},
        {"child 0 is the first", root, Path({{kNodeStepItem, 0, 0}}), a},
        {"child past the end", root, Path({{kNodeStepItem, 0, 9}}), none},
        {"two child steps", root, Path({{kNodeStepItem, 0, 1}, {kNodeStepItem, 0, 2}}), a2},
        {"child of type", root, Path({{kNodeStepChild, NodeType::PunctNode, 0}}), c},
        {"no child of type", root, Path({{kNodeStepChild, NodeType::AuxNode, 0}}), none},
        {"parent", a1, Path({{kNodeStepParent, 0, 0}}), a},
        {"parent of the root", root, Path({{kNodeStepParent, 0, 0}}), none},
        {"a step after nothing", root, Path({{kNodeStepParent, 0, 0}, {kNodeStepItem, 0, 1}}),
         none},
        {"ancestor of type", a21, Path({{kNodeStepAncestor, NodeType::NounPhrase, 0}}), a},
        {"ancestor is the parent", a21, Path({{kNodeStepAncestor, NodeType::VerbPhrase, 0}}), a2},
        {"ancestor reaching the root", a21, Path({{kNodeStepAncestor, NodeType::Statement, 0}}),
         none},
        {"the root is never an ancestor", a21, Path({{kNodeStepAncestor, NodeType::Root, 0}}),
         none},
        {"referenced child along the primaries", a,
         Path({{kNodeStepPrimaryChild, NodeType::WordNode, 0}}), a21},
        {"referenced child, none in a primary", a,
         Path({{kNodeStepPrimaryChild, NodeType::NounPhrase, 0}}), none},
        {"referenced child without a primary", root,
         Path({{kNodeStepPrimaryChild, NodeType::PunctNode, 0}}), c},
        {"unknown kind stays", b, Path({{9, 1, 1}}), b},
    };
    // The loop variable hides the fixture's node `c`. Each case is checked as a bare body and
    // again as a handle.
    for (const auto& c : cases) {
        EXPECT_EQ(c.from.ResolvePath(c.path), c.expected.GetRep()) << c.what;
        EXPECT_TRUE(c.from.GetNodeAt(c.path).IsSame(c.expected)) << c.what;
    }
}

TEST_F(TreePathTest, PrimaryReferencesThatGoRoundReachNothing) {
    // Both nodes have a WordNode child, so only the cycle check can end the walk. It goes a, a2,
    // and the mark moves to a2 after the first step; then a again, then a2, which is the mark, and
    // the result is null.
    a2.SetPrimaryRef(a);
    const CNodePath path = Path({{kNodeStepPrimaryChild, NodeType::WordNode, 0}});
    EXPECT_EQ(a.ResolvePath(path), nullptr);
    // Here the very first step lands on the starting mark.
    a2.SetPrimaryRef(a2);  // a reference to itself
    EXPECT_EQ(a2.ResolvePath(path), nullptr);
    a2.SetPrimaryRef(CTreeNode());  // the tree can die again
}

TEST_F(TreePathTest, PathToSelfAndSiblings) {
    // A path to the node itself has no steps, and neither has one from an empty handle, so the
    // length alone does not tell the two apart.
    EXPECT_EQ(a1.PathTo(a1).GetStepCount(), 0u);
    EXPECT_EQ(CTreeNode().PathTo(a1).GetStepCount(), 0u);
    // Both nodes have depth 1, so one round climbs from `b` and records child number 3 for `c`;
    // both sides then meet at the root.
    EXPECT_TRUE(b.PathTo(c).Equals(Path({{kNodeStepParent, 0, 0}, {kNodeStepItem, 0, 3}})));
    // The child numbers are gathered from the target upwards as 2, 2, 1 and written in reverse.
    EXPECT_TRUE(root.PathTo(a22).Equals(
        Path({{kNodeStepItem, 0, 1}, {kNodeStepItem, 0, 2}, {kNodeStepItem, 0, 2}})));
    // Going from depth 3 to depth 1 takes two steps up to reach the same depth, then a third to
    // the common root before child 2.
    EXPECT_TRUE(a21.PathTo(b).Equals(Path({{kNodeStepParent, 0, 0},
                                           {kNodeStepParent, 0, 0},
                                           {kNodeStepParent, 0, 0},
                                           {kNodeStepItem, 0, 2}})));
}

// All 64 ordered pairs are tried, each node with itself included: following the path from one node
// must end at the other.
TEST_F(TreePathTest, APathToLeadsThere) {
    const std::vector<CTreeNode*> nodes = {&root, &a, &b, &c, &a1, &a2, &a21, &a22};
    for (const CTreeNode* from : nodes) {
        for (const CTreeNode* to : nodes) {
            EXPECT_EQ(from->ResolvePath(from->PathTo(*to)), to->GetRep())
                << MTBase::CStrDyn(from->PathTo(*to).Format()).GetText();
        }
    }
}

// Child numbers above one byte lead to their own child; a path that cannot
// be written is refused (empty), never cut or wrapped.
TEST(TreePathLimitsTest, WideChildNumbersAndDeepPaths) {
    CTreeNode flat = MakeFakeNode(nullptr, NodeType::Root);
    std::vector<CTreeNode> children;
    for (int i = 0; i < 300; ++i) {
        children.push_back(MakeFakeNode(nullptr, NodeType::WordNode));
        flat.AppendChild(children.back());
    }
    // The numbers lie on both sides of the byte boundary: 255 is stored as 0 and 255, 256 as 1 and
    // 0, 300 as 1 and 44.
    for (const int n : {1, 255, 256, 257, 300}) {
        const CNodePath path = flat.PathTo(children[n - 1]);
        EXPECT_EQ(flat.ResolvePath(path), children[n - 1].GetRep()) << n;
        EXPECT_EQ(std::string(path.Format().GetText()), "CurNode." + std::to_string(n));
        // The same child is reached from a sibling, through the parent. For n = 1 the path is
        // empty, as start and target are one node.
        EXPECT_EQ(children[0].ResolvePath(children[0].PathTo(children[n - 1])),
                  children[n - 1].GetRep())
            << n;
    }

    CTreeNode top = MakeFakeNode(nullptr, NodeType::Root);
    CTreeNode deepest = top;
    // A node at depth d needs d item steps from the top, so kMaxSteps is the last depth that fits
    // and the loop goes one beyond it.
    for (uint32_t depth = 1; depth <= MTBase::CNodePathBody::kMaxSteps + 1; ++depth) {
        CTreeNode child = MakeFakeNode(nullptr, NodeType::WordNode);
        deepest.AppendChild(child);
        deepest = child;
        const CNodePath path = top.PathTo(deepest);
        if (depth <= MTBase::CNodePathBody::kMaxSteps) {
            EXPECT_EQ(top.ResolvePath(path), deepest.GetRep()) << depth;
        } else {
            // The step count is checked because an empty path resolves to the starting node, not
            // to nothing.
            EXPECT_EQ(path.GetStepCount(), 0u) << depth;
        }
    }
}

}  // namespace
