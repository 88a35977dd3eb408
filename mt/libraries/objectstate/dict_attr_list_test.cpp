/*
 * Checks attribute items and lists mostly through their text form: small helpers parse a list from
 * text and format it back, so that a case gives its input and its expected result as strings.
 * Tables of cases cover equality, parsing, formatting and lookup; the later tests change a list by
 * SetValue and Merge and then compare the text that is left. The last test makes the heap refuse
 * memory through a hook, which it must put back before anything else is built.
 */
#include "mt/libraries/objectstate/dict_attr_list.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

// Fills the item directly instead of parsing text, so a case can hold a value that no attribute
// text gives, such as the string "12", which the parser would turn into a number.
CDictAttrItem Item(const char* name, const CVarDyn& value = CVarDyn()) {
    return CDictAttrItem{CStrDyn(name), value};
}
CDictAttrList List(const char* text) {
    return CDictAttrList::ConstructFromText(CStrDyn(text));
}
// The std::string copies the characters before the temporary that ToText returns is destroyed at
// the end of the statement; a bare pointer from GetText would be left dangling.
std::string Text(const CDictAttrList& list) {
    return list.ToText().GetText();
}

// The type of a value counts as well as its content: the number 12 differs from the string "12",
// and the number 0 from the empty value, although ToInt reads 0 from both of the last two.
TEST(DictAttrListTest, ItemsEqualByNameAndValue) {
    const struct {
        CDictAttrItem a;
        CDictAttrItem b;
        bool equal;
    } cases[] = {
        {Item("Plural"), Item("Plural"), true},
        {Item("Plural"), Item("plural"), false},
        {Item("Count", CVarDyn::ConstructInt(12)), Item("Count", CVarDyn::ConstructInt(12)), true},
        {Item("Count", CVarDyn::ConstructInt(12)), Item("Count", CVarDyn::ConstructInt(7)), false},
        {Item("Count", CVarDyn::ConstructInt(12)), Item("Count", CVarDyn::ConstructStr("12")),
         false},
        {Item("Count"), Item("Count", CVarDyn::ConstructInt(0)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.a.name.GetText() << " / " << c.b.name.GetText();
    }
}

TEST(DictAttrListTest, EqualsComparesAsSets) {
    CDictAttrList ab;
    ab.Add(Item("A"));
    ab.Add(Item("B", CVarDyn::ConstructStr("x")));
    CDictAttrList ba;
    ba.Add(Item("B", CVarDyn::ConstructStr("x")));
    ba.Add(Item("A"));
    CDictAttrList aa;
    // Add does not look for an equal item first, as Merge does, so this list really holds two
    // items and its count matches that of `ab`.
    aa.Add(Item("A"));
    aa.Add(Item("A"));

    EXPECT_TRUE(ab.Equals(ba));
    EXPECT_TRUE(ba.Equals(ab));
    EXPECT_TRUE(ab.ContainsItem(Item("B", CVarDyn::ConstructStr("x"))));
    // The name alone is not enough here: B with the empty value does not match the stored B=x.
    // Contains is the lookup that ignores the value.
    EXPECT_FALSE(ab.ContainsItem(Item("B")));
    // One direction only: every item of this list in the other.
    EXPECT_FALSE(ab.Equals(aa));
    EXPECT_TRUE(aa.Equals(ab));
    EXPECT_TRUE(CDictAttrList().Equals(CDictAttrList()));
}

// Both sides pass through the parser, so differences of spelling are gone before the comparison:
// "003" and "3" are both the number 3, while "03x" stays a string. A lone "+" holds only empty
// pieces, so it gives the same empty list as "".
TEST(DictAttrListTest, EqualityOfParsedListsIgnoresOrder) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"+A+B=x+C=3", "+C=3+A+B=x", true},
        {"+A+B=x", "+A+B=y", false},
        {"+A+B=1", "+A+B", false},  // a number is not the empty value
        {"+A+A", "+A", false},      // counts differ
        {"+C=3", "+C=03x", false},
        {"+C=3", "+C=003", true},  // both the number 3
        {"", "+", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(List(c.a).Equals(List(c.b)), c.equal) << c.a << " / " << c.b;
    }
}

TEST(DictAttrListTest, ParseAndFormatOneItem) {
    const struct {
        const char* text;
        const char* name;
        int32_t type;
        // The stored 32-bit word read as signed, so the digits 4294967295 (2^32 - 1) are expected
        // as -1.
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
        {" A ", "A", kVarDynEmpty, 0, "", "+A"},  // a name loses its blanks with or
        {"+A ", "A", kVarDynEmpty, 0, "", "+A"},  // without a value
        {"+A=b=c", "A", kVarDynStr, 0, "b=c", "+A=b=c"},
        // All digits wrap modulo 2^32: 4294967297 is 1, 2147483648 is INT32_MIN,
        // which is written as the digits it was read from.
        {"+N=4294967297", "N", kVarDynInt, 1, "", "+N=1"},
        {"+N=2147483648", "N", kVarDynInt, INT32_MIN, "", "+N=2147483648"},
        {"+N=4294967295", "N", kVarDynInt, -1, "", "+N=4294967295"},
        {"", "", kVarDynEmpty, 0, "", "+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CDictAttrItem item = CDictAttrItem::ConstructFromText(CStrDyn(c.text));
        EXPECT_STREQ(item.name.GetText(), c.name);
        // All three parts of the value are checked whatever its type, so the part not in use must
        // be at rest: a string leaves the number 0, and a number leaves the text empty.
        EXPECT_EQ(item.value.type, c.type);
        EXPECT_EQ(item.value.value, c.number);
        EXPECT_STREQ(item.value.text.GetText(), c.string);
        EXPECT_STREQ(item.ToText().GetText(), c.formatted);
        // What is written reads back to the same item.
        EXPECT_TRUE(CDictAttrItem::ConstructFromText(item.ToText()).Equals(item));
    }
}

// Dropping empty pieces is the work of the list, not of the item: an item parsed from "" exists
// and is written "+", but a list parsed from "" has no items. A piece of blanks only is dropped
// too, and a missing first "+" is supplied on output.
TEST(DictAttrListTest, ParseAndFormatLists) {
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
        {"+A+ + +  +B", "+A+B", 2},
        {"+ ", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CDictAttrList list = List(c.text);
        EXPECT_EQ(list.GetSize(), c.count);
        EXPECT_EQ(Text(list), c.formatted);
    }
    // The formatted text cannot tell the number 1 from the string "1", since both are written
    // "=1", so the types are checked on the items themselves.
    const CDictAttrList list = List("+A=1++B");
    EXPECT_EQ(list.GetAt(0).value.type, kVarDynInt);
    EXPECT_EQ(list.GetAt(0).value.value, 1);
    EXPECT_EQ(list.GetAt(1).value.type, kVarDynEmpty);
}

// "Plural" is present with the empty value and "Absent" is not present at all, yet FindValue gives
// an empty value for both; only Contains tells them apart.
TEST(DictAttrListTest, LookupsByName) {
    const CDictAttrList list = List("+Plural+Gender=Masculine+Count=2+Gender=Feminine");
    const struct {
        const char* name;
        bool contained;
        int32_t type;
        int32_t number;
        const char* string;
    } cases[] = {
        {"Gender", true, kVarDynStr, 0, "Masculine"},  // the first item of the name
        {"gender", false, kVarDynEmpty, 0, ""},       {"Count", true, kVarDynInt, 2, ""},
        {"Plural", true, kVarDynEmpty, 0, ""},        {"Absent", false, kVarDynEmpty, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.Contains(CStrDyn(c.name)), c.contained);
        // The name passed in is a temporary, but the reference returned points into the list or to
        // the shared empty value, so it is still good in the lines below.
        const CVarDyn& found = list.FindValue(CStrDyn(c.name));
        EXPECT_EQ(found.type, c.type);
        EXPECT_EQ(found.ToInt(), c.number);
        EXPECT_STREQ(found.text.GetText(), c.string);
        EXPECT_TRUE(list.GetValue(CStrDyn(c.name)).Equals(found));
    }
}

TEST(DictAttrListTest, SetValueChangesTheFirstNamedItemOnly) {
    CDictAttrList list = List("+Gender=Masculine+Count=2+Gender=Neuter");
    EXPECT_TRUE(list.SetValue(CDictAttrItem::ConstructFromText(CStrDyn("+Gender=Feminine"))));
    EXPECT_EQ(Text(list), "+Gender=Feminine+Count=2+Gender=Neuter");
    // An item without "=" carries the empty value, so this clears the 2 and the item is then
    // written without "=".
    EXPECT_TRUE(list.SetValue(CDictAttrItem::ConstructFromText(CStrDyn("+Count"))));
    EXPECT_EQ(Text(list), "+Gender=Feminine+Count+Gender=Neuter");
    EXPECT_FALSE(list.SetValue(CDictAttrItem::ConstructFromText(CStrDyn("+Size=3"))));
    EXPECT_EQ(list.GetSize(), 3u);
    // The value read for an absent name is shared by every list: unchanged.
    EXPECT_EQ(list.FindValue(CStrDyn("Size")).type, kVarDynEmpty);
}

TEST(DictAttrListTest, MergeAddsItemsNotYetThere) {
    CDictAttrList list = List("+A+B=1");
    // B=1 has an equal item and is skipped; B=2 shares only the name, so it is appended; the first
    // C is appended; A is already there.
    list.Merge(List("+B=1+B=2+C+C+A"));
    EXPECT_EQ(Text(list), "+A+B=1+B=2+C");  // the second C meets the first, now in the list

    CDictAttrList same = List("+A+B=1");
    // The list is both source and target: room for 2 + 2 items is reserved while its own 2 are
    // read. Each one finds itself, so nothing is appended.
    same.Merge(same);
    EXPECT_EQ(Text(same), "+A+B=1");
}

TEST(DictAttrListTest, ListThatCannotGrowTakesNothing) {
    CDictAttrList list = List("+A");
    // Built before the hook is set, because parsing needs memory too. Its eight items and the one
    // already held make nine to reserve room for.
    const CDictAttrList more = List("+B+C+D+E+F+G+H+I");
    DynHeapFailHook previous = DynHeapSetFailHook([](size_t) { return true; });
    list.Merge(more);  // needs a larger block, which the heap refuses
    // Put back before the checks, since formatting and parsing below allocate.
    DynHeapSetFailHook(previous);
    EXPECT_EQ(list.state, kObjectStateNoMemory);
    EXPECT_EQ(Text(list), "+A");  // what it held stays
    // The answer reports the list's state, not whether the value was stored: A exists and takes
    // the 1, as the last check shows, but state 3000 makes the answer false.
    EXPECT_FALSE(list.SetValue(CDictAttrItem::ConstructFromText(CStrDyn("+A=1"))));
    list.Merge(List("+B"));  // would fit the block, but the list is failed
    EXPECT_EQ(Text(list), "+A=1");
}

}  // namespace
}  // namespace MTBase
