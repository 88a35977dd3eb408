/*
 * Tests a link whose fields live in a reference-counted body reached through GetRep(). The cases
 * cover what the getters answer before a body exists, which attribute slots keep a value or a
 * fixed mark, and what happens when a shared body is written to. Setters are called straight on
 * fresh links, so a setter makes or clones the body it needs; MakeUnique does this explicitly
 * where a test looks into the body itself.
 */
#include "mt/engine/core/word_link.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

// Built from pointer and length, so a zero byte inside the text would count in a comparison.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(WordLinkTest, DefaultsWithoutABody) {
    const CWordLink link;
    EXPECT_EQ(link.GetRep(), nullptr);
    EXPECT_EQ(Text(link.GetText1()), "");
    EXPECT_EQ(Text(link.GetText4()), "");
    EXPECT_EQ(link.GetMarkByte(), 0);
    EXPECT_EQ(link.GetSourceIndex(), -1);
    EXPECT_EQ(link.GetTargetIndex(), -1);
    EXPECT_FALSE(link.IsFlag0Set());
    EXPECT_FALSE(link.IsFlag1Set());
    EXPECT_FALSE(link.IsFlag2Set());
    EXPECT_EQ(link.GetAttr2Value(), 0);
    EXPECT_FALSE(link.IsAttr11Fixed());

    // A newly made body starts with both indexes at -1, which is also the answer without a body.
    // These getters therefore cannot tell the two states apart; only GetRep() can.
    CWordLink made;
    made.MakeUnique();
    ASSERT_NE(made.GetRep(), nullptr);
    EXPECT_EQ(made.GetSourceIndex(), -1);
    EXPECT_EQ(made.GetTargetIndex(), -1);
}

TEST(WordLinkTest, SlotsReadAndStoreAsTheirTableAllows) {
    // The flags valueRead and fixedRead tell whether the getters report what was passed in, and
    // set tells whether SetAttr stores anything. Slot 11 is the odd one: it is stored and its
    // fixed mark can be read, but its value reads as 0.
    const struct {
        int32_t slot;
        bool valueRead;
        bool fixedRead;
        bool set;
    } slots[] = {
        {0, true, true, true},     {1, true, true, true},     {2, true, true, true},
        {3, true, true, true},     {4, true, true, true},     {5, true, true, true},
        {6, true, true, true},     {7, true, true, true},     {8, false, false, false},
        {9, true, true, true},     {10, true, true, true},    {11, false, true, true},
        {12, false, false, false}, {-1, false, false, false}, {13, false, false, false},
    };
    for (const auto& s : slots) {
        for (bool fixed : {true, false}) {
            CWordLink link;
            link.MakeUnique();
            link.SetAttr(s.slot, RuleValue::SecondPerson, fixed);
            EXPECT_EQ(link.GetAttrValue(s.slot), s.valueRead ? RuleValue::SecondPerson : 0)
                << s.slot;
            EXPECT_EQ(link.IsAttrFixed(s.slot), s.fixedRead && fixed) << s.slot;
            // The body's array is indexed directly below, so slots outside it must be kept away.
            if (s.slot >= 0 && s.slot < kWordLinkSlotCount) {
                // The fixed mark is bit 0x8000 above the value: 1048 is 0x418, so a fixed slot
                // holds 0x8418 and one that is not fixed holds 0x0418.
                const int32_t stored = s.set ? (fixed ? 0x8000 | 1048 : 1048) : 0;
                EXPECT_EQ(link.GetRep()->attrs[s.slot], stored) << s.slot;
            }
        }
    }

    CWordLink link;
    link.SetAttr2(1048, true);
    EXPECT_EQ(link.GetAttr2Value(), 1048);
    EXPECT_TRUE(link.IsAttr2Fixed());
    // Storing the same value again without the mark must clear the bit left by the call before.
    link.SetAttr2(1048, false);
    EXPECT_EQ(link.GetAttr2Value(), 1048);
    EXPECT_FALSE(link.IsAttr2Fixed());
    link.SetAttr11(RuleValue::True, true);
    EXPECT_TRUE(link.IsAttr11Fixed());
}

TEST(WordLinkTest, FlagBit2) {
    CWordLink link;
    link.SetFlag2(true);
    EXPECT_TRUE(link.IsFlag2Set());
    EXPECT_EQ(link.GetRep()->flags, kWordLinkUnknownWord);
    EXPECT_FALSE(link.IsFlag0Set());
    EXPECT_FALSE(link.IsFlag1Set());
    link.SetFlag2(false);
    EXPECT_FALSE(link.IsFlag2Set());
    EXPECT_EQ(link.GetRep()->flags, 0);
}

TEST(WordLinkTest, CopyBeforeChange) {
    CWordLink link;
    link.SetText1("casa");
    link.SetText2("casa");
    link.SetText3("casas");
    link.SetText4("houses");
    link.SetMarkByte(1);
    link.SetSourceIndex(4);
    link.SetTargetIndex(2);
    link.SetAttr1(RuleValue::NUM_Plural, true);
    link.SetFlag2(true);

    CWordLink copy(link);
    ASSERT_EQ(copy.GetRep(), link.GetRep());
    copy.SetTargetIndex(7);
    ASSERT_NE(copy.GetRep(), link.GetRep());
    EXPECT_EQ(link.GetTargetIndex(), 2);
    EXPECT_EQ(copy.GetTargetIndex(), 7);
    // The clone carries everything else over, sharing the texts.
    EXPECT_EQ(copy.GetRep()->text4.GetText(), link.GetRep()->text4.GetText());
    EXPECT_EQ(Text(copy.GetText3()), "casas");
    EXPECT_EQ(copy.GetMarkByte(), 1);
    EXPECT_EQ(copy.GetSourceIndex(), 4);
    EXPECT_EQ(copy.GetAttr1Value(), RuleValue::NUM_Plural);
    EXPECT_TRUE(copy.IsAttr1Fixed());
    EXPECT_TRUE(copy.IsFlag2Set());
    // The clone must also give up its reference to the old body, which leaves link as its sole
    // holder.
    EXPECT_EQ(link.GetRep()->refcount, 1);
}

TEST(WordLinkTest, FailedAllocationStoresNothing) {
    CWordLink link;
    link.SetSourceIndex(3);
    CWordLink copy(link);
    {
        // Here copy needs a new body because link shares the present one. When the allocation
        // fails, copy gives up its share and reads like a link without a body, hence -1 and not 3.
        ScopedDynHeapFault fault;
        copy.SetSourceIndex(9);
    }
    EXPECT_EQ(copy.state, kObjectStateNoMemory);
    EXPECT_EQ(copy.GetSourceIndex(), -1);
    EXPECT_EQ(link.GetSourceIndex(), 3);
    EXPECT_EQ(link.GetRep()->refcount, 1);
}

}  // namespace
}  // namespace MTBase
