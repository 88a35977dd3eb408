/*
 * Checks how a rule procedure expands rules with optional nodes into variants, and how the rule
 * listing writes the source text of each added rule. The expansion tests build procedures from
 * short tuple lists and compare the resulting lists as text. The listing tests play the scanner's
 * part through the global compile state: they set the last block and the place reached, add a
 * rule, and read the listing file back. That state outlives a test, so the fixture sets it up
 * before each test and switches the listing off afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/emit/rule_listing.h"
#include "mt/engine/rules/compiler/ir_test_values.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

using IrTest::List;
using IrTest::Pos;
using IrTest::Set;

CIrNodeRef Tuple(uint8_t opcode, int16_t attrClass, const CTreePos& at, uint8_t mark = 0) {
    CIrNodeRef tuple;
    tuple.SetOpcode(opcode);
    tuple.SetClass(attrClass);
    tuple.SetPrimaryPosition(at);
    tuple.SetOptionalMark(mark);
    return tuple;
}

// The condition gets a single alternative, which is why Condition() below can read alternative 0
// alone.
CIrPatternItem Rule(std::initializer_list<CIrNodeRef> tests,
                    std::initializer_list<CIrNodeRef> actions = {}) {
    CIrPatternItem rule;
    rule.condition.Append(List(tests));
    rule.actions = List(actions);
    return rule;
}

// A list as "opcode/class@position[*]" items.
std::string Text(const CIrNodeListRef& list) {
    std::string text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const CIrNodeRef t = list.GetAt(i);
        const CStrDyn at = t.GetPrimaryPosition().Format();
        if (i != 0) text += " ";
        // The asterisk shows a mark that is still set, so an expected text without one also proves
        // that expansion cleared the mark of a node it kept.
        text += std::to_string(t.GetOpcode()) + "/" + std::to_string(t.GetClass()) + "@" +
                std::string(at.GetText(), at.GetLength()) + (t.GetOptionalMark() ? "*" : "");
    }
    return text;
}

std::string Condition(const CIrProcedure& procedure, uint32_t i) {
    return Text(procedure.GetRule(i).condition.GetAt(0));
}

// Node 1.2 is optional, so the rule becomes two. In the variant without it, 1.3 moves to 1.2 and
// its child 1.3.1 to 1.2.1, and the class of the tuple at node 1 drops from 3 to 2 with the lost
// child. The production tuple of the absent node goes as well, and the one at 1.3 moves to 1.2.
TEST(IrProcedureTest, OptionalNodeWithChildCount) {
    CIrProcedure procedure;
    procedure.AddRule(
        Rule({Tuple(22, 50, Pos({1, 1})), Tuple(22, 51, Pos({1, 2}), 1), Tuple(22, 52, Pos({1, 3})),
              Tuple(22, 53, Pos({1, 3, 1})), Tuple(25, 3, Pos({1}))},
             {Tuple(182, 0, Pos({1, 3})), Tuple(182, 0, Pos({1, 2}))}));
    procedure.ExpandOptionals();
    ASSERT_EQ(procedure.GetRuleCount(), 2u);
    EXPECT_EQ(Condition(procedure, 0), "22/50@1.1 22/51@1.2 22/52@1.3 22/53@1.3.1 25/3@1");
    EXPECT_EQ(Condition(procedure, 1), "22/50@1.1 22/52@1.2 22/53@1.2.1 25/2@1");
    EXPECT_EQ(Text(procedure.GetRule(0).actions), "182/0@1.3 182/0@1.2");
    EXPECT_EQ(Text(procedure.GetRule(1).actions), "182/0@1.2");
}

TEST(IrProcedureTest, TwoOptionalNodesGiveFourVariantsInOrder) {
    CIrProcedure procedure;
    const CIrPatternItem plain = Rule({Tuple(22, 9, Pos({1, 1}))}, {Tuple(178, 1, Pos({1}))});
    procedure.AddRule(plain);
    procedure.AddRule(Rule({Tuple(22, 11, Pos({1, 1}), 1), Tuple(22, 12, Pos({1, 2}), 1),
                            Tuple(22, 13, Pos({1, 3}))}));
    procedure.AddRule(plain);
    procedure.ExpandOptionals();
    // One plain rule, 2 * 2 variants and another plain rule make 6. The variants run from both
    // nodes present, through only the first and only the second, to neither.
    ASSERT_EQ(procedure.GetRuleCount(), 6u);
    EXPECT_EQ(Condition(procedure, 1), "22/11@1.1 22/12@1.2 22/13@1.3");
    EXPECT_EQ(Condition(procedure, 2), "22/11@1.1 22/13@1.2");
    EXPECT_EQ(Condition(procedure, 3), "22/12@1.1 22/13@1.2");
    EXPECT_EQ(Condition(procedure, 4), "22/13@1.1");
    // Rules without optional nodes keep their place and their lists.
    EXPECT_EQ(procedure.GetRule(0).condition.Get(), plain.condition.Get());
    EXPECT_EQ(procedure.GetRule(5).actions.Get(), plain.actions.Get());
}

// Removing node 1.2 drops its 182 tuple and the tuples 19 and 207 behind it, up to the next 182,
// which moves from 1.3 to 1.2.
TEST(IrProcedureTest, AbsentMoveNodeDropsItsProductionPart) {
    CIrNodeListRef actions =
        List({Tuple(178, 1, Pos({1})), Tuple(182, 0, Pos({1, 2})), Tuple(19, 5, Pos({1, 1})),
              Tuple(207, 0, Pos({1})), Tuple(182, 0, Pos({1, 3}))});
    // RemoveOptional may change only the list it is called on, so this copy must still show all
    // five tuples.
    const CIrNodeListRef original = actions;
    actions.RemoveOptional(Pos({1, 2}));
    EXPECT_EQ(Text(actions), "178/1@1 182/0@1.2");
    EXPECT_EQ(Text(original), "178/1@1 182/0@1.2 19/5@1.1 207/0@1 182/0@1.3");

    // Removing a first-level node moves its later siblings.
    CIrNodeListRef top = List({Tuple(22, 1, Pos({2})), Tuple(22, 2, Pos({3, 4}))});
    top.RemoveOptional(Pos({2}));
    EXPECT_EQ(Text(top), "22/2@2.4");
}

TEST(IrProcedureTest, RuleLimit) {
    std::vector<std::string> traced;
    // The hook is a plain function pointer, so its lambda cannot capture the local vector; a
    // static pointer needs no capture.
    static std::vector<std::string>* sink;
    sink = &traced;
    const DynTraceHook previous =
        DynSetTraceHook([](const char* text) { sink->emplace_back(text); });

    // Expansion past 32,000 rules stops with 3050.
    CIrProcedure procedure;
    const CIrPatternItem plain = Rule({Tuple(22, 9, Pos({1, 1}))});
    // This adds one rule fewer than the limit, so the marked rule takes the last place. Its two
    // optional nodes make four rules of one, three too many, so only the expansion overflows.
    for (uint32_t i = 0; i + 1 < kIrProcedureMaxRules; ++i) procedure.AddRule(plain);
    procedure.AddRule(Rule({Tuple(22, 1, Pos({1, 1}), 1), Tuple(22, 2, Pos({1, 2}), 1)}));
    EXPECT_EQ(procedure.GetRuleCount(), kIrProcedureMaxRules);
    EXPECT_EQ(procedure.state, 0);
    EXPECT_EQ(procedure.BuildImage(), nullptr);
    DynSetTraceHook(previous);
    EXPECT_EQ(procedure.state, kIrTooMany);
    EXPECT_EQ(procedure.GetRuleCount(), 0u);
    EXPECT_EQ(traced, std::vector<std::string>{"Too many rules in intermediate"});

    // InsertRuleAfter: after 0 on an empty procedure appends; past the end
    // nothing.
    CIrProcedure small;
    small.InsertRuleAfter(0, plain);
    // With one rule present, index 1 is past the end and nothing is added; the next call inserts
    // behind rule 0.
    small.InsertRuleAfter(1, plain);
    small.InsertRuleAfter(0, Rule({Tuple(22, 7, Pos({1}))}));
    ASSERT_EQ(small.GetRuleCount(), 2u);
    EXPECT_EQ(Condition(small, 1), "22/7@1");
}

class RuleListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = std::tmpfile();
        ASSERT_NE(file_, nullptr);
        CRuleCompileState& compile = RuleCompileState();
        compile.listing = true;
        compile.ruleListFile = file_;
        compile.ruleSetName = "Set'A";
        // TearDown leaves consumedText and blockSkip alone, so values from an earlier test are
        // cleared here.
        compile.consumedText.Release();
        compile.blockSkip = 0;
    }
    void TearDown() override {
        CRuleCompileState& compile = RuleCompileState();
        compile.listing = false;
        compile.ruleListFile = nullptr;
        compile.optionalCount = 0;
        compile.lastBlock.Release();
        compile.scannerPlace = 0;
        std::fclose(file_);
    }
    // The scanner has read `text` as its last block up to `place`.
    static void Scanned(const std::string& text, size_t place) {
        CRuleCompileState& compile = RuleCompileState();
        compile.lastBlock = CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
        compile.blockSkip = 0;
        compile.scannerPlace = static_cast<uint32_t>(place);
    }
    // Reading stops at the end of the file, so later entries are written behind the old ones and
    // each call returns everything listed so far.
    std::string Written() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        // An int keeps the byte 0xff distinct from EOF.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            text += static_cast<char>(c);
        return text;
    }

    std::FILE* file_ = nullptr;
};

TEST_F(RuleListingTest, EntriesNumberedAndCleaned) {
    const CIrPatternItem rule = Rule({Tuple(22, 9, Pos({1, 1}))});
    CIrProcedure procedure;
    const std::string block = "  <a> ~130 'b' ~126~145;\r\n   \n<c> = x;\n}\n<d>";
    // The scanner is already past `<c>`, so the listing must cut the text at the end of the first
    // rule and keep the rest.
    Scanned(block, block.find("<c>") + 3);
    // Two optional nodes count as four entries with the same text, although this rule has no
    // marked tuple.
    RuleCompileState().optionalCount = 2;
    procedure.AddRule(rule);
    EXPECT_EQ(RuleCompileState().consumedText.GetLength(), 0u);
    // The blank line after the rule's line end goes with the next rule.
    EXPECT_EQ(RuleCompileState().blockSkip, block.find(";\r\n") + 3);

    // The literal is split because the hex escape would otherwise take the A as another digit.
    const std::string set =
        "Set\xb4"
        "A";
    const std::string text =
        "  <a> \xe9 \xb4"
        "b\xb4 ~126~145;\n'\n";
    std::string expected;
    for (const char* number : {"  1", "  2", "  3", "  4"})
        expected += set + " " + number + "\t'" + text;
    EXPECT_EQ(Written(), expected);

    // The next rule continues the numbers.
    RuleCompileState().optionalCount = 0;
    // The whole block is read now, yet the text from `}` on stays behind, as it follows the last
    // rule's end.
    RuleCompileState().scannerPlace = static_cast<uint32_t>(block.size());
    procedure.AddRule(rule);
    EXPECT_EQ(RuleCompileState().blockSkip, block.find("}\n<d>"));
    expected += set + "   5\t'<c> = x;\n'\n";
    EXPECT_EQ(Written(), expected);

    // A new procedure starts again at 1.
    CIrProcedure next;
    Scanned("<e>;", 4);
    next.AddRule(rule);
    expected += set + "   1\t'<e>;\n'\n";
    EXPECT_EQ(Written(), expected);
}

TEST_F(RuleListingTest, EscapesAndEntryLimit) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"~130", "\xe9"},
        {"~180~189", "\xba\xba"},
        {"~200~156", "\xc8\x9c"},
        {"~126~145", "~126~145"},
        {"'", "\xb4"},
        {"a\n}\nb", "a   b"},
        {"~13", "~13"},
    };
    for (const Case& c : cases) {
        const CStrDyn cleaned = CleanListingText(CStrDyn(c.in.data(), c.in.size()));
        EXPECT_EQ(std::string(cleaned.GetText(), cleaned.GetLength()), c.out) << c.in;
    }

    // 2^20 variants would be listed; the listing stops at 32,000.
    CIrProcedure procedure;
    Scanned("<a>;", 4);
    // The number of variants comes from the compile state, not from the rule, so the limit is
    // reached without expanding anything.
    RuleCompileState().optionalCount = 20;
    procedure.AddRule(Rule({Tuple(22, 9, Pos({1, 1}))}));
    EXPECT_EQ(procedure.ruleNumber, kRuleListingMaxEntries);
}

}  // namespace
}  // namespace MTBase
