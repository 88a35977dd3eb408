/*
 * Checks duplicate handling, out-of-range reads and sorting of the string list through its public
 * methods.
 */
#include "mt/libraries/objectstate/str_list.h"

#include <string>

#include <gtest/gtest.h>

namespace MTBase {
namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(StrListTest, UniqueListRefusesExactDuplicatesOnly) {
    CStrList unique(true);
    unique.Add("abc");
    unique.Add("abc");
    unique.Add("ABC");
    EXPECT_EQ(unique.GetCount(), 2u);

    CStrList plain(false);
    plain.Add("abc");
    plain.Add("abc");
    EXPECT_EQ(plain.GetCount(), 2u);
    EXPECT_TRUE(plain.Contains("abc"));
    EXPECT_FALSE(plain.Contains("Abc"));
    EXPECT_EQ(Str(plain.GetAt(1)), "abc");
    EXPECT_EQ(plain.GetAt(2).GetLength(), 0u);
}

TEST(StrListTest, ReserveKeepsStringsAndSortDescending) {
    CStrList list;
    for (const char* s : {"b", "A", "a", "\xE1", "c", "ab"}) list.Add(s);  // \xE1 is a-acute
    // The first Add made room for 6 strings, so this moves all six to a new array of 105.
    list.Reserve(100);
    ASSERT_EQ(list.GetCount(), 6u);
    EXPECT_TRUE(list.SortDescending());
    std::string order;
    for (uint32_t i = 0; i < list.GetCount(); ++i) order += Str(list.GetAt(i)) + ",";
    // The order is not that of the byte values: 0xE1 falls between "A" and "a", and "ab" ranks
    // above all three single letters.
    EXPECT_EQ(order, "c,b,ab,A,\xE1,a,");
}

}  // namespace
}  // namespace MTBase
