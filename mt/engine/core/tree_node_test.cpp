#include "mt/engine/core/tree_node.h"

#include <gtest/gtest.h>

#include "mt/engine/core/testing/fake_tree_node.h"

namespace {

TEST(TreeNodeHandleTest, EmptyHandle) {
    CTreeNode empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(CTreeNode(nullptr).IsEmpty());
    empty.Release();
    empty.Attach(nullptr);
    CTreeNode copy(empty);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.status, 0);
}

TEST(TreeNodeHandleTest, CopiesShareAndTheLastReleaseDeletesOnce) {
    int destroyed = 0;
    {
        CTreeNode node = MakeFakeNode(&destroyed);
        node.status = 7;
        CTreeNodeRep* body = node.GetRep();
        EXPECT_EQ(body->refcount, 1u);

        CTreeNode copy(node);
        EXPECT_EQ(copy.GetRep(), body);
        EXPECT_EQ(copy.status, 7);
        CTreeNode assigned;
        assigned = copy;
        EXPECT_EQ(body->refcount, 3u);

        node.Release();
        EXPECT_TRUE(node.IsEmpty());
        EXPECT_EQ(node.status, 7);
        node.Release();  // a second release of the same handle drops nothing
        copy.Release();
        EXPECT_EQ(body->refcount, 1u);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(TreeNodeHandleTest, AssignOfTheSameBodyCopiesOnlyTheStatus) {
    int destroyed = 0;
    CTreeNode node = MakeFakeNode(&destroyed);
    CTreeNode other(node);
    other.status = 3;
    node.Assign(other);
    EXPECT_EQ(node.status, 3);
    EXPECT_EQ(node.GetRep()->refcount, 2u);
    node.Assign(node);
    EXPECT_EQ(node.GetRep()->refcount, 2u);
    EXPECT_EQ(destroyed, 0);
}

TEST(TreeNodeHandleTest, AssignReleasesTheOldBody) {
    int destroyedOld = 0;
    int destroyedNew = 0;
    CTreeNode node = MakeFakeNode(&destroyedOld);
    CTreeNode other = MakeFakeNode(&destroyedNew);
    other.status = 5;
    node = other;
    EXPECT_EQ(destroyedOld, 1);
    EXPECT_EQ(node.GetRep(), other.GetRep());
    EXPECT_EQ(node.status, 5);
    EXPECT_EQ(other.GetRep()->refcount, 2u);
    node = CTreeNode();
    EXPECT_TRUE(node.IsEmpty());
    EXPECT_EQ(node.status, 0);
    EXPECT_EQ(destroyedNew, 0);
}

// A body whose own field is the last holder of another node: assigning from
// that field releases the holder first.
class CHolderRep : public CTreeNodeRep {
  public:
    CTreeNode held;
};

TEST(TreeNodeHandleTest, AssignFromALinkInsideTheReleasedBody) {
    int destroyed = 0;
    auto* holder = new CHolderRep;
    holder->held = MakeFakeNode(&destroyed);
    holder->held.status = 9;
    CTreeNode node(holder);
    node.Assign(holder->held);  // deletes the holder, keeps the held node
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(node.status, 9);
    EXPECT_EQ(node.GetRep()->refcount, 1u);
    node.Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(TreeNodeHandleTest, Attach) {
    int destroyedOld = 0;
    int destroyedNew = 0;
    CTreeNode node = MakeFakeNode(&destroyedOld);
    node.status = 4;
    CTreeNodeRep* body = node.GetRep();
    node.Attach(body);
    EXPECT_EQ(body->refcount, 1u);

    auto* fresh = new CFakeTreeNodeRep(&destroyedNew);
    node.Attach(fresh);
    EXPECT_EQ(destroyedOld, 1);
    EXPECT_EQ(node.GetRep(), fresh);
    EXPECT_EQ(fresh->refcount, 1u);
    EXPECT_EQ(node.status, 4);
    node.Attach(nullptr);
    EXPECT_EQ(destroyedNew, 1);
    EXPECT_TRUE(node.IsEmpty());
}

}  // namespace
