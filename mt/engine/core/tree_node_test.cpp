/*
 * These tests fix the ownership rules of the node handle: each handle counts on its body, and the
 * body dies once, when nothing outside its tree needs it. A fake body adds to a counter when it is
 * destroyed, so a test can compare that counter and `refcount` after each step. The first group
 * works on single bodies through copy, Assign, Attach and Release; the second links bodies into
 * trees, where parent links count as well. The last test swaps the pool's heap for one that fails
 * and must put it back.
 */
#include "mt/engine/core/tree_node.h"

#include <gtest/gtest.h>

#include "mt/engine/core/testing/fake_tree_node.h"
#include "mt/libraries/mtbase/small_block_pool.h"
#include "mt/libraries/mtbase/testing/pool_heap.h"

namespace {

// Both ways to make an empty handle are used, and Release and Attach(nullptr) on it must leave it
// empty.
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
        // Three handles now hold the body: `node`, `copy` and `assigned`.
        EXPECT_EQ(body->refcount, 3u);

        node.Release();
        EXPECT_TRUE(node.IsEmpty());
        // Release lets go of the body but leaves the handle's status in place.
        EXPECT_EQ(node.status, 7);
        node.Release();  // a second release of the same handle drops nothing
        copy.ReleaseHandle();
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_EQ(body->refcount, 1u);
        EXPECT_EQ(destroyed, 0);
        // The count stood at 1, so this call deletes the body at once. The check after the block
        // shows that the destructors of the three emptied handles delete nothing more.
        assigned.ReleaseHandle();
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(TreeNodeHandleTest, AssignOfTheSameBodyCopiesOnlyTheStatus) {
    int destroyed = 0;
    CTreeNode node = MakeFakeNode(&destroyed);
    CTreeNode other(node);
    other.status = 3;
    // Both handles already hold the body, so the count must stay at 2 while the status changes
    // from 0 to 3.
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
    // `node` was the only holder of the old body, which therefore dies during the assignment.
    node = other;
    EXPECT_EQ(destroyedOld, 1);
    EXPECT_EQ(node.GetRep(), other.GetRep());
    EXPECT_EQ(node.status, 5);
    EXPECT_EQ(other.GetRep()->refcount, 2u);
    // Assigning an empty handle also copies its status, so 5 becomes 0. The second body lives on
    // through `other`.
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
    // The source handle lies inside the body that is about to die. Its body and status must be
    // taken over before the old body is released: the held node's count goes from 1 to 2 and back
    // to 1.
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
    // Attaching the body the handle already holds must neither add a count nor free it.
    node.Attach(body);
    EXPECT_EQ(body->refcount, 1u);

    auto* fresh = new CFakeTreeNodeRep(&destroyedNew);
    // Attach takes a bare body, counts it and releases the old one. Unlike Assign it has no status
    // to copy, so the 4 set above stays.
    node.Attach(fresh);
    EXPECT_EQ(destroyedOld, 1);
    EXPECT_EQ(node.GetRep(), fresh);
    EXPECT_EQ(fresh->refcount, 1u);
    EXPECT_EQ(node.status, 4);
    node.Attach(nullptr);
    EXPECT_EQ(destroyedNew, 1);
    EXPECT_TRUE(node.IsEmpty());
}

TEST(TreeNodeReleaseTest, ALinkedNodeOutlivesItsOutsideHandle) {
    int destroyed = 0;
    CTreeNode root = MakeFakeNode(&destroyed);
    CTreeNode child = MakeFakeNode(&destroyed);
    CTreeNodeRep* body = child.GetRep();
    root.AppendChild(child);
    child.AppendChild(MakeFakeNode(&destroyed));
    child.Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(body->refcount, 2u);  // the root's first-child link and its child's parent link
    EXPECT_EQ(root.GetFirstChild().GetRep(), body);
    // The child's parent link still counts on the root, so the root's count does not reach zero by
    // dropping this handle. The tree must die all the same: root, child and grandchild make 3.
    root.Release();
    EXPECT_EQ(destroyed, 3);
}

TEST(TreeNodeReleaseTest, AChildHeldOutsideSurvivesItsTreeDetached) {
    int destroyed = 0;
    CTreeNode root = MakeFakeNode(&destroyed);
    CTreeNode kept = MakeFakeNode(&destroyed);
    root.AppendChild(MakeFakeNode(&destroyed));
    root.AppendChild(kept);
    root.AppendChild(MakeFakeNode(&destroyed));
    kept.AppendChild(MakeFakeNode(&destroyed));
    root.Release();
    EXPECT_EQ(destroyed, 3);  // the root and the two other children
    EXPECT_TRUE(kept.GetParent().IsEmpty());
    EXPECT_TRUE(kept.GetNextSibling().IsEmpty());
    EXPECT_TRUE(kept.GetPrevSibling().IsEmpty());
    EXPECT_EQ(kept.GetChildCount(), 1);
    // The two counts are the test's own handle and the parent link of the kept node's child.
    EXPECT_EQ(kept.GetRep()->refcount, 2u);
    kept.Release();
    EXPECT_EQ(destroyed, 5);
}

// Wide and deep trees die in loops: each node is freed once (LSan checks
// that none is left) and the stack does not grow with either size.
TEST(TreeNodeReleaseTest, WideAndDeepTreesAreFreedOnce) {
    constexpr int kNodes = 100000;
    int destroyed = 0;
    CTreeNode wide = MakeFakeNode(&destroyed);
    CTreeNode last = MakeFakeNode(&destroyed);
    wide.AppendChild(last);
    // The loop starts at 1 because the first child is already linked. Inserting after the known
    // last child avoids a search for it on each round.
    for (int i = 1; i < kNodes; ++i) {
        CTreeNode next = MakeFakeNode(&destroyed);
        last.InsertAfter(next);
        last = next;
    }
    // This handle would keep the last child alive after its parent is gone, and the total would be
    // one short.
    last.Release();
    EXPECT_EQ(wide.GetChildCount(), kNodes);
    wide.Release();
    EXPECT_EQ(destroyed, kNodes + 1);

    destroyed = 0;
    CTreeNode deep = MakeFakeNode(&destroyed);
    CTreeNode bottom = deep;
    for (int i = 0; i < kNodes; ++i) {
        CTreeNode child = MakeFakeNode(&destroyed);
        bottom.AppendChild(child);
        bottom = child;
    }
    EXPECT_EQ(bottom.GetDepth(), kNodes);
    // The deepest node must be let go first for the same reason: while `bottom` holds it,
    // releasing the root would free only kNodes bodies.
    bottom.Release();
    deep.Release();
    EXPECT_EQ(destroyed, kNodes + 1);
}

TEST(TreeNodeReleaseTest, ABodyThePoolCannotGiveIsAnEmptyHandle) {
    // Emptied free lists send the next body to the heap, which fails.
    MTBase::CMTAllocator::Purge();
    // Only the allocating half is replaced; blocks are still given back through the default heap's
    // own function.
    const MTBase::CPoolHeap previous = MTBase::MTSetPoolHeap(
        {[](size_t) -> void* { return nullptr; }, MTBase::MTDefaultPoolHeap().free});
    int destroyed = 0;
    CTreeNode node = MakeFakeNode(&destroyed);
    // The previous heap returns before the checks, so that nothing after this line meets the
    // failing one.
    MTBase::MTSetPoolHeap(previous);
    EXPECT_TRUE(node.IsEmpty());
    // No body was constructed, so no destructor may have run.
    EXPECT_EQ(destroyed, 0);
}

}  // namespace
