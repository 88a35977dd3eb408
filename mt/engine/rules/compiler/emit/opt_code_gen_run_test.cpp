// The optimised layout against the plain one: seeded random procedures of
// kinds 12, 14 and 18 run over random trees must leave equal trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "mt/engine/rules/compiler/emit/emit_test_values.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"

namespace {

using MTBase::CIrNodeListRef;
using MTBase::CIrNodeRef;
using MTBase::CIrPatternItem;
using MTBase::CIrProcedure;
using MTBase::CTreePos;
using MTBase::CVarDyn;
using MTBase::IrTest::Pos;
using MTBase::IrTest::Tuple;

constexpr int16_t kWordType = 50;
constexpr int16_t kGroupTypes[] = {100, 101};
// A dictionary attribute of words, and a synthetic attribute productions
// set on any node.
constexpr int16_t kWordAttr = 5;
constexpr int16_t kSynthAttr = 7;

// Builds random procedures and trees from seeds, stores each procedure in both layouts, and
// reduces a run to one string, so that comparing two layouts is comparing two strings.
class OptCodeGenRunTest : public RuleRunFixture {
  protected:
    using Random = std::mt19937;

    // Gives 0 to n - 1; n must be at least 1.
    static int Pick(Random& random, int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    }

    // Word leaves (type 50, attribute 5 of 1 to 3) under groups.
    static void AddNodes(Random& random, CTreeNode& parent, int depth, int& count) {
        // The root gets 1 to 6 children and a group 1 to 3, so a group is never empty.
        const int children = 1 + Pick(random, depth == 0 ? 6 : 3);
        for (int i = 0; i < children; ++i) {
            // Groups occur only at depths 0 and 1, which ends the recursion: at depth 2 there are
            // leaves only.
            const bool group = depth < 2 && Pick(random, 3) == 0;
            // The running count gives every node its own name, so a reordering shows in the dump
            // even among nodes with equal types and attributes.
            CTreeNode node = MakeTestNode(group ? kGroupTypes[Pick(random, 2)] : kWordType,
                                          "n" + std::to_string(count++));
            if (!group) {
                TestRep(node).attrs[kWordAttr] = CVarDyn::ConstructInt(1 + Pick(random, 3));
            }
            if (Pick(random, 3) == 0)
                TestRep(node).attrs[kSynthAttr] = CVarDyn::ConstructInt(1 + Pick(random, 2));
            parent.AppendChild(node);
            if (group) AddNodes(random, node, depth + 1, count);
        }
    }

    // The same seed gives an equal tree again. A run changes its tree, so each layout needs a
    // fresh one.
    static CTreeNode RandomTree(uint32_t seed) {
        Random random(seed);
        CTreeNode root = MakeTestTree("");
        int count = 0;
        AddNodes(random, root, 0, count);
        return root;
    }

    // Every node as name:type:attr5:attr7, children in brackets.
    static std::string Dump(const CTreeNode& node) {
        std::string out;
        for (CTreeNode child = node.GetFirstChild(); !child.IsEmpty();
             child = child.GetNextSibling()) {
            CTestNodeRep& rep = TestRep(child);
            out += rep.attrs[0].ToStrDyn().GetText();
            out += ":" + std::to_string(child.GetNodeType());
            for (int16_t attr : {kWordAttr, kSynthAttr}) {
                // Looked up with find because indexing the map would add the missing attribute to
                // the node being printed.
                const auto found = rep.attrs.find(attr);
                out += ":" + (found == rep.attrs.end()
                                  ? std::string("-")
                                  : std::string(found->second.ToStrDyn().GetText()));
            }
            if (!child.GetFirstChild().IsEmpty()) out += "(" + Dump(child) + ")";
            out += " ";
        }
        return out;
    }

    // The constant goes into the operands of `procedure`, so the tuple belongs in a rule of that
    // same procedure.
    CIrNodeRef Valued(uint8_t opcode, int16_t attrClass, const CTreePos& at, int value,
                      CIrProcedure& procedure) {
        CIrNodeRef tuple = Tuple(opcode, attrClass, at);
        tuple.SetConstant(procedure.GetOperands(), CVarDyn::ConstructInt(value));
        return tuple;
    }

    // Tests on node 1, sometimes node 2 and a child of node 1: node types,
    // positive and negated, word attributes and synthetic attributes.
    CIrNodeListRef RandomAlternative(Random& random, CIrProcedure& procedure,
                                     std::vector<CTreePos>& positions) {
        CIrNodeListRef tests;
        std::vector<CTreePos> candidates = {Pos({1})};
        if (Pick(random, 2) == 0) candidates.push_back(Pos({2}));
        if (Pick(random, 3) == 0) candidates.push_back(Pos({1, 1}));
        for (const CTreePos& at : candidates) {
            switch (Pick(random, 4)) {
                case 0:
                    tests.Append(Tuple(22, kGroupTypes[Pick(random, 2)], at));
                    break;
                case 1:
                    tests.Append(Tuple(54, kWordType, at));
                    break;
                case 2:
                    tests.Append(Valued(17, kWordAttr, at, 1 + Pick(random, 3), procedure));
                    break;
                default:
                    tests.Append(Valued(26, kSynthAttr, at, 1 + Pick(random, 2), procedure));
                    break;
            }
            // A node tested by two alternatives is listed once, so the production places it once.
            // Alternatives on 1 and 2, then on 1 and 1.1, give the positions 1, 2 and 1.1.
            bool known = false;
            for (const CTreePos& p : positions) known = known || p.Equals(at);
            if (!known) positions.push_back(at);
        }
        return tests;
    }

    // Productions put the pattern's nodes back in a random order and may
    // set the synthetic attribute.
    void RandomProcedure(uint32_t seed, uint8_t kind, CIrProcedure& procedure) {
        Random random(seed);
        procedure.SetKind(kind);
        const int rules = 1 + Pick(random, 10);
        for (int r = 0; r < rules; ++r) {
            CIrPatternItem rule;
            // Each production first prints its rule's number.
            rule.actions.Append(Valued(185, 0, Pos({1}), r, procedure));
            rule.actions.Append(Tuple(223, 0, Pos({1})));
            std::vector<CTreePos> positions;
            // One rule in four has two alternatives, which lead to the same production.
            const int alternatives = 1 + (Pick(random, 4) == 0 ? 1 : 0);
            for (int a = 0; a < alternatives; ++a)
                rule.condition.Append(RandomAlternative(random, procedure, positions));
            std::shuffle(positions.begin(), positions.end(), random);
            for (const CTreePos& at : positions) rule.actions.Append(Tuple(182, 0, at));
            if (Pick(random, 2) == 0)
                rule.actions.Append(
                    Valued(19, kSynthAttr, Pos({1}), 1 + Pick(random, 2), procedure));
            procedure.AddRule(rule);
        }
    }

    // Emits the procedure under `name`, plain or optimised.
    void Store(CIrProcedure& procedure, const char* name, bool optimise) {
        procedure.SetName(name);
        MTBase::CRuleCompileState& compile = MTBase::RuleCompileState();
        // The flag is part of the global compile state, so it is cleared right after the build,
        // before an assertion can leave the function.
        compile.optimise = optimise;
        auto image = procedure.BuildImage();
        compile.optimise = false;
        ASSERT_NE(image, nullptr);
        const MTBase::CBlockDyn record = image->Serialize();
        ASSERT_NE(record.GetLength(), 0u) << name;
        db.StoreRuleSetBinary(name, record);
    }

    // The tree `name` leaves, with its status.
    std::string RunOn(uint32_t treeSeed, const char* name) {
        tree = RandomTree(treeSeed);
        // Catches the rule numbers the productions print; it has to be in place before the run
        // starts.
        platform::DebugSinkCapture printed;
        const int32_t result = Run(name);
        return std::to_string(result) + "/" + std::to_string(handle->GetStatus()) + " " +
               Dump(tree) + " rules " + printed.Text();
    }
};

TEST_F(OptCodeGenRunTest, OptimisedRunsLeaveThePlainTree) {
    // The budget outlasts this test, so the old value is kept and put back after the loops.
    const int32_t budget = GetRuleOperationBudget();
    SetRuleOperationBudget(100000);
    int changed = 0;
    int endless = 0;
    for (uint8_t kind :
         {MTBase::kTraversalDepth, MTBase::kTraversalTop, MTBase::kTraversalBottomUp}) {
        // 3 kinds, 60 procedures and 3 trees make 540 cases. The kind is added to the seed, so
        // each kind gets procedures of its own.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            CIrProcedure procedure;
            RandomProcedure(seed * 7919u + kind, kind, procedure);
            Store(procedure, "plain", false);
            Store(procedure, "optimised", true);
            for (uint32_t treeSeed = seed; treeSeed < seed + 3; ++treeSeed) {
                // What a run gives when no rule is taken: result and status 0, the tree as built
                // and no printed number. A rule that fires but leaves the tree equal still differs
                // from this by its number.
                const std::string before = "0/0 " + Dump(RandomTree(treeSeed)) + " rules ";
                const std::string plain = RunOn(treeSeed, "plain");
                // A procedure that rewrites without end stops on the
                // operation budget at a point that depends on the layout.
                if (handle->GetStatus() == kRuleExecBudget) {
                    // Such cases are counted and left out before the optimised run; the limit
                    // below keeps them from emptying the comparison.
                    ++endless;
                    continue;
                }
                const std::string optimised = RunOn(treeSeed, "optimised");
                ASSERT_EQ(optimised, plain)
                    << "kind " << int(kind) << " procedure " << seed << " tree " << treeSeed;
                if (plain != before) ++changed;
            }
        }
    }
    SetRuleOperationBudget(budget);
    // The rules did change most trees: the comparison is not vacuous.
    EXPECT_GT(changed, 200);
    EXPECT_LT(endless, 40);
}

}  // namespace
