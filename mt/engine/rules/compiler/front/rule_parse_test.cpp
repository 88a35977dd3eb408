/*
 * Compiles short rule sources through the fixture and checks the outcome as text: a listing that
 * starts with the kind number and the procedure name, or a message that starts with "error" and a
 * number. Some tests pair a refused source with its message, others pair two spellings that must
 * give the same listing. The rest push sources past the limits of the parser and the code, or look
 * up the text that belongs to a parser state. Stage, keys and the menu live outside the tests, so
 * the order of calls matters where a test reads or closes them.
 */
#include "mt/engine/rules/compiler/front/rule_parse.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/rules/compiler/front/parse_error_text.h"
#include "mt/engine/rules/testing/rule_front_fixture.h"

namespace MTBase {
namespace {

class RuleParseTest : public testing::RuleFrontTest {
  protected:
    // The message of a failed compile without its state text.
    static std::string Error(const std::string& source, int32_t kind = 12) {
        const std::string result = Compile(source, kind);
        // The first ": " ends the "error N" prefix. Later colons belong to the message, so "Rule
        // 1: it puts every node..." stays whole.
        const size_t colon = result.find(": ");
        // rfind from position 0 is a prefix test. A listing begins with its kind number and so
        // reads as "compiled"; tests that care about the listing itself call Compile.
        if (result.rfind("error", 0) != 0 || colon == std::string::npos) return "compiled";
        const std::string message = result.substr(colon + 2);
        for (uint32_t i = 0; i < testing::kParseErrorTextCount; ++i) {
            // The state text is cut so that the cases need not know which parser state met the
            // error: "syntax error: " plus a known text becomes "syntax error". The strict size
            // comparison keeps a message from being cut to nothing, and a message that ends in no
            // known text comes back unchanged.
            const std::string tail = std::string(": ") + testing::kParseErrorTexts[i];
            if (message.size() > tail.size() &&
                message.compare(message.size() - tail.size(), tail.size(), tail) == 0)
                return message.substr(0, message.size() - tail.size());
        }
        return message;
    }
};

// A failed check stops the parse, so each source yields exactly one message. Node numbers count
// from 1 on each level: 1.1 is the first child of the first node. The messages write the path of
// an {ALL} marker with a dot ("1.1") but that of a node outside its group with a space ("1 1").
TEST_F(RuleParseTest, ProductionChecks) {
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"<NodeType NounPhrase> <NodeType VerbBar> ==> <1>;", "Node missing in production: 2"},
        {"<NodeType NounPhrase> ==> <1> <1>;", "Node appears twice in production: 1"},
        {"<NodeType NounPhrase> ==> <2>;", "Node does not appear in pattern: 2"},
        {"[NodeType NounPhrase] ==> <1>;", "Optional node mismatch"},
        {"<NodeType NounPhrase> ==> [1];", "Optional node mismatch"},
        {"<NodeType NounPhrase> / {ALL} \\ ==> <1>;", "{1.1} missing in production"},
        {"<NodeType NounPhrase> / {ALL} \\ ==> <1> {1.2};",
         "{ALL} does not exist in that position: 1.2"},
        {"<NodeType NounPhrase> / {ALL} \\ ==> <1> {1.1} {1.1};",
         "{1.1} appears twice in production"},
        {"<NodeType NounPhrase> <NodeType VerbBar> <NodeType Statement> ==> "
         "AddGroup(NounPhrase, 1, 3) / <1> <2> \\ <3>;",
         "AddGroup/SetPrimary/AddSecondary references a node that is not a child node: 3"},
        {"<NodeType NounPhrase> / <NodeType VerbBar> \\ ==> "
         "AddGroup(NounPhrase, 1.1) / <1> \\ <1.1>;",
         "AddGroup/SetPrimary/AddSecondary references a node that is not a child node: 1 1"},
        {"<NodeType NounPhrase> ==> <1 VerbSubject = Node(2)>;",
         "Node reference points to a node that does not exist in the pattern"},
        {"<IsAttr Phrasal:Infinitive> ==> <1>;", "Expected 'Verbal'"},
        {"<NodeType NounPhrase> ==> <1> RefAttr;", "syntax error"},
        {"<NodeType NounPhrase> ==> <1>; $ <NodeType NounPhrase> ==> <1>;", "syntax error"},
        {"<NodeType NounPhrase> ==> <1.256>;", "Node reference level above 255"},
    };
    for (const Case& c : cases) EXPECT_EQ(Error(c.source), c.message) << c.source;
    // The group check passes when the references are inner nodes (in a
    // traversal of the top level: a depth-first one would visit the group's
    // children next and match them again).
    const std::string regroup =
        "<NodeType NounPhrase> <NodeType VerbBar> ==> AddGroup(NounPhrase, 1, 2) / <1> <2> \\;";
    // The same rule passes as kind 14 and is refused as kind 12, so this check depends on the
    // traversal of the enclosing procedure and not on the rule alone.
    EXPECT_EQ(Error(regroup, 14), "compiled");
    EXPECT_EQ(Error(regroup, 12),
              "Rule 1: it puts every node it matched into a new group, and a depth-first "
              "traversal visits the group's children next: the rule would match them again "
              "without end");
    // Not when the group takes fewer nodes, or a test looks beyond them.
    EXPECT_EQ(Error("<NodeType NounPhrase> <NodeType VerbBar> ==> "
                    "AddGroup(NounPhrase, 1) / <1> \\ <2>;"),
              "compiled");
}

// Whole listings are compared, so the two spellings must agree in every instruction. A double
// negation cancels out, AddParticle after a node number compiles like Delete, and the if-else
// element leaves no code, so that of its three AddPunct calls only the Colon after it remains.
TEST_F(RuleParseTest, EquivalentSources) {
    struct Case {
        const char* source;
        const char* same;
    };
    const Case cases[] = {
        {"<!!NodeType NounPhrase> ==> <1>;", "<NodeType NounPhrase> ==> <1>;"},
        {"<NodeType NounPhrase> ==> <1 AddParticle>;", "<NodeType NounPhrase> ==> <1 Delete>;"},
        {"<NodeType NounPhrase> ==> <1> if { IsQuestion == 1 } AddPunct(Comma) "
         "else { AddPunct(Period) } AddPunct(Colon);",
         "<NodeType NounPhrase> ==> <1> AddPunct(Colon);"},
        // || binds tighter than &&.
        {"<NodeType NounPhrase && NodeType VerbBar || NodeType Statement> ==> <1>;",
         "<NodeType NounPhrase && (NodeType VerbBar || NodeType Statement)> ==> <1>;"},
        {"<NodeType NounPhrase || NodeType VerbBar && NodeType Statement> ==> <1>;",
         "<(NodeType NounPhrase || NodeType VerbBar) && NodeType Statement> ==> <1>;"},
    };
    for (const Case& c : cases) EXPECT_EQ(Compile(c.source, 12), Compile(c.same, 12)) << c.source;
}

TEST_F(RuleParseTest, ConjunctionOfDisjunction) {
    // a && (b || c): two alternatives, a b and a c.
    const std::string listing =
        Compile("<NodeType NounPhrase && NodeType VerbBar || NodeType Statement> ==> <1>;", 12);
    // The NounPhrase test is written out at the head of both alternatives: the conjunction is
    // distributed over the disjunction, not shared between its branches.
    EXPECT_NE(listing.find("1.GroupNode(NounPhrase)\nJumpIfFalse\n1.GroupNode(VerbBar)\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("1.GroupNode(NounPhrase)\nJumpIfFalse\n1.GroupNode(Statement)\n"),
              std::string::npos)
        << listing;
}

TEST_F(RuleParseTest, ProceduresAndSettings) {
    // An empty source still gives a complete procedure, whose code is the closing Return.
    EXPECT_EQ(Compile("", 12), "12 XXXYYYZZZ\nReturn\n");
    // The source closes the procedure wrapped around it and opens a second one, which the
    // wrapper's end then closes. The listing holds only the second: the call of main is not in it.
    EXPECT_EQ(Compile("main();\n}\nProcedure second() {\nother();", 10),
              "10 second\nCall(other)\nReturn\n");
    // The compile asks for kind 10 but the listing says 11, so the reported kind follows the
    // procedure declared in the source.
    EXPECT_EQ(Compile("}\nLeftTraverse left() {", 10), "11 left\nReturn\n");
    EXPECT_EQ(Compile("Stage = 3; Keys = \"a b\"; main();", 10).substr(0, 2), "10");
    EXPECT_EQ(RuleParseStage(), 3);
    EXPECT_EQ(std::string(RuleParseKeys().GetText()), "a b");
    // This source sets neither value, so the 3 and "a b" of the compile before it must be gone:
    // the stage reads -1 again and the keys are empty.
    EXPECT_EQ(Compile("main();", 10).substr(0, 2), "10");
    EXPECT_EQ(RuleParseStage(), -1);
    EXPECT_EQ(RuleParseKeys().GetLength(), 0u);
}

// Several of these sources also break rules that are checked when a rule is complete: 65 or 255
// top-level nodes are more than 32, and <1> alone leaves nodes out. The limits on markers, depth
// and width are met earlier, while the pattern is read, and the first error stops the parse.
TEST_F(RuleParseTest, Limits) {
    const std::string node = "<NodeType NounPhrase>";
    std::string markers;
    for (int i = 0; i < 65; ++i) markers += node + " / {ALL} \\ ";
    EXPECT_EQ(Error(markers + "==> <1>;"), "More than 64 {ALL} markers in a rule");

    std::string deep;
    // 49 steps down are one more than the 48 allowed. The closing "\" can be left out because the
    // parse ends before they are missed.
    for (int i = 0; i < 49; ++i) deep += node + " / ";
    EXPECT_EQ(Error(deep + node + " ==> <1>;"), "Pattern deeper than 48 levels");

    std::string wide;
    for (int i = 0; i < 255; ++i) wide += node + " ";
    EXPECT_EQ(Error(wide + "==> <1>;"), "More than 254 pattern nodes on one level");

    std::string levels = node + " ==> <1>";
    for (int i = 0; i < 65; ++i) levels += " AddGroup(NounPhrase, Nil) /";
    EXPECT_EQ(Error(levels), "More than 64 levels of / in a production");

    // Deep nesting has to end in an ordinary error message when the parser's own stack runs out.
    const std::string parens(200, '(');
    EXPECT_EQ(Error("<" + parens + "NodeType NounPhrase" + std::string(200, ')') + "> ==> <1>;"),
              "parser internal stack overflow");
}

TEST_F(RuleParseTest, ConditionsPastTheLimitsAreRefused) {
    // A valid rule on a line of its own in front makes the refused rule number 2 and moves the
    // number after "error" from 0 to 1.
    const std::string first = "<NodeType NounPhrase> ==> <1>;\n";
    // Joins n two-way choices with &&, which multiply out to 2^n alternatives: 15 give 32,768,
    // just past 32,000, where 14 would give 16,384.
    const auto pairs = [](int n) {
        std::string test = "(Word == \"a\" || Tense == 1)";
        for (int i = 1; i < n; ++i) test += " && (Word == \"a\" || Tense == 1)";
        return "<" + test + "> ==> <1>;";
    };
    // Builds n pattern nodes with the same test and names each of them in the production, since a
    // node left out would be refused for that reason instead.
    const auto nodes = [](int n, const std::string& test) {
        std::string pattern;
        std::string production;
        for (int i = 1; i <= n; ++i) {
            pattern += "<" + test + "> ";
            production += " <" + std::to_string(i) + ">";
        }
        return pattern + "==>" + production + ";";
    };
    const std::string eight =
        "Tense == 1 || Tense == 2 || Tense == 3 || Tense == 4 || "
        "Tense == 5 || Tense == 6 || Tense == 7 || Tense == 8";
    // 21 alternatives of two tests each. Negating them picks one test from every alternative, 2^21
    // = 2,097,152 choices, which is past the 1,048,576 in the message.
    std::string negated = "(Tense == 1 && Word == \"a\")";
    for (int i = 0; i < 20; ++i) negated += " || (Tense == 1 && Word == \"a\")";
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        // 2^15 and 2^22 alternatives: once cut short and taken as no
        // condition at all.
        {first + pairs(15), "error 1: Rule 2: the condition has more than 32000 alternatives"},
        {first + pairs(22), "error 1: Rule 2: the condition has more than 32000 alternatives"},
        // Five nodes of eight alternatives each: 8^5.
        {first + nodes(5, eight),
         "error 1: Rule 2: the condition has more than 32000 alternatives"},
        {first + "<!(" + negated + ")> ==> <1>;",
         "error 1: Rule 2: the negation of a test has more than 1048576 choices or 32000 "
         "alternatives"},
        {nodes(33, "NodeType NounPhrase"),
         "error 0: Rule 1: 33 pattern nodes, more than the 32 a rule may have"},
    };
    for (const auto& c : cases) EXPECT_EQ(Compile(c.source, 12), c.message) << c.source;
    // The limit is inclusive: 32 nodes compile where 33 were refused above.
    EXPECT_EQ(Compile(nodes(32, "NodeType NounPhrase"), 12).substr(0, 2), "12");

    // The code limit, met once the whole rule set is read, names the rule
    // that passed it, or the rule set when the optimised tree did.
    std::string many;
    // Each rule has four nodes with two alternatives, so 2^4 = 16 alternatives, and 40 rules reach
    // 640. No single rule is near a limit; only their sum is.
    for (int i = 0; i < 400; ++i)
        many += nodes(4, "NodeType NounPhrase || NodeType VerbBar") + "\n";
    EXPECT_EQ(Compile(many, 12), "error 401: Rule 40: the compiled code passes 32000 bytes");
    EXPECT_EQ(Compile(many, 12, "", true),
              "error 401: The rule set: the compiled code passes 32000 bytes");
}

TEST_F(RuleParseTest, ErrorTexts) {
    // Without the menu text file a mapped state reads "***" (a text no
    // test looks up before: the test of a frame slot).
    uint32_t unread = 0;
    while (unread < RuleParserStateCount() && ParseErrorEntry(unread) != 401) ++unread;
    CloseMenu();
    EXPECT_EQ(std::string(ParseErrorText(unread).GetText()), "***");
    OpenMenu();

    // Runs five states past the table's end, so that numbers outside it are covered too. Entries
    // count from kParseErrorFirstEntry, which is subtracted to index the expected texts.
    for (uint32_t state = 0; state < RuleParserStateCount() + 5; ++state) {
        const int32_t entry = ParseErrorEntry(state);
        // A state without an entry must give an empty text, which is what makes ReportError's
        // caller-supplied message end without a useful state text.
        if (entry == kParseErrorNoEntry) {
            EXPECT_EQ(ParseErrorText(state).GetLength(), 0u);
            continue;
        }
        EXPECT_GE(entry, static_cast<int32_t>(kParseErrorFirstEntry)) << state;
        EXPECT_LE(entry, static_cast<int32_t>(kParseErrorLastEntry)) << state;
        EXPECT_EQ(std::string(ParseErrorText(state).GetText()),
                  testing::kParseErrorTexts[entry - kParseErrorFirstEntry]);
    }
    const std::string message = Compile("<NodeType NounPhrase> ==> ;", 12);
    // Checks a message in full, state text included, which Error() strips in the other tests.
    EXPECT_EQ(message, std::string("error 0: syntax error: ") + testing::kParseErrorTexts[26]);
}

}  // namespace
}  // namespace MTBase
