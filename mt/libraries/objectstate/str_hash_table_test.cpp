#include "mt/libraries/objectstate/str_hash_table.h"

#include <string>

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(StrHashTableTest, HashIsElfOverSignedBytes) {
    const uint32_t buckets = 4001;
    CStrHashTable table(buckets);
    EXPECT_EQ(table.Hash(""), 0u);
    EXPECT_EQ(table.Hash("ab"), (0x61u * 16 + 0x62u) % buckets);
    // 0xE4 adds 0xE4 - 256 = -28, where the unsigned hash adds 228.
    EXPECT_EQ(table.Hash("a\xE4"), (0x61u * 16 - 28u) % buckets);
    EXPECT_NE(table.Hash("a\xE4"), (0x61u * 16 + 228u) % buckets);
    // Long keys fold the top four bits back in.
    EXPECT_EQ(table.Hash("abcdefgh"), 0x089ABAA8u % buckets);
}

TEST(StrHashTableTest, InsertKeepsFirstValueAndLookupMisses) {
    CStrHashTable table(7);
    EXPECT_TRUE(table.Insert("one", 1));
    EXPECT_TRUE(table.Insert("one", 9));
    EXPECT_EQ(table.Lookup("one"), 1u);
    EXPECT_EQ(table.Lookup("ONE"), kStrHashNone);
    EXPECT_FALSE(table.Remove("two"));
}

TEST(StrHashTableTest, RemoveFromChainKeepsOthersAndReusesEntries) {
    CStrHashTable table(1);
    for (uint32_t i = 0; i < 5; ++i) ASSERT_TRUE(table.Insert(std::to_string(i).c_str(), i * 10));
    for (const char* key : {"2", "0", "4"}) {  // the middle, the head, the tail
        EXPECT_TRUE(table.Remove(key));
        EXPECT_EQ(table.Lookup(key), kStrHashNone);
    }
    EXPECT_EQ(table.Lookup("1"), 10u);
    EXPECT_EQ(table.Lookup("3"), 30u);

    // Freed entries and slots are reused and every key stays reachable.
    for (uint32_t i = 5; i < 9; ++i) ASSERT_TRUE(table.Insert(std::to_string(i).c_str(), i * 10));
    for (uint32_t i : {1u, 3u, 5u, 6u, 7u, 8u})
        EXPECT_EQ(table.Lookup(std::to_string(i).c_str()), i * 10);
    EXPECT_TRUE(table.Remove("1"));
    EXPECT_TRUE(table.Remove("3"));
    EXPECT_TRUE(table.Remove("8"));
    EXPECT_EQ(table.Lookup("7"), 70u);
}

TEST(StrHashTableTest, InsertThatWouldReachFFFFIsRefused) {
    // Entry and overflow slot numbers must stay below 0xFFFF, the mark for
    // "none": the table fills up before either reaches it.
    CStrHashTable table(4001);
    uint32_t count = 0;
    while (table.Insert(std::to_string(count).c_str(), count)) {
        ASSERT_LT(++count, 70000u);
    }
    EXPECT_LE(count, kStrHashNone);
    EXPECT_GT(count, 60000u);
    const CStrDyn refused = std::to_string(count).c_str();
    EXPECT_EQ(table.Lookup(refused), kStrHashNone);
    for (uint32_t i = 0; i < count; ++i) {
        ASSERT_EQ(table.Lookup(std::to_string(i).c_str()), i) << i;
    }

    // Removing a key of the refused key's bucket frees what it needs.
    uint32_t mate = 0;
    while (table.Hash(std::to_string(mate).c_str()) != table.Hash(refused)) ++mate;
    ASSERT_TRUE(table.Remove(std::to_string(mate).c_str()));
    EXPECT_TRUE(table.Insert(refused, 1));
    EXPECT_EQ(table.Lookup(refused), 1u);
}

TEST(StrHashTableTest, ResetEmptiesTheTable) {
    CStrHashTable table(3);
    table.Insert("a", 1);
    table.Reset();
    EXPECT_EQ(table.Lookup("a"), kStrHashNone);
    EXPECT_TRUE(table.Insert("a", 2));
    EXPECT_EQ(table.Lookup("a"), 2u);
}

TEST(StrHashRefTest, SharedTableLivesUntilLastRelease) {
    CStrHashRef none;
    EXPECT_FALSE(none.Insert("a", 1));
    EXPECT_FALSE(none.Remove("a"));
    EXPECT_EQ(none.Lookup("a"), kStrHashNone);

    CStrHashRef first;
    ASSERT_TRUE(first.Create());
    first.Insert("k", 5);
    CStrHashRef second = first;
    first.Release();
    EXPECT_FALSE(first.HasTable());
    EXPECT_EQ(second.Lookup("k"), 5u);
}

TEST(StrHashTableTest, ReferenceAssignedToItselfKeepsItsTable) {
    CStrHashRef ref;
    ASSERT_TRUE(ref.Create());
    ASSERT_TRUE(ref.Insert("key", 7));
    const CStrHashRef& same = ref;
    ref = same;
    EXPECT_EQ(ref.Lookup("key"), 7u);
}

}  // namespace
}  // namespace MTBase
