// Rule sources compiled plain and optimised, run over the same trees of
// word, group and punctuation nodes, leave the same trees: the optimised
// layout takes exactly the rules the plain one takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/memory_rule_db.h"
#include "mt/engine/rules/testing/rule_front_fixture.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace MTBase {
namespace {

using Random = std::mt19937;

constexpr int32_t kNounPhrase = 100;
constexpr int32_t kVerbBar = 101;
constexpr int32_t kTense = 2;

int Pick(Random& random, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
}

template <size_t N>
const char* PickFrom(Random& random, const char* const (&items)[N]) {
    return items[Pick(random, static_cast<int>(N))];
}

class OptCodeGenSourceTest : public testing::RuleFrontTest {
  protected:
    ~OptCodeGenSourceTest() override { SetRuleOperationBudget(5000000); }

    // The record of `source` compiled under `kind`, plain or optimised;
    // empty when it does not compile.
    static CBlockDyn Record(const std::string& source, int32_t kind, bool optimise) {
        CStrDyn message;
        int32_t line = 0;
        const CStrDyn record =
            CompileRuleSource(CStrDyn(source.data(), static_cast<uint32_t>(source.size())), kind,
                              optimise, message, line);
        return CBlockDyn(reinterpret_cast<const uint8_t*>(record.GetText()), record.GetLength());
    }

    // Word nodes of two parts of speech, noun and verb phrases and commas;
    // groups hold one to three nodes.
    static void AddNodes(Random& random, CTreeNode& parent, int depth) {
        static const char* const kWords[] = {"house", "look", "red", "the"};
        const int children = 1 + Pick(random, depth == 0 ? 5 : 3);
        for (int i = 0; i < children; ++i) {
            const int what = Pick(random, 6);
            if (what == 0 && depth < 2) {
                CTreeNode group =
                    TreeMakeGroupNode(Pick(random, 2) == 0 ? kNounPhrase : kVerbBar, CTreeNode());
                parent.AppendChild(group);
                AddNodes(random, group, depth + 1);
            } else if (what == 1) {
                parent.AppendChild(TreeMakePunctNode(","));
            } else {
                const uint8_t pos =
                    Pick(random, 2) == 0 ? ::testing::kNounPos : ::testing::kVerbPos;
                parent.AppendChild(::testing::TextWord(PickFrom(random, kWords), pos));
            }
        }
    }

    static CTreeNode RandomTree(uint32_t seed) {
        Random random(seed);
        CTreeNode root = TreeMakeRootNode();
        AddNodes(random, root, 0);
        return root;
    }

    // The tree `record` leaves under `name`, with the run's answer and
    // status; "budget" when the run ran out of it.
    std::string RunOn(const CBlockDyn& record, const CTreeNode& tree) {
        CMemoryRuleDB db(0, 1);
        db.StoreRuleSetBinary(CStrDyn("main"), record);
        CProcedureImageCache cache;
        CAlignmentRecord alignment;
        CRuleExecutorHandle handle;
        handle.Create(0, CLexicon(), CLexicon(), &alignment, &cache, nullptr);
        if (!handle->BeginProcedure(CTokenCursorList(), &db, CStrDyn("main"), tree, 0))
            return "refused";
        const int32_t result = handle->Resume(0);
        if (handle->GetStatus() == kRuleExecBudget) return "budget";
        return std::to_string(result) + "/" + std::to_string(handle->GetStatus()) + " " +
               Dump(tree);
    }

    // Each node's label and tense, children in brackets.
    static std::string Dump(const CTreeNode& node) {
        std::string out;
        for (CTreeNode child = node.GetFirstChild(); !child.IsEmpty();
             child = child.GetNextSibling()) {
            out += RuleNodeLabel(child).GetText();
            out +=
                ":" + std::string(child.GetAttrValue(CNodeAddress(), kTense).ToStrDyn().GetText());
            if (!child.GetFirstChild().IsEmpty()) out += "(" + Dump(child) + ")";
            out += " ";
        }
        return out;
    }

    // Both layouts of `source` over `trees` fresh trees from `seed`; the
    // number of runs that changed their tree.
    int Compare(const std::string& source, int32_t kind, uint32_t seed, int trees) {
        const CBlockDyn plain = Record(source, kind, false);
        const CBlockDyn optimised = Record(source, kind, true);
        EXPECT_NE(plain.GetLength(), 0u) << source;
        EXPECT_NE(optimised.GetLength(), 0u) << source;
        if (plain.GetLength() == 0 || optimised.GetLength() == 0) return 0;
        int changed = 0;
        for (uint32_t t = seed; t < seed + static_cast<uint32_t>(trees); ++t) {
            const std::string before = "3/0 " + Dump(RandomTree(t));
            const std::string expected = RunOn(plain, RandomTree(t));
            if (expected == "budget") continue;
            EXPECT_EQ(RunOn(optimised, RandomTree(t)), expected)
                << "kind " << kind << " tree " << t << "\n"
                << source;
            if (expected != before) ++changed;
        }
        return changed;
    }
};

TEST_F(OptCodeGenSourceTest, NegatedTestOnAMissingNode) {
    // On the last word node 2 is missing: the negated test holds there and
    // the plain layout takes the rule.
    const std::string source = "<Word == \"a\"> <!(Tense == 3)> ==> <2> <1 Tense = 1>;";
    const auto tree = [] {
        CTreeNode root = TreeMakeRootNode();
        root.AppendChild(::testing::TextWord("b"));
        root.AppendChild(::testing::TextWord("a"));
        return root;
    };
    const std::string before = "3/0 " + Dump(tree());
    const std::string plain = RunOn(Record(source, 12, false), tree());
    EXPECT_NE(plain, before);
    EXPECT_EQ(RunOn(Record(source, 12, true), tree()), plain);
}

TEST_F(OptCodeGenSourceTest, RegroupingMatchedSiblings) {
    // Three words become one noun phrase whose primary reference (its
    // label) is the third; a depth-first traversal refuses the rule at
    // compile time (rule_parse_test.cpp).
    const std::string source =
        "<NodeType WordNode> <NodeType WordNode> <NodeType WordNode> ==> "
        "AddGroup(NounPhrase, 3) / <1> <2> <3> \\;";
    for (int32_t kind : {13, 14, 18}) {
        for (bool optimise : {false, true}) {
            CTreeNode root = TreeMakeRootNode();
            for (const char* word : {"the", "red", "house"})
                root.AppendChild(::testing::TextWord(word));
            EXPECT_EQ(RunOn(Record(source, kind, optimise), root),
                      "3/0 house:0(the:0 red:0 house:0 ) ")
                << kind << " " << optimise;
            EXPECT_EQ(root.GetFirstChild().GetNodeType(), kNounPhrase);
        }
    }
}

// A random test of one node: attribute values, parts of speech, node types
// and punctuation, positive and negated, alone or combined.
std::string RandomTest(Random& random, int depth = 0) {
    static const char* const kTests[] = {
        "Word == \"house\"", "Word == \"look\"", "Tense == 1",          "Tense == 3",
        "IsAttr Noun",       "HasAttr Verb",     "NodeType WordNode",   "NodeType NounPhrase",
        "NodeType VerbBar",  "PunctType Comma",  "IsAttr Noun:\"red\"", "HasAttr Noun:\"house\"",
    };
    std::string test = PickFrom(random, kTests);
    if (Pick(random, 3) == 0) test = "!(" + test + ")";
    if (depth < 2) {
        switch (Pick(random, 5)) {
            case 0:
                return test + " && " + RandomTest(random, depth + 1);
            case 1:
                return "(" + test + " || " + RandomTest(random, depth + 1) + ")";
            case 2:
                return "!(" + test + " || " + RandomTest(random, depth + 1) + ")";
            default:
                break;
        }
    }
    return test;
}

// A rule over one to three nodes, some optional, some with children or
// {ALL}; the production puts every node back in a random order and may set
// an attribute.
std::string RandomRule(Random& random) {
    std::string pattern;
    std::vector<std::string> placed;
    const int nodes = 1 + Pick(random, 3);
    for (int n = 1; n <= nodes; ++n) {
        const std::string at = std::to_string(n);
        const bool optional = n > 1 && Pick(random, 5) == 0;
        pattern += (optional ? "[" : "<") + RandomTest(random) + (optional ? "] " : "> ");
        placed.push_back((optional ? "[" : "<") + at + (optional ? "]" : ">"));
        if (optional) continue;
        switch (Pick(random, 6)) {
            case 0:
                pattern += "/ {ALL} \\ ";
                placed.push_back("{" + at + ".1}");
                break;
            case 1:
                pattern += "/ <" + RandomTest(random) + "> \\ ";
                placed.push_back("<" + at + ".1>");
                break;
            case 2:
                pattern += "/ <" + RandomTest(random) + "> {ALL} \\ ";
                placed.push_back("<" + at + ".1>");
                placed.push_back("{" + at + ".2}");
                break;
            default:
                break;
        }
    }
    if (Pick(random, 2) == 0) placed[0] = "<1 Tense = " + std::to_string(1 + Pick(random, 3)) + ">";
    std::shuffle(placed.begin(), placed.end(), random);
    std::string production;
    for (const std::string& node : placed) production += " " + node;
    return pattern + "==>" + production + ";\n";
}

// One test per rule kind, so each stays well inside the test time limit.
class OptCodeGenRandomTest : public OptCodeGenSourceTest,
                             public ::testing::WithParamInterface<int32_t> {};

TEST_P(OptCodeGenRandomTest, RuleSetsOverRandomTrees) {
    SetRuleOperationBudget(20000);
    const int32_t kind = GetParam();
    int changed = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Random random(seed * 7919u + static_cast<uint32_t>(kind));
        std::string source;
        for (int r = 1 + Pick(random, 8); r > 0; --r) source += RandomRule(random);
        changed += Compare(source, kind, seed, 4);
    }
    // The rules changed trees of this kind: the comparison is not vacuous.
    EXPECT_GT(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(OptCodeGenSourceTest, OptCodeGenRandomTest,
                         ::testing::Values(12, 13, 14, 18));

}  // namespace
}  // namespace MTBase
