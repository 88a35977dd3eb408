/*
 * Exercises the text form of attributes in both directions and the operations on lists. Most lists
 * are built from text and compared as text, so the later tests depend on the parser and the
 * formatter. Expected strings are in formatted form, where leading zeros are gone and a missing
 * first plus sign is supplied. The last test makes the heap refuse memory to bring a list into its
 * failed state.
 */
#include "mt/engine/dictionary/attributes/dict_attr_text.h"

#include <gtest/gtest.h>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

CDictAttrList List(const char* text) {
    return ParseDictAttrList(CStrDyn(text));
}
std::string Text(const CDictAttrList& list) {
    return FormatDictAttrList(list).GetText();
}

TEST(DictAttrTextTest, ParseOneItem) {
    // A row gives the input, the parsed name, the value's type with its number and string parts,
    // and the text made from the item again. The part that the type does not use is expected to be
    // 0 or empty. Text need not survive the round trip: "+X=" gets the number 0 and comes back as
    // "+X=0".
    const struct {
        const char* text;
        const char* name;
        int32_t type;
        int32_t number;
        const char* string;
        const char* formatted;
    } cases[] = {
        {"+Gender=Masculine", "Gender", kVarDynStr, 0, "Masculine", "+Gender=Masculine"},
        {" Count = 12", "Count", kVarDynInt, 12, "", "+Count=12"},
        {"+Plural", "Plural", kVarDynEmpty, 0, "", "+Plural"},
        {"+X=", "X", kVarDynInt, 0, "", "+X=0"},
        {"+A=007", "A", kVarDynInt, 7, "", "+A=7"},
        {"+A=7b", "A", kVarDynStr, 0, "7b", "+A=7b"},
        {"+A= 7 ", "A", kVarDynInt, 7, "", "+A=7"},
        {" A ", " A ", kVarDynEmpty, 0, "", "+ A "},  // no "=": blanks stay
        {"+A=b=c", "A", kVarDynStr, 0, "b=c", "+A=b=c"},
        // All digits wrap modulo 2^32: 4294967297 is 1, 2147483648 is INT32_MIN.
        {"+N=4294967297", "N", kVarDynInt, 1, "", "+N=1"},
        {"+N=2147483648", "N", kVarDynInt, INT32_MIN, "", "+N=-2147483648"},
        {"", "", kVarDynEmpty, 0, "", "+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CDictAttrItem item = ParseDictAttrItem(CStrDyn(c.text));
        EXPECT_STREQ(item.name.GetText(), c.name);
        EXPECT_EQ(item.value.type, c.type);
        EXPECT_EQ(item.value.value, c.number);
        EXPECT_STREQ(item.value.text.GetText(), c.string);
        EXPECT_STREQ(FormatDictAttrItem(item).GetText(), c.formatted);
    }
}

TEST(DictAttrTextTest, ParseAndFormatLists) {
    // In "+A=1++B" the first plus sign is met at distance 0 and skipped, "A=1" is cut at distance
    // 3, the second of the two adjacent signs again gives distance 0, and "B" is the rest after
    // the loop.
    const struct {
        const char* text;
        const char* formatted;
        uint32_t count;
    } cases[] = {
        {"+A+B=x", "+A+B=x", 2},
        {"+A=1++B", "+A=1+B", 2},
        {"A+B", "+A+B", 2},
        {"+Plural+Gender=Masculine+Count=2", "+Plural+Gender=Masculine+Count=2", 3},
        {"+", "", 0},
        {"++", "", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CDictAttrList list = List(c.text);
        EXPECT_EQ(list.GetSize(), c.count);
        EXPECT_EQ(Text(list), c.formatted);
    }
    CDictAttrList list = List("+A=1++B");
    EXPECT_EQ(list.GetAt(0).value.type, kVarDynInt);
    EXPECT_EQ(list.GetAt(0).value.value, 1);
    EXPECT_EQ(list.GetAt(1).value.type, kVarDynEmpty);
}

TEST(DictAttrTextTest, LookupsByName) {
    // Gender occurs twice with different values, so the lookup below shows that the first one is
    // taken.
    CDictAttrList list = List("+Plural+Gender=Masculine+Count=2+Gender=Feminine");
    EXPECT_TRUE(DictAttrListContains(list, CStrDyn("Gender")));
    EXPECT_FALSE(DictAttrListContains(list, CStrDyn("gender")));
    EXPECT_STREQ(FindDictAttrValue(list, CStrDyn("Gender")).text.GetText(), "Masculine");
    EXPECT_EQ(GetDictAttrValue(list, CStrDyn("Count")).ToInt(), 2);
    EXPECT_EQ(FindDictAttrValue(list, CStrDyn("Plural")).type, kVarDynEmpty);
    // Binding a reference is fine even for a missing name, as long as the list is not changed
    // while it is in use.
    const CVarDyn& absent = FindDictAttrValue(list, CStrDyn("Absent"));
    EXPECT_EQ(absent.type, kVarDynEmpty);
    EXPECT_EQ(absent.text.GetLength(), 0u);
}

TEST(DictAttrTextTest, SetValueChangesTheFirstNamedItemOnly) {
    CDictAttrList list = List("+Gender=Masculine+Count=2+Gender=Neuter");
    EXPECT_TRUE(SetDictAttrValue(list, ParseDictAttrItem(CStrDyn("+Gender=Feminine"))));
    EXPECT_EQ(Text(list), "+Gender=Feminine+Count=2+Gender=Neuter");
    // Without an equals sign the item carries the empty value. That replaces the number 2, so
    // Count stays in the list and only its "=2" disappears.
    EXPECT_TRUE(SetDictAttrValue(list, ParseDictAttrItem(CStrDyn("+Count"))));
    EXPECT_EQ(Text(list), "+Gender=Feminine+Count+Gender=Neuter");
    EXPECT_FALSE(SetDictAttrValue(list, ParseDictAttrItem(CStrDyn("+Size=3"))));
    EXPECT_EQ(list.GetSize(), 3u);
}

TEST(DictAttrTextTest, EqualityIgnoresOrder) {
    EXPECT_TRUE(List("+A+B=x+C=3").Equals(List("+C=3+A+B=x")));
    EXPECT_FALSE(List("+A+B=x").Equals(List("+A+B=y")));
    EXPECT_FALSE(List("+A+B=1").Equals(List("+A+B")));  // a number is not the empty value
    EXPECT_FALSE(List("+A+A").Equals(List("+A")));      // counts differ
    // The x makes "03x" a string, which differs from the number 3 although it begins with the same
    // digits.
    EXPECT_FALSE(List("+C=3").Equals(List("+C=03x")));
    EXPECT_TRUE(List("+C=3").Equals(List("+C=003")));  // both the number 3
    EXPECT_TRUE(List("").Equals(List("+")));
}

TEST(DictAttrTextTest, MergeAddsItemsNotYetThere) {
    CDictAttrList list = List("+A+B=1");
    // B=1 is already there, while B=2 differs in its value and so counts as a new item despite the
    // shared name.
    MergeDictAttrList(list, List("+B=1+B=2+C+C+A"));
    EXPECT_EQ(Text(list), "+A+B=1+B=2+C");  // the second C meets the first, now in the list

    CDictAttrList same = List("+A+B=1");
    MergeDictAttrList(same, same);
    EXPECT_EQ(Text(same), "+A+B=1");
}

TEST(DictAttrTextTest, ListThatCannotGrowTakesNothing) {
    CDictAttrList list = List("+A");
    // One item here and eight there make the merge reserve room for nine, which has to exceed the
    // block that list already owns.
    const CDictAttrList more = List("+B+C+D+E+F+G+H+I");
    // Both lists are built before the hook goes in, and the earlier hook is put back right after
    // the merge, so the refusal hits the merge alone and the parsing further down can allocate.
    DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    MergeDictAttrList(list, more);  // needs a larger block, which the heap refuses
    DynHeapSetFailHook(previous);
    EXPECT_EQ(list.state, kObjectStateNoMemory);
    // The failed growth also costs the list the item it had: "+A" is gone.
    EXPECT_EQ(list.GetSize(), 0u);
    EXPECT_FALSE(SetDictAttrValue(list, ParseDictAttrItem(CStrDyn("+A=1"))));
    // Memory is available again by now, yet the list keeps its failed state and still takes
    // nothing.
    MergeDictAttrList(list, List("+B"));
    EXPECT_EQ(list.GetSize(), 0u);
}

}  // namespace
}  // namespace MTBase
