/*
 * Feeds small sources to the parser and compares the items or the fault it answers. One test
 * covers accepted input and checks each field of each item; the other covers refused input, where
 * the line and a piece of the message must match.
 */
#include "mt/engine/rules/ruledb/rule_db_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {
namespace {

TEST(RuleDbSourceTest, GroupsAndRuleSetsInSourceOrder) {
    // Mixes line endings, tabs and indentation, and leaves the last "end" without an LF, all of
    // which must be accepted.
    const char* const source =
        "# A comment\n"
        "group Main:   The entry points\n"
        "\n"
        "ruleset main Procedure Main\r\n"
        "Swap();\r\n"
        "\n"
        "end\r\n"
        "  group\tOrder:\n"
        "ruleset Swap\tDepthTraverse Order\n"
        "<NodeType WordNode> <NodeType WordNode> ==> <2> <1>;\n"
        "end";
    std::vector<RuleDbSourceItem> items;
    RuleDbSourceFault fault;
    ASSERT_TRUE(ParseRuleDbSource(source, &items, &fault)) << fault.what;
    ASSERT_EQ(items.size(), 4u);
    const struct {
        bool ruleSet;
        int line;
        const char* name;
        const char* text;
        const char* group;
        int32_t kind;
    } expected[] = {
        {false, 2, "Main", "The entry points", "", 0},
        {true, 4, "main", "Swap();\n\n", "Main", 10},
        {false, 8, "Order", "", "", 0},
        {true, 9, "Swap", "<NodeType WordNode> <NodeType WordNode> ==> <2> <1>;\n", "Order", 12},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].ruleSet, expected[i].ruleSet) << i;
        EXPECT_EQ(items[i].line, expected[i].line) << i;
        EXPECT_EQ(items[i].name, expected[i].name) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].group, expected[i].group) << i;
        EXPECT_EQ(items[i].kind, expected[i].kind) << i;
    }
}

TEST(RuleDbSourceTest, RefusedSourcesNameTheLine) {
    const struct {
        const char* source;
        int line;
        const char* what;
    } cases[] = {
        {"group Main Entry\n", 1, "group NAME: DESCRIPTION"},
        {"group Main Two: Entry\n", 1, "group NAME: DESCRIPTION"},
        {"group Main: x\nruleset main Sideways Main\nend\n", 2, "unknown procedure kind"},
        {"\nruleset main Procedure Main\nx();\n", 2, "without \"end\""},
        {"ruleset main Procedure\nend\n", 1, "expected \"group\""},
        {"end\n", 1, "expected \"group\""},
        {"group Main: x\nruleset main Procedure Main\nend\nruleset other Procedure Mian\nend\n", 4,
         "group \"Mian\", which the source never declares"},
    };
    for (const auto& c : cases) {
        // Must be new for each case: the parser appends, and a group Main left from an earlier
        // source would count as declared.
        std::vector<RuleDbSourceItem> items;
        RuleDbSourceFault fault;
        EXPECT_FALSE(ParseRuleDbSource(c.source, &items, &fault)) << c.source;
        EXPECT_EQ(fault.line, c.line) << c.source;
        EXPECT_NE(fault.what.find(c.what), std::string::npos) << fault.what;
    }
}

}  // namespace
}  // namespace MTBase
