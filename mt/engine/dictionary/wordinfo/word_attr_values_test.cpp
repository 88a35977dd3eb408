/*
 * Checks the table through its public calls: reads with and without a table, copies made on a
 * write, growth, allocation failures and the text form. Several tests compare two routes to the
 * same value, since GetValue reads the entries while GetInt reads numbered attributes from the
 * header. Failures are forced by a heap hook that is set just before the calls under test and put
 * back right after, because it would otherwise hit later allocations as well.
 */
#include "mt/engine/dictionary/wordinfo/word_attr_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

TEST(WordAttrValuesRefTest, WithoutTableEveryValueIsEmptyWithTableZeroNumbers) {
    CWordAttrValuesRef ref;
    EXPECT_EQ(ref.GetValue(3).type, kVarDynEmpty);
    EXPECT_EQ(ref.GetAsText().GetLength(), 0u);
    // The first store creates the table, and from then on the unset index 3 reads as the number 0
    // and no longer as empty.
    ref.SetValue(7, CVarDyn::ConstructInt(9));
    EXPECT_EQ(ref.GetValue(3).type, kVarDynInt);
    EXPECT_EQ(ref.GetValue(7).value, 9);
    EXPECT_EQ(ref.GetValue(kWordAttrValueCount).type, kVarDynEmpty);
}

// GetInt reads as GetValue(...).ToInt(): numbers, a text's number, 0 for
// what is unset or out of range; GetInts reads the same, also without a
// table. Indexes 2, 3, 4 and 8 are numbered, 0 and 7 are not.
TEST(WordAttrValuesRefTest, GetIntReadsTheValueAsANumber) {
    CWordAttrValuesRef ref;
    EXPECT_EQ(ref.GetInt(3), 0);
    constexpr uint32_t kIndexes[] = {0, 2, 3, 4, 7, 8, kWordAttrValueCount};
    int32_t several[std::size(kIndexes)];
    // Filled with -1 so that the zeros expected below can only come from GetInts.
    std::fill(std::begin(several), std::end(several), -1);
    ref.GetInts(kIndexes, several);
    for (const int32_t n : several) EXPECT_EQ(n, 0);
    ref.SetValue(7, CVarDyn::ConstructInt(9));
    ref.SetValue(2, CVarDyn::ConstructStr(CStrDyn("12")));
    ref.SetValue(4, CVarDyn::ConstructStr(CStrDyn("word")));
    ref.GetInts(kIndexes, several);
    for (size_t k = 0; k < std::size(kIndexes); ++k) {
        EXPECT_EQ(ref.GetInt(kIndexes[k]), ref.GetValue(kIndexes[k]).ToInt()) << kIndexes[k];
        EXPECT_EQ(several[k], ref.GetInt(kIndexes[k])) << kIndexes[k];
    }
    EXPECT_EQ(ref.GetInt(2), 12);
    EXPECT_EQ(ref.GetInt(7), 9);
}

// Every index read by GetInt and, in one list, by GetInts as its value's
// number.
void ExpectNumbersOfTheValues(const CWordAttrValuesRef& ref, const char* what) {
    uint32_t indexes[kWordAttrValueCount];
    int32_t numbers[kWordAttrValueCount];
    for (uint32_t i = 0; i < kWordAttrValueCount; ++i) indexes[i] = i;
    ref.GetInts(indexes, numbers);
    for (uint32_t i = 0; i < kWordAttrValueCount; ++i) {
        // GetValue goes to the entries and GetInt, for a numbered attribute, to the header, so a
        // number not updated with its entry shows here.
        EXPECT_EQ(ref.GetInt(i), ref.GetValue(i).ToInt()) << what << ", index " << i;
        EXPECT_EQ(numbers[i], ref.GetInt(i)) << what << ", index " << i;
    }
}

// The numbers kept beside the entries after the table was read: each change
// (on a table shared with a copy taken before it, unless it must fail on
// its own table) is read at once, and the copy keeps the numbers it had.
TEST(WordAttrValuesRefTest, NumbersKeptBesideTheValuesFollowEveryChange) {
    constexpr uint32_t kTense = 2, kNumber = 3, kPerson = 13, kCase = 23, kGender = 24;
    struct Case {
        const char* what;
        void (*change)(CWordAttrValuesRef&);
        uint32_t index;
        int32_t number;  // index's number after the change
        // False where the table itself must fail to grow: with a sharer, the copy would fail first
        // and Grow would never run.
        bool shared = true;
    };
    // Each change starts from indexes 0, 2, 3, 7, 13 and 23, which is a full first room. The copy
    // made for a shared table is just as full, so the new index 24 makes it grow and lands at its
    // end.
    const Case cases[] = {
        {"number replaced",
         [](CWordAttrValuesRef& r) { r.SetValue(kTense, CVarDyn::ConstructInt(9)); }, kTense, 9},
        {"text without a number",
         [](CWordAttrValuesRef& r) { r.SetValue(kNumber, CVarDyn::ConstructStr("plural")); },
         kNumber, 0},
        {"first value of a full table",
         [](CWordAttrValuesRef& r) { r.SetValue(kGender, CVarDyn::ConstructInt(1042)); }, kGender,
         1042},
        {"several at once",
         [](CWordAttrValuesRef& r) {
             const int32_t indexes[] = {kCase, kPerson};
             const CVarDyn values[] = {CVarDyn::ConstructInt(4), CVarDyn::ConstructStr("7")};
             r.SetValues(indexes, values);
         },
         kPerson, 7},
        {"moved in",
         [](CWordAttrValuesRef& r) {
             // Index 1 is new and 23 is not, so one call covers an insertion that shifts entries
             // and a replacement.
             const int32_t indexes[] = {1, kCase};
             CVarDyn values[] = {CVarDyn::ConstructStr("x"), CVarDyn::ConstructInt(1036)};
             r.MoveValuesIn(indexes, values);
         },
         kCase, 1036},
        {"read from text", [](CWordAttrValuesRef& r) { r.AssignFromText("~2#13~5#i1049"); }, kTense,
         0},
        {"a table that cannot grow",
         [](CWordAttrValuesRef& r) {
             // Each allocation fails while the hook returns true. The table is unshared, so
             // SetValue gets as far as Grow, and index 24 must keep the number 0.
             const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
             r.SetValue(kGender, CVarDyn::ConstructInt(1042));
             DynHeapSetFailHook(previous);
         },
         kGender, 0, false},
    };
    for (const Case& c : cases) {
        // Six values fill the table's first room.
        CWordAttrValuesRef ref;
        ref.SetValue(0, CVarDyn::ConstructStr("Haus"));
        ref.SetValue(kTense, CVarDyn::ConstructInt(5));
        ref.SetValue(kNumber, CVarDyn::ConstructStr("1047"));
        ref.SetValue(kPerson, CVarDyn::ConstructInt(1016));
        ref.SetValue(kCase, CVarDyn::ConstructInt(3));
        // Stored last but sorted before 13, so the entries of 13 and 23 each shift one slot up.
        ref.SetValue(7, CVarDyn::ConstructInt(9));
        ExpectNumbersOfTheValues(ref, c.what);
        CWordAttrValuesRef sharer;
        // Now both hold one table, so the change must leave the sharer's numbers alone.
        if (c.shared) sharer = ref;
        c.change(ref);
        EXPECT_EQ(ref.GetInt(c.index), c.number) << c.what;
        ExpectNumbersOfTheValues(ref, c.what);
        if (!c.shared) continue;
        ExpectNumbersOfTheValues(sharer, c.what);
        EXPECT_EQ(sharer.GetInt(kTense), 5) << c.what;
        EXPECT_EQ(sharer.GetInt(kNumber), 1047) << c.what;
        EXPECT_EQ(sharer.GetInt(kGender), 0) << c.what;
    }
}

TEST(WordAttrValuesRefTest, SetValueCopiesASharedTable) {
    CWordAttrValuesRef a;
    a.SetValue(1, CVarDyn::ConstructInt(4));
    CWordAttrValuesRef b = a;
    EXPECT_EQ(a.GetRefCount(), 2);
    // Two holders, so b gets its own copy and drops its hold on the old table, which brings a's
    // count back to 1.
    b.SetValue(1, CVarDyn::ConstructInt(5));
    EXPECT_EQ(a.GetValue(1).value, 4);
    EXPECT_EQ(b.GetValue(1).value, 5);
    EXPECT_EQ(a.GetRefCount(), 1);
    b.SetValue(kWordAttrValueCount, CVarDyn::ConstructInt(1));
    EXPECT_EQ(b.GetValue(kWordAttrValueCount).type, kVarDynEmpty);
}

TEST(WordAttrValuesRefTest, FailedTableLeavesNoTableAndKeepsTheSharers) {
    CWordAttrValuesRef a;
    a.SetValue(1, CVarDyn::ConstructInt(4));
    CWordAttrValuesRef b = a;
    CWordAttrValuesRef none;
    const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    b.SetValue(1, CVarDyn::ConstructInt(5));  // the copy cannot be made
    none.SetValue(1, CVarDyn::ConstructInt(5));
    DynHeapSetFailHook(previous);
    // b has given up the shared table although its copy failed, so it reads as empty, not as the
    // old 4, and a is left as sole holder.
    for (const CWordAttrValuesRef* failed : {&b, &none}) {
        EXPECT_EQ(failed->state, kObjectStateNoMemory);
        EXPECT_FALSE(failed->HasTable());
        EXPECT_EQ(failed->GetValue(1).type, kVarDynEmpty);
    }
    EXPECT_EQ(a.GetRefCount(), 1);
    EXPECT_EQ(a.GetValue(1).value, 4);
}

TEST(WordAttrValuesRefTest, EveryIndexHoldsItsValueWhateverTheOrderOfSetting) {
    CWordAttrValuesRef ref;
    for (uint32_t k = 0; k < kWordAttrValueCount; ++k) {
        // 37 and 81 have no common factor, so each index comes up exactly once: 0, 37, 74, then
        // 111 - 81 = 30. The table grows from 6 to 81 entries on the way.
        const uint32_t index = (k * 37) % kWordAttrValueCount;  // scrambled order
        ref.SetValue(index, CVarDyn::ConstructInt(static_cast<int32_t>(index) + 100));
    }
    CWordAttrValuesRef copy = ref;
    copy.SetValue(40, CVarDyn::ConstructStr("x"));
    for (uint32_t i = 0; i < kWordAttrValueCount; ++i) {
        EXPECT_EQ(ref.GetValue(i).value, static_cast<int32_t>(i) + 100) << i;
        if (i != 40) {
            EXPECT_EQ(copy.GetValue(i).value, static_cast<int32_t>(i) + 100) << i;
        }
    }
    EXPECT_STREQ(copy.GetValue(40).text.GetText(), "x");
    // Nineteen characters take in the whole pair for index 0, the index chunk ~1#1 and the start
    // of the value 101.
    EXPECT_STREQ(ref.GetAsText().Mid(0, 19).GetText(), "~1#0~4#i100~1#1~4#i");
}

TEST(WordAttrValuesRefTest, TableThatCannotGrowKeepsTheValuesItHolds) {
    CWordAttrValuesRef ref;
    ref.SetValue(0, CVarDyn::ConstructStr("Haus"));
    const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    // The room for 6 entries was allocated before the hook was set, so indexes 1 to 5 still fit;
    // from index 6 on each store needs Grow, which fails.
    for (uint32_t i = 1; i < kWordAttrValueCount; ++i) ref.SetValue(i, CVarDyn::ConstructInt(7));
    DynHeapSetFailHook(previous);
    EXPECT_EQ(ref.state, kObjectStateNoMemory);
    ASSERT_TRUE(ref.HasTable());
    EXPECT_STREQ(ref.GetValue(0).text.GetText(), "Haus");
    // The values set before the table ran out of room are kept, the later
    // ones were dropped.
    uint32_t kept = 1;
    while (kept < kWordAttrValueCount && ref.GetValue(kept).value == 7) ++kept;
    EXPECT_LT(kept, kWordAttrValueCount);
    for (uint32_t i = kept; i < kWordAttrValueCount; ++i) EXPECT_EQ(ref.GetValue(i).value, 0) << i;
}

TEST(WordAttrValuesRefTest, TextFormListsSetValuesInIndexOrder) {
    CWordAttrValuesRef ref;
    ref.SetValue(5, CVarDyn::ConstructInt(3));
    EXPECT_STREQ(ref.GetAsText().GetText(), "~1#5~2#i3");
    ref.SetValue(0, CVarDyn::ConstructStr("Haus"));
    // An empty text is still a set value: unlike the number 0 it appears in the text form, as the
    // lone type letter s.
    ref.SetValue(80, CVarDyn::ConstructStr(""));
    EXPECT_STREQ(ref.GetAsText().GetText(), "~1#0~5#sHaus~1#5~2#i3~2#80~1#s");

    CWordAttrValuesRef back;
    back.AssignFromText(ref.GetAsText());
    EXPECT_STREQ(back.GetAsText().GetText(), ref.GetAsText().GetText());
    EXPECT_EQ(back.GetValue(80).type, kVarDynStr);
}

TEST(WordAttrValuesRefTest, TextWithBadIndexesDropsThoseValues) {
    struct Case {
        const char* text;
        const char* kept;
    };
    // For index 81 the value chunk is consumed and dropped as well, so the next pair, index 2, is
    // read correctly. 0081 is all digits but also comes to 81.
    const Case cases[] = {
        {"~2#81~2#i7~1#2~2#i1", "~1#2~2#i1"},  // past the table
        {"~4#0081~2#i7", ""},
        {"~2#-1~2#i7", ""},             // a sign
        {"~2# 3~2#i7", ""},             // ToInt would skip the blank
        {"~1#4~2#i7~9#", "~1#4~2#i7"},  // a damaged chunk ends the text
        {"~1#4", ""},                   // an index without a value
    };
    for (const Case& c : cases) {
        CWordAttrValuesRef ref;
        ref.AssignFromText(c.text);
        // A non-empty text leaves a table even when none of its values was kept.
        EXPECT_TRUE(ref.HasTable()) << c.text;
        EXPECT_STREQ(ref.GetAsText().GetText(), c.kept) << c.text;
    }
    CWordAttrValuesRef ref;
    ref.SetValue(1, CVarDyn::ConstructInt(1));
    ref.AssignFromText("");
    EXPECT_FALSE(ref.HasTable());
}

}  // namespace
}  // namespace MTBase
