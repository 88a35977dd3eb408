/*
 * Checks shared step paths through their printed text, step counts and body pointers. The text
 * covers the order and spelling of steps, while comparing GetBody pointers shows whether two
 * handles share one body or a change has split them. Each test builds its own paths, so the tests
 * do not depend on one another.
 */
#include "mt/libraries/objectstate/node_path.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(NodePathTest, FormatGivesTheStepsAfterCurNode) {
    EXPECT_EQ(Text(CNodePath().Format()), "");

    // A body with no steps must print like no body at all.
    CNodePath emptyBody;
    emptyBody.MakeUnique();
    EXPECT_EQ(Text(emptyBody.Format()), "");

    CNodePath path;
    path.AppendStep(kNodeStepChild, 3);
    path.AppendStep(kNodeStepParent, 0);
    path.AppendStep(kNodeStepItem, 0, 1);
    path.AppendStep(kNodeStepAncestor, 2);
    EXPECT_EQ(Text(path.Format()), "CurNode.Child(3).Parent.1.Parent(2)");
}

TEST(NodePathTest, StepLimitAndPrepend) {
    CNodePath path;
    path.AppendStep(kNodeStepChild, 1);
    path.AppendStep(kNodeStepChild, 2);
    path.PrependStep(kNodeStepParent, 0);
    ASSERT_EQ(path.GetStepCount(), 3u);
    EXPECT_EQ(Text(path.Format()), "CurNode.Parent.Child(1).Child(2)");

    // Slot i gets argument i, up to 49 in slot 49, so the check of that slot below would show a
    // refused append or prepend that still overwrote or moved a step.
    for (uint32_t i = path.GetStepCount(); i < CNodePathBody::kMaxSteps; ++i) {
        path.AppendStep(kNodeStepChild, static_cast<uint8_t>(i));
    }
    ASSERT_EQ(path.GetStepCount(), 50u);
    path.AppendStep(kNodeStepParent, 0);
    path.PrependStep(kNodeStepParent, 0);
    path.AppendPath(path);
    EXPECT_EQ(path.GetStepCount(), 50u);
    EXPECT_EQ(path.GetBody()->GetStepKind(0), kNodeStepParent);
    EXPECT_EQ(path.GetBody()->GetStepArg(49), 49);
    // Index 50 is one past the last step and must read as 0.
    EXPECT_EQ(path.GetBody()->GetStepKind(50), 0);
    EXPECT_EQ(path.GetBody()->GetStepArg2(50), 0);
}

TEST(NodePathTest, AppendPathAppendsEveryStepUpToTheLimit) {
    CNodePath tail;
    tail.AppendStep(kNodeStepChild, 4);
    tail.AppendStep(kNodeStepItem, 0, 7);

    CNodePath path;
    path.AppendStep(kNodeStepParent, 0);
    path.AppendPath(tail);
    EXPECT_EQ(Text(path.Format()), "CurNode.Parent.Child(4).7");

    // Appending a path to itself doubles it, from 3 steps to 6, because the number of steps to
    // copy is fixed before the first is added.
    path.AppendPath(path);
    EXPECT_EQ(Text(path.Format()), "CurNode.Parent.Child(4).7.Parent.Child(4).7");
}

TEST(NodePathTest, CopiesShareUntilChanged) {
    CNodePath first;
    first.AppendStep(kNodeStepChild, 1);
    CNodePath copy(first);
    EXPECT_EQ(copy.GetBody(), first.GetBody());
    EXPECT_TRUE(copy.Equals(first));

    copy.AppendStep(kNodeStepParent, 0);
    EXPECT_NE(copy.GetBody(), first.GetBody());
    EXPECT_EQ(Text(first.Format()), "CurNode.Child(1)");
    EXPECT_FALSE(copy.Equals(first));

    CNodePath assigned;
    assigned = first;
    EXPECT_EQ(assigned.GetBody(), first.GetBody());
    // Drops one of the two holders; the body must live on for the other.
    first.ReleaseBody();
    EXPECT_EQ(Text(assigned.Format()), "CurNode.Child(1)");
}

TEST(NodePathTest, Equality) {
    CNodePath a;
    a.AppendStep(kNodeStepItem, 0, 2);
    CNodePath b;
    b.AppendStep(kNodeStepItem, 0, 2);
    CNodePath c;
    c.AppendStep(kNodeStepItem, 0, 3);
    CNodePath emptyBody;
    emptyBody.MakeUnique();

    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c)) << "the second argument counts";
    EXPECT_TRUE(CNodePath().Equals(CNodePath()));
    EXPECT_FALSE(CNodePath().Equals(emptyBody)) << "no body equals only no body";
    EXPECT_FALSE(emptyBody.Equals(CNodePath()));
}

}  // namespace
}  // namespace MTBase
