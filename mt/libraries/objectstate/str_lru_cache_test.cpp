/*
 * Checks eviction order, replacement and ownership in the cache. The stored Value type counts its
 * live instances, so a leaked or doubly deleted copy shows up as a wrong total. Find wraps Lookup
 * and frees the copy it receives, which leaves only the cache's own copies in the count between
 * statements. Each Find that hits also changes the use order, so the sequence of calls matters.
 */
#include "mt/libraries/objectstate/str_lru_cache.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace MTBase {
namespace {

// A cacheable value that counts its live copies.
class Value : public CCacheableObject {
  public:
    explicit Value(int v) : value(v) { ++live; }
    // Written out because an implicit copy constructor would not raise the count, while the
    // destructor would still lower it.
    Value(const Value& other) : CCacheableObject(other), value(other.value) { ++live; }
    ~Value() override { --live; }
    CCacheableObject* Clone() const override { return new Value(*this); }

    int value;
    static int live;
};
int Value::live = 0;

// The value kept under key, or -1.
int Find(CStrLruCache& cache, const char* key) {
    CCacheableObject* out = nullptr;
    if (!cache.Lookup(key, &out)) {
        EXPECT_EQ(out, nullptr);
        return -1;
    }
    // Lookup's copy belongs to the caller; it is freed on return, after the value has been read.
    std::unique_ptr<CCacheableObject> owned(out);
    return static_cast<Value*>(out)->value;
}

TEST(StrLruCacheTest, EvictsLeastRecentlyUsed) {
    {
        CStrLruCache cache(2);
        EXPECT_TRUE(cache.Insert("A", Value(1)));
        EXPECT_TRUE(cache.Insert("B", Value(2)));
        EXPECT_EQ(Find(cache, "A"), 1);
        // The hit on "A" left "B" as the least recently used, so "B" gives up its slot.
        EXPECT_TRUE(cache.Insert("C", Value(3)));
        EXPECT_EQ(Find(cache, "B"), -1);
        EXPECT_EQ(Find(cache, "A"), 1);
        EXPECT_EQ(Find(cache, "C"), 3);
        EXPECT_TRUE(cache.Insert("D", Value(4)));  // A was used before C
        EXPECT_EQ(Find(cache, "A"), -1);
        EXPECT_EQ(Find(cache, "C"), 3);
        EXPECT_EQ(Find(cache, "D"), 4);
        EXPECT_EQ(cache.GetInsertCount(), 4u);
        // The hits are A, A, C, C and D; the two misses, on B and A, do not count.
        EXPECT_EQ(cache.GetHitCount(), 5u);
        EXPECT_EQ(Value::live, 2);
    }
    EXPECT_EQ(Value::live, 0);
}

TEST(StrLruCacheTest, InsertOfPresentKeyReplacesItsCopy) {
    CStrLruCache cache(3);
    cache.Insert("k", Value(1));
    EXPECT_TRUE(cache.Insert("k", Value(2)));
    EXPECT_EQ(Find(cache, "k"), 2);
    // The first copy was deleted on replacement, and the temporaries ended with their statements.
    EXPECT_EQ(Value::live, 1);
    cache.Clear();
    EXPECT_EQ(Value::live, 0);
    EXPECT_EQ(Find(cache, "k"), -1);
    EXPECT_TRUE(cache.Insert("k", Value(3)));
    EXPECT_EQ(Find(cache, "k"), 3);
}

// With one slot, each insert after the first empties the use list before linking the slot again,
// so both ends must be set anew.
TEST(StrLruCacheTest, SingleSlotCacheKeepsTheNewest) {
    CStrLruCache cache(1);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(cache.Insert(std::to_string(i).c_str(), Value(i)));
        EXPECT_EQ(Find(cache, std::to_string(i).c_str()), i);
    }
    EXPECT_EQ(Find(cache, "3"), -1);
    EXPECT_EQ(Value::live, 1);

    CStrLruCache none(0);
    EXPECT_FALSE(none.Insert("x", Value(1)));
    // The one live value is still the copy in the first cache; a cache without slots refuses
    // before it clones.
    EXPECT_EQ(Value::live, 1);
}

}  // namespace
}  // namespace MTBase
