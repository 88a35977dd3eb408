/*
 * Checks the dictionary-data handles from outside: index clamping, filters, merging, sharing,
 * caching and a failed allocation. Lines are built from literals and added through the handle, and
 * many results are compared as one joined headword string, which shows order and content at once.
 * Sharing is observed through reference counts and through what a second handle sees. Several
 * tests are one running sequence on the same objects, so a step cannot be moved without following
 * the state it leaves behind.
 */
#include "mt/engine/dictionary/dictdata/dictionary_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/lru_cache.h"

namespace MTBase {
namespace {

// Morphology code 1, no features and no attributes. A non-empty phrase makes the line count as
// part of speech 11 wherever phrases are told apart, whatever `pos` says.
CDictLine Line(const char* headword, uint8_t pos, const char* translation = "",
               const char* phrase = "") {
    return CDictLine(headword, pos, 1, CInflectionMap(), CDictAttrSet(), translation, "", phrase);
}

// A flag set on a line beforehand comes along, since AddLine shares the line; the tests with
// flagged lines rely on this.
CDictionaryData Data(std::initializer_list<CDictLine> lines, int32_t source = 1002) {
    CDictionaryData data(source, 1000);
    for (const CDictLine& line : lines) data.AddLine(line);
    return data;
}

// The headwords of the lines, joined with "|".
std::string Headwords(const CDictionaryDataVirtual& data) {
    // An empty line adds an empty text, so "|Heim" means two lines. The result "" fits both no
    // lines and one empty line; check the count as well where that matters.
    std::string out;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        if (i != 0) out += "|";
        out += data.GetLineRef(i).GetHeadword().GetText();
    }
    return out;
}

TEST(DictionaryDataTest, AnswersWithoutABodyAndWithoutLines) {
    CDictionaryData none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.GetSourceLanguage(), 999);
    EXPECT_EQ(none.FindLineOfPos(1), 0u);
    EXPECT_EQ(none.FindFirstWordLine(), 0u);
    EXPECT_STREQ(none.GetFirstHeadword().GetText(), "");
    // The order matters: RestrictToPos runs first and must give false, and only then is IsNull
    // asked about the body that the call created.
    EXPECT_FALSE(none.RestrictToPos(1) || none.IsNull());  // made a body, found nothing
    EXPECT_EQ(none.GetSourceLanguage(), 999);

    CDictionaryData empty(1000, 1002);
    EXPECT_EQ(empty.FindLineOfPos(1), 255u);
    EXPECT_EQ(empty.FindFirstWordLine(), 255u);
    EXPECT_STREQ(empty.GetFirstHeadwordKey().GetText(), "");
    empty.SetLineWord(0, "dropped");
    EXPECT_EQ(empty.GetLineCount(), 0u);

    // The line past the end is an empty line that never keeps a write.
    empty.GetLineRef(3).RefWord() = "scribble";
    // The spare line is reset at this new hand-out, which is why the word written above is gone.
    EXPECT_TRUE(empty.GetLineRef(3).IsNull());
    EXPECT_EQ(empty.GetLineRef(3).GetLineFlag(), 1);
}

TEST(DictionaryDataTest, LineIndexPastTheEndMeansLineZero) {
    CDictionaryData data = Data({Line("Haus", 1, "house"), Line("Heim", 1, "home")});
    // With two lines, index 5 is taken as 0, so the write lands on Haus instead of being dropped.
    data.SetLineWord(5, "Hof");
    EXPECT_STREQ(data.GetLineRef(0).GetWord().GetText(), "Hof");
    EXPECT_STREQ(data.GetLineTranslation(9).GetText(), "house");
    // Index 2 equals the count and is the first one taken as 0. The headword is still Haus
    // although the word is now Hof, so the two are separate texts.
    EXPECT_STREQ(data.GetLineHeadword(2).GetText(), "Haus");
    data.SetLineTranslation(1, "@Haus");
    EXPECT_TRUE(data.IsLineMarked(1));
    EXPECT_FALSE(data.IsLineMarked(0));
    EXPECT_TRUE(data.HasMarkedLine());
    data.SetLineFeature(1, 3, 7);
    EXPECT_EQ(data.GetLineFeature(1, 3), 7);
    // A cell that was never written reads as 0, even one far beyond cell 3.
    EXPECT_EQ(data.GetLineFeature(1, 99), 0);
    data.SetLineAttrSet(1, CDictAttrSet::ConstructFromBits(0x800));
    EXPECT_EQ(data.GetLineAttrSet(1).GetBits32(), 0x800u);
}

TEST(DictionaryDataTest, EmptyTranslationIsNotMarked) {
    CDictionaryData data = Data({Line("Haus", 1, "")});
    EXPECT_FALSE(data.IsLineMarked(0));
}

TEST(DictionaryDataTest, RestrictToPos) {
    struct Case {
        const char* name;
        // The list does not own its lines. They live as long as the table because the braces stand
        // directly in the table's initializer.
        std::initializer_list<CDictLine> lines;
        uint8_t pos;
        bool result;
        const char* kept;
    };
    CDictLine flagged = Line("flagged", 3);
    flagged.SetLineFlag(1);
    // Line b in the second row is stored as 1 but stays for its phrase, while c, also 1, goes. In
    // the last row only c makes the call succeed, because a line with a phrase does not count as
    // having the part of speech.
    const Case cases[] = {
        {"no verb", {Line("a", 1), Line("b", 4)}, 3, false, "a|b"},
        {"verb and phrase", {Line("a", 3), Line("b", 1, "", "b c"), Line("c", 1)}, 3, true, "a|b"},
        {"flagged dropped", {Line("a", 3), flagged, Line("c", 11)}, 3, true, "a|c"},
        {"only a phrase of the pos", {Line("a", 3, "", "a b"), Line("c", 3)}, 3, true, "a|c"},
    };
    for (const Case& c : cases) {
        CDictionaryData data = Data(c.lines);
        EXPECT_EQ(data.RestrictToPos(c.pos), c.result) << c.name;
        EXPECT_EQ(Headwords(data), c.kept) << c.name;
    }

    // The only verb is flagged: nothing of the part of speech would stay,
    // so the lines stay as they were.
    CDictionaryData onlyFlagged = Data({flagged, Line("x", 1)});
    EXPECT_TRUE(onlyFlagged.RestrictToPos(3));
    EXPECT_EQ(Headwords(onlyFlagged), "flagged|x");
}

TEST(DictionaryDataTest, RestrictToPosAttrs) {
    auto withAttrs = [](const char* headword, uint8_t pos, uint32_t bits) {
        return CDictLine(headword, pos, 1, CInflectionMap(), CDictAttrSet::ConstructFromBits(bits),
                         "", "", "");
    };
    // Each call needs fresh data, since a successful restriction shrinks it. Line p has the wanted
    // part of speech but a phrase, and v has a matching bit but the wrong part of speech, so
    // neither may survive below.
    auto make = [&] {
        return Data({withAttrs("a", 1, 0x1), withAttrs("b", 1, 0x2), Line("p", 1, "", "p q"),
                     withAttrs("v", 3, 0x1)});
    };

    CDictionaryData any = make();
    EXPECT_TRUE(any.RestrictToPosAttrs(1, CDictAttrSet()));
    EXPECT_EQ(Headwords(any), "a|b");

    CDictionaryData one = make();
    EXPECT_TRUE(one.RestrictToPosAttrs(1, CDictAttrSet::ConstructFromBits(0x2)));
    EXPECT_EQ(Headwords(one), "b");

    // Setting a bit and clearing it again is what gives the set storage; a default-constructed set
    // has none and would mean any attribute.
    CDictAttrSet cleared = CDictAttrSet::ConstructFromBits(0x1);
    cleared.SetBit(0, false);  // storage with every bit clear
    CDictionaryData none = make();
    EXPECT_FALSE(none.RestrictToPosAttrs(1, cleared));
    EXPECT_EQ(none.GetLineCount(), 4u);
}

TEST(DictionaryDataTest, MergeLinesFromSkipsKnownMarkedAndFlaggedLines) {
    CDictionaryData target = Data({Line("Haus", 1, "house")});
    CDictionaryData other =
        Data({Line("Heim", 1, "@Haus"), Line("Bau", 1, "@Bau"), Line("Hof", 1)});
    other.ExtendToCount(5);  // two empty lines, read as flagged
    other.SetLineFlag(2, 1);
    // Heim is skipped because "@Haus" names a headword already present. Bau is appended because no
    // Bau line exists yet when it is examined. Hof and the two empty lines are left out as
    // flagged.
    EXPECT_TRUE(target.MergeLinesFrom(other));
    EXPECT_EQ(Headwords(target), "Haus|Bau");

    // Merging data into itself goes over its lines as they were: "Bau" is
    // marked "@Bau" and now known, so only "Haus" is appended.
    EXPECT_TRUE(target.MergeLinesFrom(target));
    EXPECT_EQ(Headwords(target), "Haus|Bau|Haus");

    CDictionaryData empty(1000, 1002);
    // Compaction drops Hof and both empty lines, leaving the two marked lines for the merge into
    // empty data.
    other.CompactLines();
    EXPECT_EQ(Headwords(other), "Heim|Bau");
    EXPECT_TRUE(empty.MergeLinesFrom(other));
    EXPECT_EQ(Headwords(empty), "Heim|Bau");  // no headword is known: both appended
}

TEST(DictionaryDataTest, MergeIfNewComparesHeadwordAndFirstForm) {
    auto withForm = [](const char* headword, const char* form) {
        CDictLine line = Line(headword, 3);
        if (form != nullptr) {
            CInflForm f;
            f.form = form;
            line.RefInflForms().Add(f);
        }
        return line;
    };
    struct Case {
        const char* form;
        bool merged;
    };
    // The target holds gehen with the form ging. An equal form adds nothing; a different one, or
    // none at all, makes the line new.
    const Case cases[] = {{"ging", false}, {"geht", true}, {nullptr, true}};
    for (const Case& c : cases) {
        CDictionaryData target = Data({withForm("gehen", "ging")});
        CDictionaryData other = Data({withForm("gehen", c.form)});
        // The result is true whether or not anything was merged, so only the line count tells the
        // cases apart.
        EXPECT_TRUE(target.MergeIfNew(other));
        EXPECT_EQ(target.GetLineCount(), c.merged ? 2u : 1u) << (c.form ? c.form : "none");
    }
    // Two missing forms compare as equal empty texts, so the headword alone decides and nothing is
    // added.
    CDictionaryData noForms = Data({withForm("gehen", nullptr)});
    EXPECT_TRUE(noForms.MergeIfNew(Data({withForm("gehen", nullptr)})));
    EXPECT_EQ(noForms.GetLineCount(), 1u);
}

TEST(DictionaryDataTest, ResetToWordAndTheHeadwordKey) {
    CDictionaryData data = Data({Line("Haus", 1), Line("Heim", 1)});
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, the e would become part of the escape after \xDF.
    data.ResetToWord(
        "Gr\xF6\xDF"
        "e");
    ASSERT_EQ(data.GetLineCount(), 1u);
    const CDictLine& line = data.GetLineRef(0);
    EXPECT_STREQ(line.GetWord().GetText(),
                 "Gr\xF6\xDF"
                 "e");
    EXPECT_STREQ(line.GetTranslation().GetText(),
                 "Gr\xF6\xDF"
                 "e");
    EXPECT_EQ(line.GetMorphCode(), 255);
    EXPECT_EQ(line.GetPartOfSpeech(), 0);
    EXPECT_EQ(line.GetIndex(), -1);
    EXPECT_STREQ(data.GetFirstHeadwordKey().GetText(), "GROESSE");

    // Folding depends on the source language: 1002 above turned F6 into OE and DF into SS, while
    // 1003 here reduces E9 to a plain E.
    CDictionaryData french = Data({Line("\xE9t\xE9", 1)}, 1003);
    EXPECT_STREQ(french.GetFirstHeadwordKey().GetText(), "ETE");
}

TEST(DictionaryDataTest, SharedBodiesFollowCopyOnWrite) {
    CDictionaryData a = Data({Line("Haus", 1, "house"), Line("Hof", 1, "yard")});
    CDictionaryData b = a;
    EXPECT_EQ(a.GetRefCount(), 2);

    b.SetLineTranslation(0, "home");  // the line body is copied as well
    EXPECT_STREQ(a.GetLineTranslation(0).GetText(), "house");
    EXPECT_STREQ(b.GetLineTranslation(0).GetText(), "home");

    CDictionaryData c = a;
    c.RemoveAllLines();
    EXPECT_EQ(a.GetLineCount(), 2u);

    CDictionaryData d = a;
    d.SetLineFlag(1, 1);  // unique: a keeps its unflagged line
    EXPECT_EQ(a.GetLineFlag(1), 0);
    CDictionaryData e = d;
    e.CompactLines();  // in place: d sees the line go too
    EXPECT_EQ(Headwords(d), "Haus");
    EXPECT_EQ(Headwords(a), "Haus|Hof");

    // By now b, c and d have each moved to another body, so a was alone on its own. Cloning a
    // handle shares the body, which makes the count 2.
    std::unique_ptr<CDictionaryData> clone(a.Clone());
    EXPECT_EQ(a.GetRefCount(), 2);
    EXPECT_EQ(clone->GetLineCount(), 2u);

    // The back ends' lists of results share the bodies the same way.
    CArrayDyn<CDictionaryData> results;
    // Add fills index 0, and SetAt(2) grows the list past index 1, which stays an empty result.
    // Two handles and two list slots make the count 4.
    results.Add(a);
    results.SetAt(2, a);
    EXPECT_EQ(a.GetRefCount(), 4);
    EXPECT_TRUE(results.GetAt(1).IsNull());
    results.RemoveAll();
    EXPECT_EQ(a.GetRefCount(), 2);
}

// A cache entry keyed by the first headword, as the server caches results.
struct CachedData {
    CDictionaryData data;
    bool MatchesKey(const CStrDyn& key) const {
        return data.GetFirstHeadword().Compare(key, kStrDynExact) == kStrDynEqual;
    }
};

TEST(DictionaryDataTest, CachedLineIsAlteredThroughTheLineReferenceOnly) {
    CLruCache<CachedData> cache(4);
    cache.Insert(CachedData{Data({Line("Haus", 1, "house"), Line("Hof", 1, "yard")})});

    CachedData got;
    ASSERT_TRUE(cache.Lookup(CStrDyn("Haus"), got));
    // This first change moves got.data to its own body; the two calls after it work there, and the
    // cached entry keeps both lines.
    got.data.SetLineTranslation(0, "home");  // the data body is copied first
    got.data.RestrictToPos(1);
    got.data.RemoveAllLines();

    CachedData again;
    ASSERT_TRUE(cache.Lookup(CStrDyn("Haus"), again));
    EXPECT_STREQ(again.data.GetLineTranslation(0).GetText(), "house");
    EXPECT_EQ(again.data.GetLineCount(), 2u);

    // GetLineRef hands out the line handle inside the shared body: every
    // change through it reaches the cached entry, the copy-on-write changes
    // of the line included (they give the shared slot a new line body).
    again.data.GetLineRef(0).SetTranslation("hut");
    again.data.GetLineRef(0).SetIndex(7);
    CachedData third;
    ASSERT_TRUE(cache.Lookup(CStrDyn("Haus"), third));
    EXPECT_STREQ(third.data.GetLineTranslation(0).GetText(), "hut");
    EXPECT_EQ(third.data.GetLineRef(0).GetIndex(), 7);

    // CompactLines changes the cached body in place as well.
    third.data.GetLineRef(1).SetLineFlag(1);
    // The flag was set through the line reference on purpose: SetLineFlag on the data would first
    // have given `third` its own body, and the compaction would have missed the cached one.
    third.data.CompactLines();
    CachedData fourth;
    ASSERT_TRUE(cache.Lookup(CStrDyn("Haus"), fourth));
    EXPECT_EQ(fourth.data.GetLineCount(), 1u);
}

TEST(DictionaryDataTest, FullDataEditsLines) {
    CDictionaryDataFull full(1, 1002, 1000);
    full.AddLine(Line("Haus", 1));
    full.AddLine(Line("Hof", 1));
    full.AddLine(Line("Heim", 1));

    full.ResetLineEditFields(1);
    EXPECT_EQ(full.GetLineRef(1).GetInclusion(), '*');
    EXPECT_EQ(full.GetLineRef(1).GetSecondMark(), '1');
    EXPECT_STREQ(full.GetLineRef(1).GetWord().GetText(), "");
    full.ResetLineEditFields(9);  // no index check, nothing past the end
    EXPECT_EQ(full.GetLineCount(), 3u);

    // A second handle on the Heim line. Its count can fall to 1 only once the data has dropped
    // every reference, including the one in the vacated place.
    CDictLine kept = full.GetLineRef(2);
    full.RemoveLine(0);
    EXPECT_EQ(Headwords(full), "|Heim");
    full.RemoveLine(2);
    EXPECT_EQ(full.GetLineCount(), 2u);
    full.RemoveLine(1);
    EXPECT_EQ(kept.GetRefCount(), 1);  // the vacated place let the line go

    CDictionaryDataFull other(1, 1002, 1000);
    other.AddLine(Line("Zug", 1));
    CDictionaryDataFull sharer = other;
    full.CopyLinesTo(other);  // into the shared body: the sharer sees it too
    EXPECT_EQ(Headwords(sharer), "");
    EXPECT_EQ(sharer.GetLineCount(), 1u);
    // Unlike CopyLinesTo, this gives `other` its own body first, so the sharer keeps the single
    // empty line it received above.
    other.AssignLinesFull(Data({Line("Zug", 1)}));
    EXPECT_EQ(Headwords(other), "Zug");
    EXPECT_EQ(sharer.GetLineCount(), 1u);
    other.ClearLines();
    EXPECT_EQ(other.GetLineCount(), 0u);

    // Plain data has no line editing.
    CDictionaryData plain = Data({Line("Haus", 1)});
    plain.RemoveLine(0);
    plain.ClearLines();
    EXPECT_EQ(plain.GetLineCount(), 1u);
}

TEST(DictionaryDataTest, LinesGrowAndFailSoundly) {
    CDictionaryData data(1000, 1002);
    // Storing at index 2 of empty data creates places 0 and 1 as lines without a body.
    EXPECT_TRUE(data.SetLine(2, Line("c", 1)));
    EXPECT_EQ(data.GetLineCount(), 3u);
    EXPECT_TRUE(data.GetLineRef(1).IsNull());
    EXPECT_TRUE(data.CopyLineFrom(0, data, 2));
    EXPECT_STREQ(data.GetLineHeadword(0).GetText(), "c");

    CDictionaryData shared = data;
    // Only the call under test belongs between the two hook calls, so that the checks below can
    // allocate again.
    DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    shared.AddLine(Line("d", 1));  // the clone cannot be made
    DynHeapSetFailHook(previous);
    EXPECT_EQ(shared.state, kObjectStateNoMemory);
    // The failed clone costs `shared` its body instead of letting it write into the common one, so
    // `data` keeps its three lines and is the sole owner again.
    EXPECT_TRUE(shared.IsNull());
    EXPECT_EQ(shared.GetLineCount(), 0u);
    EXPECT_EQ(data.GetLineCount(), 3u);
    EXPECT_EQ(data.GetRefCount(), 1);
}

}  // namespace
}  // namespace MTBase
