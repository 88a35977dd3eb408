/*
 * Checks the blob body's growth, cloning, comparison and index limits, and the handle's
 * self-assignment. The bodies are held in CBlob handles, which free them when a test ends.
 * Expected capacities follow from the growth rule: the requested size plus half the old capacity,
 * or plus 5 when that capacity is 9 or less.
 */
#include "mt/libraries/mtbase/generic/blob_rep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

// Copies the characters without the terminating zero, so "abc" gives length 3 and capacity 3.
CBlob MakeBlob(const char* bytes) {
    const auto length = static_cast<int32_t>(std::strlen(bytes));
    auto* buffer = static_cast<unsigned char*>(std::malloc(length));
    std::memcpy(buffer, bytes, length);
    return CBlob(CBlobRep::ConstructFromBuffer(buffer, length));
}

TEST(BlobRepTest, ReserveGrowsByHalfTheCapacityOrFive) {
    CBlob empty(CBlobRep::ConstructFromBuffer(nullptr, 0));
    empty.GetRep()->Reserve(12);
    EXPECT_EQ(empty.GetRep()->GetCapacity(), 17);

    CBlob twenty(CBlobRep::ConstructFromBuffer(static_cast<unsigned char*>(std::malloc(20)), 20));
    twenty.GetRep()->Reserve(19);  // below the capacity: nothing
    EXPECT_EQ(twenty.GetRep()->GetCapacity(), 20);
    // Asking for exactly the capacity does grow: 20 + 20 / 2 = 30. The length stays 20.
    twenty.GetRep()->Reserve(20);
    EXPECT_EQ(twenty.GetRep()->GetCapacity(), 30);
    EXPECT_EQ(twenty.GetLength(), 20);

    // A size whose growth overflows is refused and the buffer kept.
    EXPECT_THROW(twenty.GetRep()->Reserve(0x7FFFFFFF), CMemoryError);
    EXPECT_EQ(twenty.GetRep()->GetCapacity(), 30);
    EXPECT_EQ(twenty.GetLength(), 20);
}

TEST(BlobRepTest, CloneCopiesTheBytesInUse) {
    CBlob blob = MakeBlob("abc");
    CBlob copy(blob.GetRep()->Clone());
    EXPECT_NE(copy.GetRep(), blob.GetRep());
    // The clone starts from capacity 0, so 3 bytes are reserved as 3 + 5 = 8. Equality ignores
    // this difference in capacity.
    EXPECT_EQ(copy.GetRep()->GetCapacity(), 8);
    EXPECT_TRUE(copy.GetRep()->IsEqual(*blob.GetRep()));
    copy.GetRep()->SetAt(2, 'x');
    EXPECT_FALSE(copy.GetRep()->IsEqual(*blob.GetRep()));
    EXPECT_EQ(blob.GetRep()->GetAt(2), 'c');

    CBlob empty(CBlobRep::ConstructFromBuffer(nullptr, 0));
    CBlob emptyCopy(empty.GetRep()->Clone());
    EXPECT_TRUE(emptyCopy.GetRep()->IsEqual(*empty.GetRep()));
    EXPECT_FALSE(emptyCopy.GetRep()->IsEqual(*blob.GetRep()));
}

TEST(BlobRepTest, IndexOutsideTheBytesInUseThrows10007) {
    CBlob blob = MakeBlob("ab");
    // The capacity becomes 10 + 5 = 15 while the length stays 2. Indexes 2 and 9 therefore lie
    // inside the allocation but outside the bytes in use, and must still throw.
    blob.GetRep()->Reserve(10);
    for (int32_t index : {-1, 2, 9}) {
        try {
            blob.GetRep()->GetAt(index);
            ADD_FAILURE() << index;
        } catch (const CMTSimpleException& e) {
            EXPECT_EQ(e.GetCode(), 10007);
            EXPECT_TRUE(e.GetMessage().EqualsText(u"Error in CBlobRep index out of bounds"));
        }
    }
    EXPECT_THROW(blob.GetRep()->SetAt(2, 'c'), CMTSimpleException);
    EXPECT_EQ(CBlob().GetLength(), 0);
}

TEST(BlobRepTest, HandleAssignedToItselfKeepsItsBody) {
    CBlob blob = MakeBlob("abc");
    const CBlob& same = blob;
    // Both sides are the same object, so a release before the comparison would lose the body.
    blob = same;
    ASSERT_NE(blob.GetRep(), nullptr);
    EXPECT_EQ(blob.GetLength(), 3);
}

}  // namespace
}  // namespace MTBase
