/*
 * Checks member order, uniqueness, comparison and privacy of changes through the CGenericSet
 * handle. SetOf builds the input by repeated Insert, and MembersOf copies the members out in
 * iteration order so they can be indexed.
 */
#include "mt/libraries/mtbase/generic/generic_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "mt/libraries/mtbase/generic/testing/generic_values.h"

namespace MTBase {
namespace {

using testing::Num;
using testing::Str;
using testing::Sym;

CGenericSet SetOf(std::initializer_list<CGeneric> members) {
    CGenericSet set;
    // Without this SetOf({}) would return a null handle instead of a set body with no members.
    set.MakeUnique();
    for (const CGeneric& member : members) set.Insert(member);
    return set;
}

std::vector<CGeneric> MembersOf(const CGenericSet& set) {
    std::vector<CGeneric> members;
    for (auto it = set.Begin(); it != set.End(); ++it) members.push_back(*it);
    return members;
}

TEST(GenericSetTest, HoldsDistinctValuesInGenericOrder) {
    CGenericSet set = SetOf({Num(2), Num(1)});
    set.Insert(Num(2));
    EXPECT_EQ(MembersOf(set).size(), 2u);
    set.Insert(Str(u"zz"));  // strings come before numbers
    set.Insert(CGeneric());  // null comes first
    set.Insert(Sym(u"SetSymbol"));
    const std::vector<CGeneric> members = MembersOf(set);
    // Stops the test on a wrong size, since the indexing below would run out of range.
    ASSERT_EQ(members.size(), 5u);
    EXPECT_TRUE(members[0].IsNull());
    EXPECT_EQ(members[1].GetKind(), kGenericSymbol);
    EXPECT_EQ(members[2].GetKind(), kGenericString);
    EXPECT_EQ(members[3].AsNumber().GetValue(), 1.0);
    EXPECT_EQ(members[4].AsNumber().GetValue(), 2.0);
    EXPECT_TRUE(set.Contains(Num(1)));
    EXPECT_TRUE(set.Contains(CGeneric()));
    EXPECT_FALSE(set.Contains(Num(3)));

    const CGenericSet null;
    EXPECT_EQ(null.Begin(), null.End());
    // A null handle has no members, so it does not contain even the null value.
    EXPECT_FALSE(null.Contains(CGeneric()));
}

TEST(GenericSetTest, SetsCompareMemberByMember) {
    const CGenericSet one = SetOf({Num(1)});
    const CGenericSet oneTwo = SetOf({Num(1), Num(2)});
    EXPECT_TRUE(one < oneTwo);
    EXPECT_TRUE(one <= oneTwo);
    EXPECT_FALSE(oneTwo <= one);
    EXPECT_TRUE(oneTwo > one);
    EXPECT_TRUE(oneTwo >= one);
    // 2 against 1 settles it at the first member, although the left set is shorter.
    EXPECT_TRUE(SetOf({Num(2)}) > oneTwo);  // the first differing member decides
    EXPECT_TRUE(SetOf({Num(1), Num(2)}) == oneTwo);
    EXPECT_TRUE(SetOf({}) == SetOf({}));
    // The empty set runs out first, so it is the smaller.
    EXPECT_TRUE(SetOf({}) < one);
}

TEST(GenericSetTest, ChangesThroughOneHandleStayPrivate) {
    CGenericSet a = SetOf({Num(1)});
    // Both handles share one body until the Insert below gives `b` its own.
    CGenericSet b = a;
    b.Insert(Num(2));
    EXPECT_EQ(MembersOf(a).size(), 1u);
    EXPECT_EQ(MembersOf(b).size(), 2u);
    // The clone shares the member bodies.
    EXPECT_EQ(MembersOf(a)[0].GetRep(), MembersOf(b)[0].GetRep());
    CGenericSet fresh;
    // Inserting through a null handle creates the body first, so no MakeUnique call is needed.
    fresh.Insert(Num(5));
    EXPECT_TRUE(fresh.Contains(Num(5)));
}

}  // namespace
}  // namespace MTBase
