/*
 * Checks list walking, marks, dotted tails, ordering and very long chains through the public
 * handle, reaching into the cell only for marks, copies and a replaced tail. Lists are built with
 * ListOf or cell by cell with ConstructCons.
 */
#include "mt/libraries/mtbase/generic/generic_list.h"

#include <gtest/gtest.h>

#include "mt/libraries/mtbase/generic/testing/generic_values.h"

namespace MTBase {
namespace {

using testing::ListOf;
using testing::Num;
using testing::Str;

// A null number reads as 0.0, so missing elements are checked with IsNull and no list here holds
// 0.
double NumberAt(const CGenericList& list, int32_t index) {
    return list.GetAt(index).AsNumber().GetValue();
}

TEST(GenericListTest, CountStopsAtTheFirstNullHead) {
    const CGenericList list = ListOf({Num(1), CGeneric(), Num(3)});
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(NumberAt(list, 0), 1.0);
    EXPECT_TRUE(list.GetAt(1).IsNull());
    EXPECT_EQ(NumberAt(list, 2), 3.0);
    EXPECT_TRUE(list.GetAt(3).IsNull());
    EXPECT_TRUE(list.GetAt(-1).IsNull());

    // The null head stays in the middle after reversing, so the elements are checked by index, not
    // by count.
    const CGenericList reversed = list.Reverse();
    EXPECT_EQ(NumberAt(reversed, 0), 3.0);
    EXPECT_TRUE(reversed.GetAt(1).IsNull());
    EXPECT_EQ(NumberAt(reversed, 2), 1.0);
    EXPECT_TRUE(reversed.GetAt(3).IsNull());
}

TEST(GenericListTest, EmptyListAndMarks) {
    CGenericList empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_TRUE(empty.GetHead().IsNull());
    EXPECT_TRUE(empty.GetTail().IsNull());
    EXPECT_EQ(empty.IncrementMark(), 0);
    EXPECT_EQ(empty.DecrementMark(), 0);
    EXPECT_TRUE(empty.Reverse().IsEmpty());
    EXPECT_TRUE(CGeneric::ConstructFromList(empty).IsNull());

    CGenericList list = ListOf({Num(1)});
    EXPECT_EQ(list.IncrementMark(), 1);
    EXPECT_EQ(list.IncrementMark(), 2);
    EXPECT_EQ(list.DecrementMark(), 1);
    EXPECT_EQ(list.DecrementMark(), 0);
    // A further decrement at 0 must not go negative.
    EXPECT_EQ(list.DecrementMark(), 0);
    CGenericListRep* copy = list.GetListRep()->CopyList();
    // CopyList returns a cell with no references; this handle takes the first one and keeps `copy`
    // valid for the checks below.
    const CGenericList copied(copy);
    EXPECT_EQ(copy->GetMark(), 0);
    // Equal body pointers show that the head is shared, not cloned.
    EXPECT_EQ(copy->HeadRef().GetRep(), list.GetHead().GetRep());
}

TEST(GenericListTest, DottedListEndsTheWalk) {
    CGenericList dotted = CGenericList::ConstructCons(Num(1), CGenericList());
    // Setting the tail directly is allowed because `dotted` is the only handle on this cell.
    dotted.GetListRep()->SetTail(Num(2));
    EXPECT_EQ(dotted.GetCount(), 1);
    EXPECT_EQ(dotted.GetTail().AsNumber().GetValue(), 2.0);
    // Index 1 steps onto a tail that is not a cell, so it gives null and not 2.
    EXPECT_TRUE(dotted.GetAt(1).IsNull());
    EXPECT_EQ(dotted.Reverse().GetCount(), 1);
    EXPECT_TRUE(CGenericList::ConstructFromGeneric(dotted.GetTail()).IsEmpty());
}

TEST(GenericListTest, ListsCompareElementByElement) {
    const CGeneric shortList = CGeneric::ConstructFromList(ListOf({Num(1), Num(2)}));
    const CGeneric longList = CGeneric::ConstructFromList(ListOf({Num(1), Num(2), Num(3)}));
    const CGeneric other = CGeneric::ConstructFromList(ListOf({Num(1), Num(3)}));
    EXPECT_TRUE(shortList < longList);  // a proper prefix is smaller
    EXPECT_TRUE(shortList <= longList);
    EXPECT_FALSE(longList <= shortList);
    EXPECT_TRUE(longList > shortList);
    // The second heads, 2 and 3, decide before the lengths matter.
    EXPECT_TRUE(longList < other);
    EXPECT_TRUE(other >= longList);
    EXPECT_TRUE(CGeneric::ConstructFromList(ListOf({Num(1), Num(2)})) == shortList);
    EXPECT_FALSE(shortList == longList);
    EXPECT_TRUE(CGeneric::ConstructFromList(ListOf({CGeneric()})) <
                CGeneric::ConstructFromList(ListOf({Str(u"")})));
}

// At this length one stack frame per cell could exhaust the stack. The two lists share no cells,
// so each comparison has to walk to the end.
TEST(GenericListTest, LongListsNeedNoRecursion) {
    constexpr int kLength = 200000;
    CGenericList a;
    CGenericList b;
    for (int i = 0; i < kLength; ++i) {
        a = CGenericList::ConstructCons(Num(1), a);
        b = CGenericList::ConstructCons(Num(1), b);
    }
    EXPECT_EQ(a.GetCount(), kLength);
    EXPECT_TRUE(CGeneric::ConstructFromList(a) == CGeneric::ConstructFromList(b));
    EXPECT_TRUE(CGeneric::ConstructFromList(a) <= CGeneric::ConstructFromList(b));
    EXPECT_EQ(a.Reverse().GetCount(), kLength);
    // Released here, cell by cell.
}

}  // namespace
}  // namespace MTBase
