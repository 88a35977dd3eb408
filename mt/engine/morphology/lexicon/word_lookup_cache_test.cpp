/*
 * Exercises the word lookup cache directly, with hand-made one-line results in place of dictionary
 * lookups. The tests cover the keys, the eviction order, the separation of stored and returned
 * results, and the words kept for a shared body. In the last two tests reference counts decide
 * whether an insert is kept, so the handles alive at that moment are part of the setup. Each test
 * has its own cache, so their order does not matter.
 */
#include "mt/engine/morphology/lexicon/word_lookup_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

// The line is added from a temporary, so its body ends up with the returned data as sole owner;
// the line-word test needs that for its refused insert.
CLexiconData OneLine(const std::string& headword) {
    CLexiconData data(1000, 1001);
    data.AddLine(CDictLine(headword.c_str(), 1, 1, CInflectionMap(), CDictAttrSet(), "", "", ""));
    return data;
}

std::string Headword(const CLexiconData& data) {
    const CStrDyn h = data.GetLineHeadword(0);
    return std::string(h.GetText(), h.GetLength());
}

TEST(WordLookupCacheTest, FlagsArePartOfTheKey) {
    EXPECT_EQ(std::string(CWordLookupCache::MakeKey("House", 0, 1).GetText()), "House10");
    CWordLookupCache cache;
    ASSERT_TRUE(cache.Insert("house", 1, 0, OneLine("house")));
    // Filled beforehand so that a miss that wrote to the output would show in the headword.
    CLexiconData out = OneLine("untouched");
    EXPECT_FALSE(cache.Find("house", 0, 0, out));
    EXPECT_FALSE(cache.Find("House", 1, 0, out));  // keys are not folded
    EXPECT_EQ(Headword(out), "untouched");
    ASSERT_TRUE(cache.Find("house", 1, 0, out));
    EXPECT_EQ(Headword(out), "house");
}

TEST(WordLookupCacheTest, TheLeastRecentlyUsedKeyIsEvicted) {
    CWordLookupCache cache;
    // Exactly as many keys as kSlots, so nothing is evicted yet; a change of that constant must be
    // followed here.
    for (int i = 0; i < 200; ++i) {
        const std::string w = "w" + std::to_string(i);
        ASSERT_TRUE(cache.Insert(w.c_str(), 0, 0, OneLine(w)));
    }
    CLexiconData out;
    ASSERT_TRUE(cache.Find("w0", 0, 0, out));  // w0 becomes the most recent
    // The 201st key needs a slot. As w0 has just been used, w1 is now the oldest and has to go.
    ASSERT_TRUE(cache.Insert("w200", 0, 0, OneLine("w200")));
    EXPECT_TRUE(cache.Find("w0", 0, 0, out));
    EXPECT_FALSE(cache.Find("w1", 0, 0, out));
    EXPECT_TRUE(cache.Find("w200", 0, 0, out));
    cache.Clear();
    EXPECT_FALSE(cache.Find("w0", 0, 0, out));
    EXPECT_FALSE(cache.Find("w200", 0, 0, out));
}

TEST(WordLookupCacheTest, NeitherTheStoredNorTheReturnedDataIsShared) {
    CWordLookupCache cache;
    CLexiconData stored = OneLine("house");
    ASSERT_TRUE(cache.Insert("house", 0, 0, stored));
    // One change goes through the result and one through the line reference, so a shared line
    // array and a shared line body would both be noticed.
    stored.SetLineWord(0, "changed before");
    stored.GetLineRef(0).SetLineFlag(7);

    CLexiconData out;
    ASSERT_TRUE(cache.Find("house", 0, 0, out));
    // A count of 1 shows that neither the cache nor a temporary copy still holds this body.
    EXPECT_EQ(out.GetRefCount(), 1);
    out.SetLineWord(0, "changed after");
    out.AddLine(CDictLine("extra", 1, 1, CInflectionMap(), CDictAttrSet(), "", "", ""));

    CLexiconData again;
    ASSERT_TRUE(cache.Find("house", 0, 0, again));
    EXPECT_EQ(again.GetLineCount(), 1u);
    EXPECT_EQ(Headword(again), "house");
    EXPECT_EQ(again.GetLineFlag(0), 0);
}

TEST(WordLookupCacheTest, LineWordsAreKeptWhileTheLineBodyIsShared) {
    CWordLookupCache cache;
    CWordInfo source;
    CWordInfo target;
    // The words need not fit the lines below: the cache keeps the pair it is given without
    // comparing it with the line.
    source.InitFromText("house", 1, 0, 1000);
    target.InitFromText("casa", 1, 0, 1001);
    CWordInfo found;
    CWordInfo foundTarget;

    const CLexiconData alone = OneLine("alone");
    cache.InsertLineWords(alone.GetLineRef(0), source, target);  // held once: not kept
    EXPECT_FALSE(cache.FindLineWords(alone.GetLineRef(0), found, foundTarget));

    // The temporary result is gone after this statement, so the sharing needed below is between
    // the cached copy and the one found.
    ASSERT_TRUE(cache.Insert("house", 0, 0, OneLine("house")));
    CLexiconData out;
    ASSERT_TRUE(cache.Find("house", 0, 0, out));
    cache.InsertLineWords(out.GetLineRef(0), source, target);
    ASSERT_TRUE(cache.FindLineWords(out.GetLineRef(0), found, foundTarget));
    EXPECT_STREQ(found.GetWord().GetText(), "house");
    EXPECT_STREQ(foundTarget.GetWord().GetText(), "casa");

    // Another lookup of the word shares the line; a changed line does not.
    CLexiconData again;
    ASSERT_TRUE(cache.Find("house", 0, 0, again));
    EXPECT_TRUE(cache.FindLineWords(again.GetLineRef(0), found, foundTarget));
    // The body is shared, so setting the flag gives this line a new one, whose address is not a
    // key. The entry under the old body remains, as the lookup through out shows further down.
    again.GetLineRef(0).SetLineFlag(1);
    EXPECT_FALSE(cache.FindLineWords(again.GetLineRef(0), found, foundTarget));

    // Changing a word handed out leaves the kept one alone.
    found.RefWord() = "changed";
    CWordInfo fresh;
    ASSERT_TRUE(cache.FindLineWords(out.GetLineRef(0), fresh, foundTarget));
    EXPECT_STREQ(fresh.GetWord().GetText(), "house");

    cache.Clear();
    EXPECT_FALSE(cache.FindLineWords(out.GetLineRef(0), found, foundTarget));
}

TEST(WordLookupCacheTest, MarkedWordsAreKeptPerSpellingAndMarks) {
    CWordLookupCache cache;
    CWordInfo unmarked;
    unmarked.InitFromText("house", 1, 0, 1000);
    CWordInfo marked = unmarked;
    // This change parts marked from unmarked, with which it shared a body until now, and leaves
    // unmarked as the single owner for the refused insert below.
    marked.RefAttrValues().SetValue(61, CVarDyn::ConstructStr("House"));
    CWordInfo found;

    cache.InsertMarkedWord(unmarked, "House", 1, marked);  // held once: not kept
    EXPECT_FALSE(cache.FindMarkedWord(unmarked, "House", 1, found));

    // Not a spare variable: this second handle lifts the reference count far enough for the next
    // insert to be accepted.
    const CWordInfo kept = unmarked;  // shared, as the line words are
    cache.InsertMarkedWord(unmarked, "House", 1, marked);
    ASSERT_TRUE(cache.FindMarkedWord(kept, "House", 1, found));
    EXPECT_STREQ(found.GetAttrValues().GetValue(61).ToStrDyn().GetText(), "House");
    EXPECT_FALSE(cache.FindMarkedWord(kept, "House", 0, found));
    EXPECT_FALSE(cache.FindMarkedWord(kept, "house", 1, found));
    // Same text but another body, so it must miss: marked words are found by identity of the body
    // and not by spelling.
    CWordInfo other;
    other.InitFromText("house", 1, 0, 1000);
    EXPECT_FALSE(cache.FindMarkedWord(other, "House", 1, found));

    // Changing a word handed out leaves the kept one alone.
    found.RefAttrValues().SetValue(61, CVarDyn::ConstructStr("changed"));
    CWordInfo fresh;
    ASSERT_TRUE(cache.FindMarkedWord(kept, "House", 1, fresh));
    EXPECT_STREQ(fresh.GetAttrValues().GetValue(61).ToStrDyn().GetText(), "House");

    cache.Clear();
    EXPECT_FALSE(cache.FindMarkedWord(kept, "House", 1, found));
}

}  // namespace
}  // namespace MTBase
