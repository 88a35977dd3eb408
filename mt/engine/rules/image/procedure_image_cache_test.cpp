/*
 * Tests the image cache alone and then through LoadProcedureImage with a rules database held in
 * memory. The cases follow an image from store to lookup and on to the clear that drops it,
 * checking identity by pointer and ownership by use count. Most cases use small images made by
 * ImageNamed. One case makes the heap refuse memory through a global hook, which it must put back
 * before it goes on.
 */
#include "mt/engine/rules/image/procedure_image_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/rules/image/load_procedure_image.h"
#include "mt/engine/rules/testing/memory_rule_db.h"
#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// The single code byte 193 is a Return instruction. An image without code would not be runnable,
// and HeldImagesOutliveAClear checks that it is.
CProcedureImageRef ImageNamed(const char* name) {
    CProcedureImageRef image(new (std::nothrow) CProcedureImage());
    image->SetName(name);
    image->PushByte(193);
    return image;
}

TEST(ProcedureImageCacheTest, KeysAndGenerations) {
    EXPECT_EQ(Text(CProcedureImageCache::MakeKey("main", kEnglish, kSpanish)), "mainES");
    EXPECT_EQ(Text(CProcedureImageCache::MakeKey("main", 999, kSpanish)), "main S");

    CProcedureImageCache cache;
    ASSERT_EQ(cache.state, 0);
    CProcedureImageRef es = ImageNamed("es");
    CProcedureImageRef se = ImageNamed("se");
    EXPECT_TRUE(cache.Store("main", es, kEnglish, kSpanish, 4));
    EXPECT_TRUE(cache.Store("main", se, kSpanish, kEnglish, 4));  // equal generation: kept
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.Get("main", kEnglish, kSpanish).Get(), es.Get());
    EXPECT_EQ(cache.Get("main", kSpanish, kEnglish).Get(), se.Get());
    EXPECT_TRUE(cache.Get("main", kEnglish, 1002).IsEmpty());
    EXPECT_FALSE(cache.Contains("other", kEnglish, kSpanish));

    cache.InvalidateIfOlder(3);  // smaller: kept
    cache.InvalidateIfOlder(4);  // equal: kept
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.GetGeneration(), 4u);

    // A greater generation empties the cache before it stores.
    EXPECT_TRUE(cache.Store("next", ImageNamed("next"), kEnglish, kSpanish, 5));
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_FALSE(cache.Contains("main", kEnglish, kSpanish));
    cache.InvalidateIfOlder(6);
    EXPECT_EQ(cache.GetCount(), 0u);
    // The generation is 0 here and not 6: invalidating only clears, and it is the next Store that
    // brings in a new generation.
    EXPECT_EQ(cache.GetGeneration(), 0u);
}

// Looking up again by the very same name string (as a procedure's calls
// do) must still tell the language pairs apart and see every clear.
TEST(ProcedureImageCacheTest, RepeatedLookupsBySameName) {
    CProcedureImageCache cache;
    const CStrDyn name("main");
    CProcedureImageRef es = ImageNamed("es");
    CProcedureImageRef se = ImageNamed("se");
    // This lookup misses before anything is stored. If the miss were remembered for this name, the
    // lookups after the store would still come back empty.
    EXPECT_TRUE(cache.Get(name, kEnglish, kSpanish).IsEmpty());
    EXPECT_TRUE(cache.Store(name, es, kEnglish, kSpanish, 1));
    // Round 0 finds the entry through the index and fills the slot for this name; round 1 is
    // answered from the slot. The swapped pair uses the same slot, since the slot depends on the
    // text's address alone, and must be told apart by its languages.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cache.Get(name, kEnglish, kSpanish).Get(), es.Get());
        EXPECT_TRUE(cache.Get(name, kSpanish, kEnglish).IsEmpty());
    }
    EXPECT_TRUE(cache.Store(name, se, kSpanish, kEnglish, 1));
    EXPECT_EQ(cache.Get(name, kSpanish, kEnglish).Get(), se.Get());
    // The lookup before this one left the swapped pair in the shared slot, so this one must go
    // back to the index and replace it.
    EXPECT_EQ(cache.Get(name, kEnglish, kSpanish).Get(), es.Get());

    cache.InvalidateIfOlder(2);
    EXPECT_TRUE(cache.Get(name, kEnglish, kSpanish).IsEmpty());
    EXPECT_FALSE(cache.Contains(name, kSpanish, kEnglish));
    CProcedureImageRef fresh = ImageNamed("fresh");
    EXPECT_TRUE(cache.Store(name, fresh, kEnglish, kSpanish, 2));
    // The new image takes position 0, which es had before the clear, so the same name and pair
    // must now lead to the new image.
    EXPECT_EQ(cache.Get(name, kEnglish, kSpanish).Get(), fresh.Get());

    // An equal text in another string finds the same entry.
    EXPECT_EQ(cache.Get(CStrDyn("main"), kEnglish, kSpanish).Get(), fresh.Get());
}

TEST(ProcedureImageCacheTest, HeldImagesOutliveAClear) {
    CProcedureImageCache cache;
    CProcedureImageRef held;
    {
        CProcedureImageRef image = ImageNamed("main");
        cache.Store("main", image, kEnglish, kSpanish, 1);
        held = cache.Get("main", kEnglish, kSpanish);
        // The three references are image, held and the cache's own entry. Leaving the block drops
        // the first and the clear drops the last, so one remains.
        EXPECT_EQ(held.GetUseCount(), 3);
    }
    cache.Clear();
    ASSERT_EQ(held.GetUseCount(), 1);
    EXPECT_EQ(Text(held->GetName()), "main");
    EXPECT_TRUE(held->IsRunnable());
}

TEST(ProcedureImageCacheTest, FailedStoreEmptiesTheCache) {
    CProcedureImageCache cache;
    CProcedureImageRef image = ImageNamed("main");
    // Stored while memory is still to be had, so that the failure below meets a cache with an
    // entry to lose.
    cache.Store("first", image, kEnglish, kSpanish, 1);
    const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    // With the heap refusing, a store soon needs memory it cannot get.
    bool stored = true;
    // Room left in the array and the index may let some stores succeed, so the loop goes on until
    // one fails. Each number gives a new name and so a new key.
    for (int i = 0; i < 7 && stored; ++i) {
        stored = cache.Store(CStrDyn::ConstructFromLong(i), image, kEnglish, kSpanish, 1);
    }
    // Put back before the checks, since the hook is global and the later stores need the heap.
    DynHeapSetFailHook(previous);
    EXPECT_FALSE(stored);
    // Clear leaves the status alone, so it still tells of the failure. Store does not look at it,
    // which is why the store further down can succeed.
    EXPECT_EQ(cache.state, kObjectStateNoMemory);
    EXPECT_EQ(cache.GetCount(), 0u);
    // Only the test's own reference is left: the failed store dropped the entry of "first" as well
    // as its own.
    EXPECT_EQ(image.GetUseCount(), 1);
    // The cache takes images again afterwards.
    EXPECT_TRUE(cache.Store("again", image, kEnglish, kSpanish, 1));
    EXPECT_TRUE(cache.Contains("again", kEnglish, kSpanish));
}

TEST(ProcedureImageCacheTest, LoadingThroughTheCache) {
    CMemoryRuleDB db(kEnglish, kSpanish);
    db.StoreRuleSetBinary("main", ImageNamed("main")->Serialize());
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one. The record is the two bytes 12 and 'b', which end inside the name.
    db.StoreRuleSetBinary("broken", CBlockDyn(reinterpret_cast<const unsigned char*>("\x0c"
                                                                                     "b"),
                                              2));
    CProcedureImageCache cache;

    // Miss: read from the database and cached under its change count.
    ProcedureImageLoad first = LoadProcedureImage(db, &cache, "main");
    ASSERT_EQ(first.status, ProcedureLoadStatus::kLoaded);
    EXPECT_EQ(Text(first.image->GetName()), "main");
    EXPECT_EQ(db.GetBinaryReads(), 1);
    // The two binaries stored above make the change count 2; the keyed rule added later makes it
    // 3.
    EXPECT_EQ(cache.GetGeneration(), 2u);

    // Hit: the same image, nothing read.
    ProcedureImageLoad second = LoadProcedureImage(db, &cache, "main");
    EXPECT_EQ(second.image.Get(), first.image.Get());
    EXPECT_EQ(db.GetBinaryReads(), 1);

    // A change to the database invalidates the cache: a new image.
    db.AddKeyedRule("main", "key", 3);
    ProcedureImageLoad third = LoadProcedureImage(db, &cache, "main");
    ASSERT_EQ(third.status, ProcedureLoadStatus::kLoaded);
    // The first image is still held by this test, so its address cannot have been reused and
    // different pointers do mean different images.
    EXPECT_NE(third.image.Get(), first.image.Get());
    EXPECT_EQ(db.GetBinaryReads(), 2);
    EXPECT_EQ(cache.GetGeneration(), 3u);

    // Missing and damaged binaries: no image, nothing cached.
    ProcedureImageLoad missing = LoadProcedureImage(db, &cache, "absent");
    EXPECT_EQ(missing.status, ProcedureLoadStatus::kMissing);
    EXPECT_TRUE(missing.image.IsEmpty());
    EXPECT_EQ(db.GetError(), kRuleDBNotFound);
    ProcedureImageLoad bad = LoadProcedureImage(db, &cache, "broken");
    EXPECT_EQ(bad.status, ProcedureLoadStatus::kDamaged);
    EXPECT_EQ(bad.imageState, kImageDamaged);
    EXPECT_TRUE(bad.image.IsEmpty());
    EXPECT_FALSE(cache.Contains("broken", kEnglish, kSpanish));
    // The one entry is "main" from the third load. The failed loads neither added to the cache nor
    // cleared it.
    EXPECT_EQ(cache.GetCount(), 1u);

    // Without a cache every load reads the database.
    const int32_t reads = db.GetBinaryReads();
    EXPECT_EQ(LoadProcedureImage(db, nullptr, "main").status, ProcedureLoadStatus::kLoaded);
    EXPECT_EQ(db.GetBinaryReads(), reads + 1);
}

}  // namespace
}  // namespace MTBase
