/*
 * Tests growth, refused indices and cloning of the reference-counted array, first with numbers and
 * then with strings, whose elements share text bodies until one is changed.
 */
#include "mt/libraries/mtbase/generic/mt_ref_array.h"

#include <gtest/gtest.h>

#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {
namespace {

TEST(MTRefArrayTest, SetAtGrowZeroFillsAndCloneCopies) {
    CBodyHandle<MTRefArray<uint32_t>> numbers(new MTRefArray<uint32_t>());
    EXPECT_EQ(numbers->GetCount(), 0);
    // Index 3 on an empty array resizes it to 4 elements, 0 to 2 being zero; Add then appends at
    // index 4, giving 5.
    numbers->SetAtGrow(3, 7);
    numbers->Add(8);
    ASSERT_EQ(numbers->GetCount(), 5);
    EXPECT_EQ((*numbers)[0], 0u);
    EXPECT_EQ((*numbers)[3], 7u);
    EXPECT_EQ((*numbers)[4], 8u);
    EXPECT_TRUE(numbers->SetAtGrow(1, 2));
    EXPECT_EQ(numbers->GetCount(), 5);
    // A negative index is refused, whatever it would address.
    for (int32_t index : {-1, -5, INT32_MIN}) {
        EXPECT_FALSE(numbers->SetAtGrow(index, 6)) << index;
        ASSERT_EQ(numbers->GetCount(), 5);
    }
    EXPECT_EQ((*numbers)[1], 2u);

    MTRefArray<uint32_t>* clone = numbers->Clone();
    // Checked before a handle takes its reference: the copy starts at count 0, not at the source's
    // count.
    EXPECT_EQ(clone->m_refCount, 0);
    CBodyHandle<MTRefArray<uint32_t>> copy(clone);
    (*copy)[3] = 9;
    EXPECT_EQ((*numbers)[3], 7u);
    EXPECT_EQ(copy->GetCount(), 5);
}

TEST(MTRefArrayTest, StringElementsShareTheirBodies) {
    CBodyHandle<MTRefArray<CUniStr>> texts(new MTRefArray<CUniStr>(2, CUniStr(u"x")));
    texts->Add(CUniStr(u"yz"));
    CBodyHandle<MTRefArray<CUniStr>> copy(texts->Clone());
    EXPECT_EQ(copy->GetCount(), 3);
    // Equal text pointers mean one shared body.
    EXPECT_EQ((*copy)[2].GetText(), (*texts)[2].GetText());
    (*copy)[2].AppendChar(u'!');
    EXPECT_EQ((*texts)[2].GetLength(), 2);
    EXPECT_EQ((*copy)[2].GetLength(), 3);
}

}  // namespace
}  // namespace MTBase
