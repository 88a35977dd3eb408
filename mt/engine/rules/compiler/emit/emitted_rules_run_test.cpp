// Intermediate rules built by hand run on the interpreter: what the
// emitter writes (every production opens with SetNodeRack) runs cleanly.
#include <gtest/gtest.h>

#include <string>

#include "mt/engine/rules/compiler/emit/emit_test_values.h"
#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/ir_test_values.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"

namespace {

using MTBase::CIrNodeListRef;
using MTBase::CIrNodeRef;
using MTBase::CIrProcedure;
using MTBase::CTreePos;
using MTBase::CVarDyn;
using MTBase::IrTest::List;
using MTBase::IrTest::Pos;
using MTBase::IrTest::Rule;
using MTBase::IrTest::Tuple;

class EmittedRulesRunTest : public RuleRunFixture {
  protected:
    // A rule: the tests, then the actions.
    void AddRule(const CIrNodeListRef& tests, const CIrNodeListRef& actions) {
        procedure.AddRule(Rule({tests}, actions));
    }
    // Emits the procedure and stores it as "main".
    void Store() {
        auto image = procedure.BuildImage();
        ASSERT_NE(image, nullptr);
        image->Finish();
        ASSERT_EQ(image->state, 0);
        db.StoreRuleSetBinary("main", image->Serialize());
    }
    CIrNodeRef Constant(uint8_t opcode, int16_t attrClass, const CTreePos& at,
                        const CVarDyn& value) {
        CIrNodeRef tuple = Tuple(opcode, attrClass, at);
        tuple.SetConstant(procedure.GetOperands(), value);
        return tuple;
    }

    CIrProcedure procedure;
};

TEST_F(EmittedRulesRunTest, PatternTestsGateTheProduction) {
    procedure.SetKind(MTBase::kTraversalProcedure);
    procedure.SetName("main");
    // Rule 0 asks for attribute 7 = 1, which no node has; rule 1 for one
    // child of the current node and prints.
    AddRule(List({Constant(17, 7, Pos({1}), CVarDyn::ConstructInt(1))}),
            List({Constant(185, 0, CTreePos(), CVarDyn::ConstructStr("seven")),
                  Tuple(223, 0, CTreePos())}));
    AddRule(List({Tuple(25, 1, Pos({1}))}),
            List({Constant(185, 0, CTreePos(), CVarDyn::ConstructStr("one child")),
                  Tuple(223, 0, CTreePos())}));
    Store();
    // Kind 10 works on the root's last child, B with its one child.
    EXPECT_EQ(RunClean("main"), "one child");
    // The production took B into the rack: nothing put it back.
    EXPECT_EQ(TestTreeShape(tree), "A(A1,A2)");

    // With attribute 7 on B both rules hold; the first success ends the
    // procedure's pass.
    tree = MakeTestTree("A(A1,A2),B(B1)");
    TestRep(FindTestNode(tree, "B")).attrs[7] = CVarDyn::ConstructInt(1);
    EXPECT_EQ(RunClean("main"), "seven");
}

TEST_F(EmittedRulesRunTest, ProductionMovesTheRackedNode) {
    procedure.SetKind(MTBase::kTraversalProcedure);
    procedure.SetName("main");
    // Both pattern nodes, B and its child, are racked (out of the tree);
    // the production puts only the child back, at the walker, which
    // stepped back onto A when B was taken.
    AddRule(List({Tuple(25, 1, Pos({1})), Tuple(22, 100, Pos({1, 1}))}),
            List({Tuple(182, 0, Pos({1, 1}))}));
    Store();
    EXPECT_EQ(RunClean("main"), "");
    EXPECT_EQ(TestTreeShape(tree), "A(A1,A2),B1");
}

}  // namespace
