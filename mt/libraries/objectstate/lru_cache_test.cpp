/*
 * Checks the cache's order and eviction by filling it with numbered entries and reading the keys
 * back, oldest first. The tests cover eviction when full, promotion on a hit, a miss, and two
 * entries with one key.
 */
#include "mt/libraries/objectstate/lru_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace MTBase {
namespace {

struct Entry {
    int key = -1;
    bool MatchesKey(int asked) const { return key == asked; }
};

std::vector<int> Keys(const CLruCache<Entry>& cache) {
    std::vector<int> keys;
    for (uint32_t i = 0; i < cache.GetEntries().GetSize(); ++i) {
        keys.push_back(cache.GetEntries().GetAt(i).key);
    }
    return keys;
}

// Inserts keys 0 to count - 1, so 0 is the oldest; a count of 20 just fills the cache without
// evicting.
CLruCache<Entry> Filled(int count) {
    CLruCache<Entry> cache(20);
    for (int k = 0; k < count; ++k) cache.Insert(Entry{k});
    return cache;
}

TEST(LruCache, FullCacheDropsTheOldestOnInsert) {
    CLruCache<Entry> cache = Filled(20);
    cache.Insert(Entry{20});
    std::vector<int> keys = Keys(cache);
    ASSERT_EQ(keys.size(), 20u);
    EXPECT_EQ(keys.front(), 1);
    EXPECT_EQ(keys.back(), 20);
}

TEST(LruCache, HitBecomesNewestAndSurvivesTheNextEviction) {
    CLruCache<Entry> cache = Filled(20);
    Entry out;
    ASSERT_TRUE(cache.Lookup(0, out));
    EXPECT_EQ(out.key, 0);
    EXPECT_EQ(Keys(cache).back(), 0);

    cache.Insert(Entry{20});
    std::vector<int> keys = Keys(cache);
    EXPECT_EQ(keys.front(), 2);  // 1 was the oldest left
    // The hit made the order 1 to 19, then 0. The insert drops 1, so 2 to 19 take indexes 0 to 17
    // and 0 lands at 18.
    EXPECT_EQ(keys[18], 0);
    EXPECT_EQ(keys[19], 20);
}

TEST(LruCache, MissLeavesOrderAndOutUnchanged) {
    CLruCache<Entry> cache = Filled(5);
    Entry out{99};
    EXPECT_FALSE(cache.Lookup(42, out));
    EXPECT_EQ(out.key, 99);
    EXPECT_EQ(Keys(cache), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(LruCache, NewerOfTwoMatchingEntriesIsFound) {
    struct Tagged {
        int key = 0;
        int tag = 0;
        bool MatchesKey(int asked) const { return key == asked; }
    };
    CLruCache<Tagged> cache(20);
    cache.Insert(Tagged{7, 1});
    cache.Insert(Tagged{7, 2});
    Tagged out;
    ASSERT_TRUE(cache.Lookup(7, out));
    // Insert keeps both entries with key 7, and the search starts at the newest.
    EXPECT_EQ(out.tag, 2);
}

}  // namespace
}  // namespace MTBase
