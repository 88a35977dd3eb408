#include "mt/engine/rules/compiler/front/compile_rule_source.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/testing/rule_front_fixture.h"

namespace MTBase {
namespace {

class CompileRuleSourceTest : public testing::RuleFrontTest {};

constexpr char kCallListing[] = "10 XXXYYYZZZ\nCall(main)\nReturn\n";

TEST_F(CompileRuleSourceTest, KindsAndHeaders) {
    EXPECT_EQ(Compile("anything at all ((", 17), "17 qqq\nReturn\n");
    EXPECT_EQ(Compile("main();", 10), kCallListing);
    EXPECT_EQ(Compile("main();", 11), kCallListing);
    EXPECT_EQ(Compile("main();", 99), kCallListing);
    EXPECT_EQ(Compile("main();", 16), "16 XXXYYYZZZ\nCall(main)\nReturn\n");
    EXPECT_EQ(Compile("", 13), "13 XXXYYYZZZ\nReturn\n");
    EXPECT_EQ(Compile("", 14), "14 XXXYYYZZZ\nReturn\n");
    EXPECT_EQ(Compile("", 18), "18 XXXYYYZZZ\nReturn\n");
    EXPECT_EQ(RuleHeaderKeyword(15), std::string("VERBFRAME"));
}

TEST_F(CompileRuleSourceTest, ErrorLines) {
    const std::string good = "<NodeType NounPhrase> ==> <1>;\n";
    EXPECT_EQ(Compile("<NodeType NounPhrase> ==> ;", 12).substr(0, 22), "error 0: syntax error:");
    EXPECT_EQ(Compile(good + good + "<NodeType NounPhrase> ==> ;", 12).substr(0, 22),
              "error 2: syntax error:");
}

TEST_F(CompileRuleSourceTest, Messages) {
    // A foreign message stays through the parse: replaced on failure,
    // emptied on success; the name is not taken from it.
    RuleCompileState().ruleSetName = CStrDyn("before");
    std::string message = "hello";
    // (the error is met at the wrapper's closing brace, a line below)
    EXPECT_EQ(CompileMessage("main(", 10, message, false).substr(0, 8), "error 1:");
    EXPECT_NE(message, "hello");
    message = "hello";
    EXPECT_EQ(CompileMessage("main();", 10, message, false), kCallListing);
    EXPECT_EQ(message, "");
    EXPECT_EQ(std::string(RuleCompileState().ruleSetName.GetText()), "before");
}

TEST_F(CompileRuleSourceTest, ListingFiles) {
    SetRuleListingFolder(CStrDyn(dir_->Path().c_str()));
    const std::string rule = "<IsAttr Noun:\"house\"> ==> <1>;";
    // Optimised under a name: no listing files.
    EXPECT_NE(Compile(rule, 12, "FromAPI :@?*%_fast", true).substr(0, 5), "error");
    EXPECT_EQ(std::string(RuleCompileState().ruleSetName.GetText()), "fast");
    EXPECT_EQ(dir_->Read("rulelist.txt"), "");
    EXPECT_EQ(dir_->Read("propkeys.txt"), "");
    // Named without the prefix: both files get their lines.
    EXPECT_NE(Compile(rule, 12, "FromAPI :nouns", true).substr(0, 5), "error");
    EXPECT_EQ(dir_->Read("rulelist.txt"), "nouns   1\t'" + rule + "\n'\n");
    EXPECT_EQ(dir_->Read("propkeys.txt"), "nouns\t\"house\"\tDepthTraverse\n");
    EXPECT_FALSE(RuleCompileState().optimise);
    EXPECT_EQ(RuleCompileState().ruleListFile, nullptr);
    SetRuleListingFolder(CStrDyn(""));
}

TEST_F(CompileRuleSourceTest, TypeChange) {
    // A declared kind compiles once more under its header.
    EXPECT_EQ(Compile("Traverse = ReduceSet; main();", 10), "16 XXXYYYZZZ\nCall(main)\nReturn\n");
    EXPECT_EQ(Compile("Traverse = REDUCESETXXX; main();", 10), kCallListing);
    EXPECT_EQ(Compile("Traversal = DepthTraverse;", 12), "12 XXXYYYZZZ\nReturn\n");
    EXPECT_EQ(Compile("Traverse = RightReduce;", 12), "13 XXXYYYZZZ\nReturn\n");
    // A second change is an error.
    EXPECT_EQ(Compile("Traverse = RightReduce;\nTraverse = TopTraverse;", 12).substr(0, 21),
              "error 1: Type change:");
}

}  // namespace
}  // namespace MTBase
