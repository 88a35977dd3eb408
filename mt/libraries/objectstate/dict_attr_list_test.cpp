#include "mt/libraries/objectstate/dict_attr_list.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

CDictAttrItem Item(const char* name, const CVarDyn& value = CVarDyn()) {
    return CDictAttrItem{CStrDyn(name), value};
}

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
    aa.Add(Item("A"));
    aa.Add(Item("A"));

    EXPECT_TRUE(ab.Equals(ba));
    EXPECT_TRUE(ba.Equals(ab));
    EXPECT_TRUE(ab.ContainsItem(Item("B", CVarDyn::ConstructStr("x"))));
    EXPECT_FALSE(ab.ContainsItem(Item("B")));
    // One direction only: every item of this list in the other.
    EXPECT_FALSE(ab.Equals(aa));
    EXPECT_TRUE(aa.Equals(ab));
    EXPECT_TRUE(CDictAttrList().Equals(CDictAttrList()));
}

}  // namespace
}  // namespace MTBase
