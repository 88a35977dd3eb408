#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

namespace NT = MTBase::RuleNodeType;

class RuleTreeActionsTest : public RuleRunFixture {
  protected:
    // Runs `body` as a kind-10 procedure (the pattern walker starts on the
    // root's last child); the printed text.
    std::string RunBody(const std::string& body) {
        Add("procedure 10 main\n" + body + "\n  Return\n");
        return RunClean("main");
    }
    CRuleFrame& Frame() const { return *handle->GetCurrentFrame(); }
};

const char* const kPrintCurrent = "  PushSynthAttr . - 0\n  print\n";

TEST_F(RuleTreeActionsTest, WalkerTakingAndMovingNodes) {
    struct Case {
        const char* tree;
        std::string body;
        const char* printed;
        const char* shape;
    };
    const std::string print = kPrintCurrent;
    for (const Case& c : {
             // Taking the current node steps back to its previous sibling.
             Case{"A,B,C", "  SetNodeRack . 0\n" + print, "B", "A,B"},
             // A first child: the walker ends inside the parent.
             Case{"A(A1,A2)",
                  "  DescendInto\n  SetNodeRack . 0\n" + print + "  AscendToParent\n" + print, "A",
                  "A(A2)"},
             // Another sibling: the walker stays; MoveNode puts it after.
             Case{"A(A1,A2,A3)", "  DescendInto\n  SetNodeRack 3 0\n  MoveNode 0\n" + print, "A3",
                  "A(A1,A3,A2)"},
             // Moving one register twice leaves the tree sound.
             Case{"A(A1,A2,A3)", "  DescendInto\n  SetNodeRack 3 0\n  MoveNode 0\n  MoveNode 0\n",
                  "", "A(A1,A3,A2)"},
             // DefAllGroup takes every match; MoveAllGroup keeps the order.
             Case{"A(A1,A2,A3,A4)",
                  "  DescendInto\n  DefAllGroup 2 0\n  AscendToParent\n  MoveAllGroup 0\n", "",
                  "A(A1),A2,A3,A4"},
             // Moving the group again after it went back in keeps the tree
             // sound: each node is taken out before it is linked.
             Case{"A(A1,A2,A3,A4)",
                  "  DescendInto\n  DefAllGroup 2 0\n  AscendToParent\n  MoveAllGroup 0\n"
                  "  MoveAllGroup 0\n",
                  "", "A(A1),A2,A3,A4"},
             // RemoveReferenced changes nothing.
             Case{"A", "  RemoveReferenced\n", "", "A"},
         }) {
        tree = MakeTestTree(c.tree);
        EXPECT_EQ(RunBody(c.body), c.printed) << c.body;
        EXPECT_EQ(TestTreeShape(tree), c.shape) << c.body;
    }
}

TEST_F(RuleTreeActionsTest, DefAllGroupStopsAtThirtyTwoNodes) {
    std::string shape = "A(";
    for (int i = 0; i < 34; ++i) shape += (i > 0 ? ",X" : "X") + std::to_string(i);
    tree = MakeTestTree(shape + ")");
    RunBody("  DescendInto\n  DefAllGroup 2 0\n");
    EXPECT_EQ(Frame().groupCount, 32);
    EXPECT_EQ(TestTreeShape(tree), "A(X0,X33)");
    EXPECT_EQ(TestTreeShape(Frame().groups[31].GetParent()), "");
    EXPECT_EQ(RuleNodeLabel(Frame().groups[31]).GetText(), std::string("X32"));
}

TEST_F(RuleTreeActionsTest, DeleteStepsBackAndRecordsTheLeaves) {
    tree = MakeTestTree("B");
    CTreeNode a = MakeTestNode(110, "A");
    for (const auto& [type, name] : {std::pair{50, "w1"}, std::pair{53, "start"},
                                     std::pair{52, "comma"}, std::pair{56, "str"}}) {
        a.AppendChild(MakeTestNode(type, name));
    }
    CTreeNode group = MakeTestNode(110, "G");
    group.AppendChild(MakeTestNode(50, "w2"));
    a.AppendChild(group);
    tree.AppendChild(a);
    EXPECT_EQ(RunBody("  Delete\n" + std::string(kPrintCurrent)), "B");
    EXPECT_EQ(TestTreeShape(tree), "B");
    std::string leaves;
    for (uint32_t i = 0; i < Frame().consumedLeaves.GetSize(); ++i) {
        leaves += RuleNodeLabel(Frame().consumedLeaves.GetAt(i)).GetText() + std::string(" ");
    }
    EXPECT_EQ(leaves, "w1 comma str w2 ");
}

TEST(RuleFrameLeaves, AnyDepthOfTree) {
    // Rules can nest groups without end: the leaves are found without
    // recursion.
    CTreeNode top = MakeTestNode(110, "top");
    CTreeNode at = top;
    for (int i = 0; i < 200000; ++i) {
        CTreeNode inner = MakeTestNode(110, "g");
        at.AppendChild(inner);
        at = inner;
    }
    at.AppendChild(MakeTestNode(50, "deep"));
    top.AppendChild(MakeTestNode(50, "last"));
    CRuleFrame frame(nullptr, "main", nullptr, TreeMakeRootNode(), nullptr, nullptr);
    frame.AddConsumedLeaves(top);
    ASSERT_EQ(frame.consumedLeaves.GetSize(), 2u);
    EXPECT_STREQ(RuleNodeLabel(frame.consumedLeaves.GetAt(0)).GetText(), "deep");
    EXPECT_STREQ(RuleNodeLabel(frame.consumedLeaves.GetAt(1)).GetText(), "last");
}

TEST_F(RuleTreeActionsTest, CreatedNodesAreRecordedButNotGroupsOrAuxNodes) {
    tree = MakeTestTree("A");
    EXPECT_EQ(RunBody("  SetNodeRack . 0\n  AddGroup 100\n  AddPunctuation 1\n"
                      "  PushConstant \"x\"\n  AddStringNode\n  AddAuxNode 0 1\n"),
              "");
    ASSERT_EQ(Frame().createdNodes.GetSize(), 2u);
    EXPECT_EQ(Frame().createdNodes.GetAt(0).GetNodeType(), NT::PunctNode);
    EXPECT_EQ(Frame().createdNodes.GetAt(1).GetNodeType(), NT::StringNode);
    // The walker was inside the root: each node goes after the one before.
    const CTreeNode first = tree.GetFirstChild();
    EXPECT_EQ(first.GetNodeType(), 100);
    EXPECT_EQ(first.GetNextSibling().GetNodeType(), NT::PunctNode);
    EXPECT_EQ(first.GetNextSibling().GetNextSibling().GetNodeType(), NT::StringNode);
    EXPECT_EQ(tree.GetLastChild().GetNodeType(), NT::AuxNode);
}

TEST_F(RuleTreeActionsTest, ReferencesBetweenRegisterAndCurrentNode) {
    // The word is taken into register 0, the group before it (now current)
    // makes it its primary reference, and the word goes back.
    tree = TreeMakeRootNode();
    CTreeNode group = TreeMakeGroupNode(100, CTreeNode());
    CTreeNode word = MakeTestNode(50, "w");
    tree.AppendChild(group);
    tree.AppendChild(word);
    RunBody("  SetNodeRack . 0\n  SetPrimaryRef 0\n  MoveNode 0\n");
    EXPECT_TRUE(group.GetPrimaryRef().IsSame(word));
    EXPECT_TRUE(tree.GetFirstChild().IsSame(group));
    EXPECT_TRUE(tree.GetLastChild().IsSame(word));

    // The other way round: the group in the register drops the word.
    tree = TreeMakeRootNode();
    tree.AppendChild(word);
    tree.AppendChild(group);
    RunBody("  SetNodeRack . 0\n  RemoveRef 0\n  MoveNode 0\n");
    EXPECT_TRUE(group.GetPrimaryRef().IsEmpty());
    EXPECT_TRUE(tree.GetLastChild().IsSame(group));
}

}  // namespace
