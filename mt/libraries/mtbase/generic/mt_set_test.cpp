/*
 * Tests the red-black tree against a std::set that receives the same changes. ExpectSameAs
 * compares count and order with that model and calls CheckNode, which descends from the root
 * checking links, colors and black heights. Payloads can carry a shared pointer whose use count
 * tells how many the tree still holds. The last test damages a node's color to reach the error
 * path of removal.
 */
#include "mt/libraries/mtbase/generic/mt_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "mt/libraries/mtbase/generic/testing/generic_values.h"

namespace MTBase {
namespace {

// Payloads that count how many are alive, to show that the tree releases
// every payload it drops.
struct Counted {
    int value;
    std::shared_ptr<int> alive;
};

// Insert needs only the payload pair; the two mixed overloads let Find take a plain int.
struct CountedLess {
    static bool Less(const Counted& a, const Counted& b) { return a.value < b.value; }
    static bool Less(const Counted& a, int b) { return a.value < b; }
    static bool Less(int a, const Counted& b) { return a < b.value; }
};

using Tree = MTSet<Counted, CountedLess>;

// Checks the red-black rules and the links below `node`; returns the black
// height.
int CheckNode(const Tree::Node* node, const Tree::Node* parent, int* count) {
    // A missing child counts as one black node, so a red leaf has height 1 and a black leaf 2.
    if (node == nullptr) return 1;
    ++*count;
    EXPECT_EQ(node->parent, parent);
    EXPECT_TRUE(node->color == Tree::kRed || node->color == Tree::kBlack);
    if (node->color == Tree::kRed) {
        EXPECT_TRUE(node->left == nullptr || node->left->color == Tree::kBlack);
        EXPECT_TRUE(node->right == nullptr || node->right->color == Tree::kBlack);
    }
    if (node->left != nullptr) {
        // Only direct children are compared here; a value misplaced deeper down shows in the
        // in-order walk of ExpectSameAs.
        EXPECT_LT(node->left->payload.value, node->payload.value);
    }
    if (node->right != nullptr) {
        EXPECT_GT(node->right->payload.value, node->payload.value);
    }
    const int left = CheckNode(node->left, node, count);
    const int right = CheckNode(node->right, node, count);
    EXPECT_EQ(left, right);
    return left + (node->color == Tree::kBlack ? 1 : 0);
}

void ExpectSameAs(const Tree& tree, const std::set<int>& model) {
    if (tree.GetRoot() != nullptr) {
        EXPECT_EQ(tree.GetRoot()->color, Tree::kBlack);
    }
    int count = 0;
    CheckNode(tree.GetRoot(), nullptr, &count);
    EXPECT_EQ(count, tree.GetCount());
    // Must stop on unequal counts, because the loop below advances both iterators but tests only
    // the tree's end.
    ASSERT_EQ(tree.GetCount(), static_cast<int32_t>(model.size()));
    auto expected = model.begin();
    for (auto it = tree.Begin(); it != tree.End(); ++it, ++expected) {
        EXPECT_EQ(it->value, *expected);
    }
}

TEST(MTSetTest, RandomInsertsAndRemovalsKeepTheRules) {
    std::mt19937 random(20261216);
    auto alive = std::make_shared<int>(0);
    Tree tree;
    std::set<int> model;
    for (int step = 0; step < 6000; ++step) {
        // With 500 values over 6000 steps, duplicate inserts and removals of absent values both
        // occur.
        const int value = static_cast<int>(random() % 500);
        if (random() % 3 != 0) {
            const bool inserted = tree.Insert(Counted{value, alive}).second;
            EXPECT_EQ(inserted, model.insert(value).second);
        } else {
            auto found = tree.Find(value);
            EXPECT_EQ(found != tree.End(), model.erase(value) == 1);
            // For an absent value this passes End(), which changes nothing, just as the model's
            // erase does.
            tree.Erase(found);
        }
        if (step % 97 == 0) ExpectSameAs(tree, model);
        // One reference is the local one and each node holds one more, so a payload leaked by a
        // refused insert or a removal would raise the count.
        ASSERT_EQ(alive.use_count() - 1, static_cast<long>(model.size()));
    }
    ExpectSameAs(tree, model);
    // Drain in random order.
    std::vector<int> rest(model.begin(), model.end());
    std::shuffle(rest.begin(), rest.end(), random);
    for (int value : rest) {
        tree.Erase(tree.Find(value));
        model.erase(value);
        ExpectSameAs(tree, model);
    }
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(MTSetTest, AscendingAndDescendingRunsStayBalanced) {
    for (bool ascending : {true, false}) {
        Tree tree;
        std::set<int> model;
        for (int i = 0; i < 1024; ++i) {
            const int value = ascending ? i : 1023 - i;
            tree.Insert(Counted{value, nullptr});
            model.insert(value);
        }
        ExpectSameAs(tree, model);
        int depth = 0;
        for (const Tree::Node* node = tree.GetRoot(); node != nullptr; node = node->left) ++depth;
        // A red-black tree of n nodes is at most 2*log2(n+1) deep, about 20 for 1024. The
        // descending run stretches this left spine, as each new value becomes the leftmost.
        EXPECT_LE(depth, 2 * 11);
    }
}

TEST(MTSetTest, IteratorsAndDuplicates) {
    Tree tree;
    EXPECT_EQ(tree.Begin(), tree.End());
    for (int value : {5, 1, 9, 3}) tree.Insert(Counted{value, nullptr});
    const auto duplicate = tree.Insert(Counted{9, nullptr});
    EXPECT_FALSE(duplicate.second);
    EXPECT_EQ(duplicate.first, tree.End());
    EXPECT_EQ(tree.GetCount(), 4);

    // Advancing the end goes to the first node.
    auto it = tree.End();
    ++it;
    EXPECT_EQ(it->value, 1);

    // Removing a node with two children relinks it; other iterators stay
    // on their payloads.
    auto three = tree.Find(3);
    auto nine = tree.Find(9);
    // 5 is the root with children 1 and 9, and 3 hangs right of 1. 9 takes the root's place, then
    // rebalancing lifts 3 to the root above 1 and 9.
    tree.Erase(tree.Find(5));
    EXPECT_EQ(three->value, 3);
    EXPECT_EQ(nine->value, 9);
    ++three;
    EXPECT_EQ(three, nine);
    tree.Erase(tree.End());  // nothing
    EXPECT_EQ(tree.GetCount(), 3);

    Tree copy;
    copy.Insert(Counted{42, nullptr});
    copy.CopyFrom(tree);
    ExpectSameAs(copy, {1, 3, 9});
}

TEST(MTSetTest, RemovalDetectsABrokenTree) {
    Tree tree;
    for (int value : {2, 1, 3}) tree.Insert(Counted{value, nullptr});
    // A black leaf beside a red one breaks the black-height rule; removing
    // it finds no node where the rebalancing needs one.
    tree.GetRoot()->left->color = Tree::kBlack;
    // Unlinking 1 leaves the red 3 as sibling; rotating it above 2 gives 2 no right child, so the
    // next sibling is null and Erase throws.
    testing::ExpectMTError([&] { tree.Erase(tree.Find(1)); }, 10005, u"Invalid Red Black Tree.");
    // The count drops and the node is unlinked before rebalancing, so the removal stands despite
    // the exception.
    EXPECT_EQ(tree.GetCount(), 2);
}

}  // namespace
}  // namespace MTBase
