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
    ref.SetValue(7, CVarDyn::ConstructInt(9));
    EXPECT_EQ(ref.GetValue(3).type, kVarDynInt);
    EXPECT_EQ(ref.GetValue(7).value, 9);
    EXPECT_EQ(ref.GetValue(kWordAttrValueCount).type, kVarDynEmpty);
}

// GetInt reads as GetValue(...).ToInt(): numbers, a text's number, 0 for
// what is unset or out of range; GetInts reads the same, also without a
// table, and FindEach finds the stored values themselves (null for none).
TEST(WordAttrValuesRefTest, GetIntReadsTheValueAsANumber) {
    CWordAttrValuesRef ref;
    EXPECT_EQ(ref.GetInt(3), 0);
    constexpr uint32_t kIndexes[] = {0, 2, 3, 4, 7, 8, kWordAttrValueCount};
    int32_t several[std::size(kIndexes)];
    const CVarDyn* found[std::size(kIndexes)];
    std::fill(std::begin(several), std::end(several), -1);
    ref.GetInts(kIndexes, several);
    ref.FindEach(kIndexes, found);
    for (const int32_t n : several) EXPECT_EQ(n, 0);
    for (const CVarDyn* value : found) EXPECT_EQ(value, nullptr);
    ref.SetValue(7, CVarDyn::ConstructInt(9));
    ref.SetValue(2, CVarDyn::ConstructStr(CStrDyn("12")));
    ref.SetValue(4, CVarDyn::ConstructStr(CStrDyn("word")));
    ref.GetInts(kIndexes, several);
    ref.FindEach(kIndexes, found);
    for (size_t k = 0; k < std::size(kIndexes); ++k) {
        EXPECT_EQ(ref.GetInt(kIndexes[k]), ref.GetValue(kIndexes[k]).ToInt()) << kIndexes[k];
        EXPECT_EQ(several[k], ref.GetInt(kIndexes[k])) << kIndexes[k];
        const bool stored = kIndexes[k] == 2 || kIndexes[k] == 4 || kIndexes[k] == 7;
        ASSERT_EQ(found[k] != nullptr, stored) << kIndexes[k];
        if (stored) EXPECT_TRUE(found[k]->Equals(ref.GetValue(kIndexes[k]))) << kIndexes[k];
    }
    EXPECT_EQ(ref.GetInt(2), 12);
    EXPECT_EQ(ref.GetInt(7), 9);
}

TEST(WordAttrValuesRefTest, SetValueCopiesASharedTable) {
    CWordAttrValuesRef a;
    a.SetValue(1, CVarDyn::ConstructInt(4));
    CWordAttrValuesRef b = a;
    EXPECT_EQ(a.GetRefCount(), 2);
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
    EXPECT_STREQ(ref.GetAsText().Mid(0, 19).GetText(), "~1#0~4#i100~1#1~4#i");
}

TEST(WordAttrValuesRefTest, TableThatCannotGrowKeepsTheValuesItHolds) {
    CWordAttrValuesRef ref;
    ref.SetValue(0, CVarDyn::ConstructStr("Haus"));
    const DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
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
