#include "mt/engine/core/alignment_info.h"

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

CKeyedIndexList Group(int32_t key, std::initializer_list<int32_t> indexes) {
    CKeyedIndexList group;
    group.key = key;
    for (int32_t i : indexes) group.indexes.Add(i);
    return group;
}

CAlignmentInfo SampleInfo() {
    CAlignmentInfo info;
    info.sourceUnitStarts.Add(0);
    info.sourceUnitStarts.Add(4);
    info.targetUnitStarts.Add(0);
    info.pairs1.Add(CIndexPair{1, 2});
    info.AddKeyedList(Group(3, {3, 4}));
    info.AddKeyedList(Group(5, {5}));
    info.AddKeyedList(Group(3, {9}));
    info.linkGroups2.Add(Group(7, {7}));
    return info;
}

TEST(AlignmentInfoTest, GetKeyedList) {
    const CAlignmentInfo info = SampleInfo();
    CArrayDyn<int32_t> out;
    ASSERT_TRUE(info.GetKeyedList(3, out));
    ASSERT_EQ(out.GetSize(), 2u);  // the first group of the key
    EXPECT_EQ(out.GetAt(0), 3);
    EXPECT_EQ(out.GetAt(1), 4);
    EXPECT_FALSE(info.GetKeyedList(7, out));  // linkGroups2 is not searched
    EXPECT_EQ(out.GetSize(), 2u);
}

TEST(AlignmentInfoTest, CopiesAreWholeOrNotMade) {
    const CAlignmentInfo info = SampleInfo();
    CAlignmentInfo copy;
    ASSERT_TRUE(copy.Assign(info));
    EXPECT_TRUE(copy.IsWholeCopyOf(info));
    EXPECT_EQ(copy.sourceUnitStarts.GetAt(1), 4);
    EXPECT_EQ(copy.pairs1.GetAt(0).second, 2);
    EXPECT_EQ(copy.linkGroups.GetAt(2).indexes.GetAt(0), 9);
    EXPECT_EQ(copy.linkGroups2.GetAt(0).key, 7);
    copy.linkGroups.ElementAt(0)->indexes.Add(99);
    EXPECT_EQ(info.linkGroups.GetAt(0).indexes.GetSize(), 2u);

    // Every failure point of the copy, one at a time: the map assigned to
    // stays as it was.
    for (int pass = 0;; ++pass) {
        CAlignmentInfo target;
        target.targetUnitStarts.Add(42);
        bool copied;
        int failures;
        {
            ScopedDynHeapFault fault(pass, 1);
            copied = target.Assign(info);
            failures = fault.Failures();
        }
        if (failures == 0) {
            EXPECT_TRUE(copied);
            EXPECT_TRUE(target.IsWholeCopyOf(info));
            break;
        }
        EXPECT_FALSE(copied) << pass;
        ASSERT_EQ(target.targetUnitStarts.GetSize(), 1u) << pass;
        EXPECT_EQ(target.targetUnitStarts.GetAt(0), 42) << pass;
        EXPECT_EQ(target.linkGroups.GetSize(), 0u) << pass;
    }
}

}  // namespace
}  // namespace MTBase
