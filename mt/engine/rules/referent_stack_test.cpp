/*
 * Exercises the stack through its public calls: which level an entry lands in, how an entry array
 * grows, and what a copied level shares with its source. Each test builds its own stack, so
 * nothing carries over.
 */
#include "mt/engine/rules/referent_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {
namespace {

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(ReferentStackTest, EntriesGoToTheTopLevel) {
    CReferentStack stack;
    // Without a level the entry opens one with an empty label.
    ASSERT_TRUE(stack.AddEntry("early", 0, "WORD"));
    ASSERT_TRUE(stack.PushLevel("The cat sleeps."));
    ASSERT_TRUE(stack.PushLevel("It purrs."));
    ASSERT_TRUE(stack.AddEntry("main", 7, "purrs"));
    // One level opened by the early entry plus two pushed; the assertion stops the test before
    // index 2 is read from a shorter stack.
    ASSERT_EQ(stack.GetSize(), 3u);
    EXPECT_EQ(Text(stack.GetAt(0).label), "");
    EXPECT_EQ(stack.GetAt(0).entries.GetSize(), 1u);
    EXPECT_EQ(stack.GetAt(1).entries.GetSize(), 0u);
    const CReferentLevel* top = stack.GetTop();
    ASSERT_EQ(top, &stack.GetAt(2));
    EXPECT_EQ(Text(top->label), "It purrs.");
    ASSERT_EQ(top->entries.GetSize(), 1u);
    EXPECT_EQ(Text(top->entries.GetAt(0).ruleSet), "main");
    EXPECT_EQ(top->entries.GetAt(0).rule, 7);
    EXPECT_EQ(Text(top->entries.GetAt(0).nodeLabel), "purrs");

    stack.RemoveAll();
    EXPECT_EQ(stack.GetTop(), nullptr);
}

TEST(ReferentStackTest, EntryArraysGrowAndCopiesAreIndependent) {
    CReferentStack stack;
    stack.PushLevel("s");
    std::vector<uint32_t> grown;
    for (int32_t rule = 0; rule < 16; ++rule) {
        const uint32_t before = stack.GetTop()->entries.GetCapacity();
        stack.AddEntry("r", rule, "n");
        if (stack.GetTop()->entries.GetCapacity() != before) {
            grown.push_back(stack.GetTop()->entries.GetCapacity());
        }
    }
    // Sixteen entries would fit in 16 slots, yet 24 is expected: the array grows no later than the
    // add that would fill its last slot.
    EXPECT_EQ(grown, (std::vector<uint32_t>{6, 11, 16, 24}));

    // Copied by value, so the add below brings the copy to 17 entries while the stack's level
    // stays at 16.
    CReferentLevel copy = *stack.GetTop();
    CReferentEntry extra;
    extra.rule = 99;
    copy.entries.Add(extra);
    EXPECT_EQ(copy.entries.GetSize(), 17u);
    EXPECT_EQ(stack.GetTop()->entries.GetSize(), 16u);
    // The copy shares its texts.
    EXPECT_EQ(copy.entries.GetAt(0).ruleSet.GetText(),
              stack.GetTop()->entries.GetAt(0).ruleSet.GetText());
}

}  // namespace
}  // namespace MTBase
