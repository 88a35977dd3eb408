#include "mt/libraries/mtbase/generic/generic_table.h"

#include <gtest/gtest.h>

#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

CGenericTable Loaded(const char16_t* text) {
    CGenericTable table;
    table.AddColumn(CUniStr(u"Name"));
    table.AddColumn(CUniStr(u"Code"));
    table.LoadText(CUniStr(text));
    return table;
}

TEST(GenericTableTest, FindRowMatchesStringMembersOnly) {
    const CGenericTable table =
        Loaded(u"[{Name=\"English\", Code=1000}, {Name=German, Code=1002}, {Code=\"7\"}]");
    EXPECT_EQ(table.GetColumns().size(), 2u);
    EXPECT_EQ(table.FindRow(CUniStr(u"Name"), CUniStr(u"English")).GetNumber(CUniStr(u"Code")),
              1000.0);
    // A symbol is not a string.
    EXPECT_TRUE(table.FindRow(CUniStr(u"Name"), CUniStr(u"German")).IsNull());
    // A string of digits is not a number.
    EXPECT_EQ(table.FindRow(CUniStr(u"Code"), CUniStr(u"7")).GetNumber(CUniStr(u"Code")), 0.0);
    // The empty value matches the first row without a string there: rows
    // order by their first member, the symbol German before the string.
    EXPECT_EQ(table.FindRow(CUniStr(u"Name"), CUniStr()).GetNumber(CUniStr(u"Code")), 1002.0);
    EXPECT_EQ(CGenericRowInTable().GetNumber(CUniStr(u"Code")), 0.0);
    EXPECT_THROW(table.FindRow(CUniStr(u"Full Name"), CUniStr(u"x")), CMTSimpleException);
}

TEST(GenericTableTest, FirstRowInSetOrderWins) {
    // The two rows differ in Code; the one with the lower Code comes first.
    const CGenericTable table = Loaded(u"[{Name=\"Same\", Code=2}, {Name=\"Same\", Code=1}]");
    EXPECT_EQ(table.FindRow(CUniStr(u"Name"), CUniStr(u"Same")).GetNumber(CUniStr(u"Code")), 1.0);
}

TEST(GenericTableTest, TextThatIsNoSetKeepsTheRows) {
    CGenericTable table = Loaded(u"[{Name=\"A\"}]");
    table.LoadText(CUniStr(u"{Name=\"B\"}"));
    EXPECT_FALSE(table.FindRow(CUniStr(u"Name"), CUniStr(u"A")).IsNull());
    EXPECT_THROW(table.LoadText(CUniStr(u"[{Name=")), CMTSimpleException);
    EXPECT_FALSE(table.FindRow(CUniStr(u"Name"), CUniStr(u"A")).IsNull());
    EXPECT_TRUE(Loaded(u"{Name=\"B\"}").IsNull());

    const CGenericTable fromValue(MTGenericParse(CUniStr(u"[{Name=\"C\"}]")));
    EXPECT_FALSE(fromValue.FindRow(CUniStr(u"Name"), CUniStr(u"C")).IsNull());
    EXPECT_TRUE(CGenericTable(MTGenericParse(CUniStr(u"{Name=\"C\"}"))).IsNull());
}

}  // namespace
}  // namespace MTBase
