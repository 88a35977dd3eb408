/*
 * Checks that bit n of the number and bit n of the set are the same bit, that writing to one copy
 * leaves the other alone, and that the overlap test is symmetric.
 */
#include "mt/engine/dictionary/attributes/dict_attr_set.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(DictAttrSetTest, BitsFollowTheNumber) {
    CDictAttrSet empty;
    EXPECT_EQ(empty.GetBitCount(), 32u);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_FALSE(empty.TestBit(0));

    // Bits 0 and 31 lie in different bytes, so a swapped byte order would show: reversed,
    // 0x80000081 would become 0x81000080 and bit 0 would read as false.
    CDictAttrSet set = CDictAttrSet::ConstructFromBits(0x80000081);
    EXPECT_TRUE(set.TestBit(0));
    EXPECT_TRUE(set.TestBit(7));
    EXPECT_TRUE(set.TestBit(31));
    EXPECT_FALSE(set.TestBit(1));
    EXPECT_EQ(set.GetBits32(), 0x80000081u);

    set.SetBit(20, true);
    EXPECT_EQ(set.GetBits32(), 0x80100081u);
    set.SetBit(40, true);  // beyond the width: ignored
    EXPECT_EQ(set.GetBits32(), 0x80100081u);
}

TEST(DictAttrSetTest, CopiesShareUntilChanged) {
    CDictAttrSet a = CDictAttrSet::ConstructFromBits(0x00000100);
    CDictAttrSet b(a);
    // At this point b still shares the storage of a, so the assignment has to detach b before it
    // writes.
    b.AssignBits32(0x00000200);
    EXPECT_EQ(a.GetBits32(), 0x00000100u);
    EXPECT_EQ(b.GetBits32(), 0x00000200u);

    CDictAttrSet c;
    // Assignment shares the storage just as the copy constructor does; setting bit 0 then turns
    // 0x100 into 0x101 in c alone.
    c = a;
    c.SetBit(0, true);
    EXPECT_EQ(a.GetBits32(), 0x00000100u);
    EXPECT_EQ(c.GetBits32(), 0x00000101u);
}

TEST(DictAttrSetTest, Intersects) {
    const struct {
        uint32_t a, b;
        bool common;
    } cases[] = {
        {0x00000001, 0x00000001, true}, {0x00000001, 0x00000002, false},
        {0xFFFFFFFF, 0x80000000, true}, {0, 0xFFFFFFFF, false},
        {0x00F00000, 0x00100000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.a << " " << c.b);
        CDictAttrSet a = CDictAttrSet::ConstructFromBits(c.a);
        CDictAttrSet b = CDictAttrSet::ConstructFromBits(c.b);
        EXPECT_EQ(a.Intersects(b), c.common);
        EXPECT_EQ(b.Intersects(a), c.common);
        EXPECT_EQ(a.GetBits32(), c.a);  // the test leaves both sets unchanged
    }
    EXPECT_FALSE(CDictAttrSet().Intersects(CDictAttrSet::ConstructFromBits(1)));
}

}  // namespace
}  // namespace MTBase
