#include "comserver/catalogues/browsing/name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace comserver {
namespace {

TEST(NameListTest, KeepsEachNameWhole) {
    NameList names;
    EXPECT_TRUE(names.empty());
    names.reserve(1, 2);
    for (const std::u16string_view name : {u"user", u"", u"user", u"System"}) {
        names.push_back(name);
    }
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], u"user");
    EXPECT_EQ(names[1], u"");
    EXPECT_EQ(std::vector<std::u16string_view>(names.begin(), names.end()),
              (std::vector<std::u16string_view>{u"user", u"", u"user", u"System"}));

    // Equal lists hold the same names, not only the same units end to end.
    EXPECT_EQ(names, (NameList{u"user", u"", u"user", u"System"}));
    EXPECT_NE((NameList{u"ab", u"c"}), (NameList{u"a", u"bc"}));
    EXPECT_NE((NameList{u"a"}), (NameList{u"a", u""}));
}

}  // namespace
}  // namespace comserver
