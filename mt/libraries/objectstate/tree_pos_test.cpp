/*
 * Checks tree positions, lists of one-byte levels that print joined by dots. Every pair from a
 * sorted list is compared both ways, then levels are pushed, popped and incremented up to the
 * depth limit, and an array is read past its end. Two helpers turn a level list into a position
 * and a counted string into one the assertions can compare.
 */
#include "mt/libraries/objectstate/tree_pos.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/testing/tree_pos_of.h"

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

CTreePos Pos(std::initializer_list<uint8_t> levels) {
    return TreePosOf(levels);
}

TEST(TreePosTest, Ordering) {
    // Listed in strictly ascending order, so comparing the indices gives the expected answer. A
    // position sorts before its extensions, and 200 after 3 shows that levels compare as unsigned.
    const CTreePos ordered[] = {Pos({1}),    Pos({1, 2}),   Pos({1, 2, 1}),
                                Pos({1, 3}), Pos({1, 200}), Pos({2})};
    const size_t n = sizeof ordered / sizeof ordered[0];
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            EXPECT_EQ(ordered[i].LessOrEqual(ordered[j]), i <= j) << i << " <= " << j;
            EXPECT_EQ(ordered[i].GreaterOrEqual(ordered[j]), i >= j) << i << " >= " << j;
            EXPECT_EQ(ordered[i].Equals(ordered[j]), i == j) << i << " == " << j;
        }
    }
}

TEST(TreePosTest, LevelsAndText) {
    CTreePos pos;
    EXPECT_EQ(Text(pos.Format()), "1");
    pos.PopLevel();
    EXPECT_EQ(Text(pos.Format()), "1") << "the root keeps its one level";

    pos.PushLevel(2);
    pos.PushLevel(255);
    EXPECT_EQ(Text(pos.Format()), "1.2.255");
    // The level wraps within its byte and carries nothing upward: 255 becomes 0 and the 2 before
    // it stays.
    pos.IncrementLast();
    EXPECT_EQ(Text(pos.Format()), "1.2.0");
    pos.PopLevel();
    pos.IncrementLast();
    EXPECT_EQ(Text(pos.Format()), "1.3");

    while (pos.GetLevelCount() < CTreePos::kMaxLevels) pos.PushLevel(9);
    const CTreePos full = pos;
    pos.PushLevel(7);
    EXPECT_TRUE(pos.Equals(full));
    EXPECT_EQ(pos.GetLevel(47), 9);
}

TEST(TreePosTest, ArraysReadTheRootPastTheirEnd) {
    CArrayDyn<CTreePos> positions;
    positions.Add(Pos({1, 4}));
    EXPECT_EQ(Text(positions.GetAt(0).Format()), "1.4");
    EXPECT_TRUE(positions.GetAt(5).Equals(CTreePos::Root()));
    EXPECT_EQ(Text(positions.GetAt(5).Format()), "1");
}

}  // namespace
}  // namespace MTBase
