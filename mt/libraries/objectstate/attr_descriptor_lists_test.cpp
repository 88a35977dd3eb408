/*
 * Checks the three keyed list handles: their default keys, key matching, sharing with a clone
 * before change, and use in an LRU cache. Sharing is observed from outside through the list's
 * address and its reference count, which counts the handles on a body. A heap fault produces the
 * handle without a body.
 */
#include "mt/libraries/objectstate/attr_descriptor_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/lru_cache.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

// Takes the length from the string instead of relying on a terminator.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Gives every item a default value, so the sets made here differ only in their names.
CDictAttrList Attributes(std::initializer_list<const char*> names) {
    CDictAttrList list;
    for (const char* name : names) list.Add(CDictAttrItem{CStrDyn(name), CVarDyn()});
    return list;
}

TEST(AttrDescriptorListsTest, UnkeyedDefaults) {
    const CAttrList attrs = CAttrList::Construct();
    ASSERT_TRUE(attrs.HasBody());
    EXPECT_TRUE(attrs.MatchesKey(CAttrListKey{0, 0, 0, 0}));

    const CAttrValueList values = CAttrValueList::Construct();
    const CAttrValueListKey* key = values.GetKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->name.GetLength(), 0u);
    EXPECT_EQ(key->partOfSpeech, 0);
    // The selector is the one number whose unkeyed default is 3 instead of 0.
    EXPECT_EQ(key->selector, 3);
    EXPECT_EQ(key->sourceLanguage, 0);
    EXPECT_EQ(key->pairValue, 0);

    const CAttrValueNameList names = CAttrValueNameList::Construct();
    EXPECT_TRUE(names.MatchesKey(CAttrValueNameListKey()));
    EXPECT_EQ(names.GetList().GetSize(), 0u);

    EXPECT_FALSE(CAttrList().HasBody()) << "the default handle is the empty one";
}

// Each mismatch changes a single field, so dropping any one comparison from MatchesKey fails a
// line here.
TEST(AttrDescriptorListsTest, AttrListKey) {
    const CAttrList list = CAttrList::CreateWithKey(3, 1000, 1002, 7);
    EXPECT_TRUE(list.MatchesKey(CAttrListKey{3, 1000, 1002, 7}));
    EXPECT_FALSE(list.MatchesKey(CAttrListKey{4, 1000, 1002, 7}));
    EXPECT_FALSE(list.MatchesKey(CAttrListKey{3, 1001, 1002, 7}));
    EXPECT_FALSE(list.MatchesKey(CAttrListKey{3, 1000, 1003, 7}));
    EXPECT_FALSE(list.MatchesKey(CAttrListKey{3, 1000, 1002, 8}));
}

TEST(AttrDescriptorListsTest, AttrValueListKey) {
    const CAttrValueList list = CAttrValueList::CreateWithKey(CStrDyn("Gender"), 1, 2, 1000, 4);
    EXPECT_TRUE(list.MatchesKey(CAttrValueListKey{CStrDyn("Gender"), 1, 2, 1000, 4}));
    EXPECT_FALSE(list.MatchesKey(CAttrValueListKey{CStrDyn("gender"), 1, 2, 1000, 4}));
    EXPECT_FALSE(list.MatchesKey(CAttrValueListKey{CStrDyn("Gender"), 1, 3, 1000, 4}));
    EXPECT_FALSE(list.MatchesKey(CAttrValueListKey{CStrDyn("Gender"), 1, 2, 1000, 5}));
}

TEST(AttrDescriptorListsTest, AttrValueNameListKeyComparesSetsAsSets) {
    const CAttrValueNameList list = CAttrValueNameList::CreateWithKey(
        CStrDyn("Case"), 1, 2, Attributes({"Masculine", "Count", "Proper"}), 9);
    // The initializers follow the member order of the key: name, two bytes, number, set. The
    // repeated-item case passes three names, all found in the list's set, but lacks "Proper";
    // comparing the number of names and checking one direction alone would wrongly accept it.
    const struct {
        const char* what;
        CAttrValueNameListKey key;
        bool matches;
    } cases[] = {
        {"same order",
         {CStrDyn("Case"), 1, 2, 9, Attributes({"Masculine", "Count", "Proper"})},
         true},
        {"other order",
         {CStrDyn("Case"), 1, 2, 9, Attributes({"Proper", "Masculine", "Count"})},
         true},
        {"smaller set", {CStrDyn("Case"), 1, 2, 9, Attributes({"Masculine", "Count"})}, false},
        {"repeated item",
         {CStrDyn("Case"), 1, 2, 9, Attributes({"Masculine", "Count", "Count"})},
         false},
        {"other name",
         {CStrDyn("Mood"), 1, 2, 9, Attributes({"Masculine", "Count", "Proper"})},
         false},
        {"other second byte",
         {CStrDyn("Case"), 1, 3, 9, Attributes({"Masculine", "Count", "Proper"})},
         false},
        {"other number",
         {CStrDyn("Case"), 1, 2, 8, Attributes({"Masculine", "Count", "Proper"})},
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(list.MatchesKey(c.key), c.matches) << c.what;
}

TEST(AttrDescriptorListsTest, HandlesShareTheBodyAndCloneBeforeChange) {
    CAttrValueList first = CAttrValueList::CreateWithKey(CStrDyn("Gender"), 1, 2, 1000, 4);
    // The body has a single handle, so GetMutableList returns its list directly without cloning.
    first.GetMutableList()->Add(CStrFlag(CStrDyn("Masculine"), 1));

    CAttrValueList copy(first);
    EXPECT_EQ(&copy.GetList(), &first.GetList());
    EXPECT_EQ(first.GetList().GetRefCount(), 2);

    // With two handles on the body, this clones list and key for copy and drops copy's reference
    // to the old body. That is why first falls back to one reference and one element, while copy
    // still matches the same key.
    CArrayDyn<CStrFlag>* list = copy.GetMutableList();
    ASSERT_NE(list, nullptr);
    list->Add(CStrFlag(CStrDyn("Feminine"), 2));
    EXPECT_EQ(first.GetList().GetSize(), 1u);
    EXPECT_EQ(copy.GetList().GetSize(), 2u);
    EXPECT_EQ(first.GetList().GetRefCount(), 1);
    EXPECT_TRUE(copy.MatchesKey(CAttrValueListKey{CStrDyn("Gender"), 1, 2, 1000, 4}));

    CAttrValueList assigned;
    assigned = first;
    // Assigning a handle to itself finds the same body and returns early, so the count stays at 2
    // for first and assigned.
    assigned = assigned;
    EXPECT_EQ(first.GetList().GetRefCount(), 2);
    // Releasing first leaves assigned as the only owner; the body and its text must outlive the
    // handle that created them.
    first.Release();
    EXPECT_FALSE(first.HasBody());
    EXPECT_EQ(Text(assigned.GetList().GetAt(0).text), "Masculine");
    EXPECT_EQ(assigned.GetList().GetRefCount(), 1);
}

TEST(AttrDescriptorListsTest, HandleWithoutBodyIsEmptyAndMatchesNothing) {
    CAttrList list;
    {
        ScopedDynHeapFault fault;
        // The failed body allocation yields an empty handle instead of an exception, and assigning
        // it to the equally empty list changes nothing.
        list = CAttrList::Construct();
    }
    EXPECT_FALSE(list.HasBody());
    EXPECT_EQ(list.GetList().GetSize(), 0u);
    // The default key would match a constructed body, so only the missing body can make this
    // false.
    EXPECT_FALSE(list.MatchesKey(CAttrListKey()));
    EXPECT_EQ(list.GetMutableList(), nullptr);
}

TEST(AttrDescriptorListsTest, CachedByKey) {
    CLruCache<CAttrList> cache(20);
    // Twenty-one inserts into a cache of 20 push out pair 0, the least recently used, and keep
    // pair 1. The temporary handles are gone after each Insert, leaving the cache's reference
    // alone until Lookup adds the one in found.
    for (int32_t pair = 0; pair < 21; ++pair) {
        cache.Insert(CAttrList::CreateWithKey(1, 1000, 1001, pair));
    }
    CAttrList found;
    EXPECT_FALSE(cache.Lookup(CAttrListKey{1, 1000, 1001, 0}, found)) << "the oldest was dropped";
    ASSERT_TRUE(cache.Lookup(CAttrListKey{1, 1000, 1001, 1}, found));
    EXPECT_TRUE(found.MatchesKey(CAttrListKey{1, 1000, 1001, 1}));
    EXPECT_EQ(found.GetList().GetRefCount(), 2) << "the cache and the caller share the body";
}

}  // namespace
}  // namespace MTBase
