// The rules context driven by a test rules object, beside the interpreter
// running the same operations as byte code.
#include "mt/engine/rules/context/rules_context.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/rules/testing/recording_inflector.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "mt/engine/rules/testing/test_rules_object.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "platform/testing/finishes_in_child.h"

namespace {

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CTreePos;
using MTBase::CVarDyn;
using MTBase::testing::TraceCapture;

constexpr int32_t kTestType = 100;

// A node reference from "1.2.3"; "" has no steps (the node itself). The
// position lives until the test program ends.
const CTreePos* Ref(const std::string& steps) {
    static std::deque<CTreePos> kept;
    CTreePos& pos = kept.emplace_back();
    pos.ClearLevels();
    size_t at = 0;
    while (at < steps.size()) {
        const size_t dot = steps.find('.', at);
        const std::string step = steps.substr(at, dot == std::string::npos ? dot : dot - at);
        pos.PushLevel(static_cast<uint8_t>(std::stoi(step)));
        at = dot == std::string::npos ? steps.size() : dot + 1;
    }
    return &pos;
}

// The tree as text: each node's label, the number of nodes it holds ("{2}",
// a group's references), its attributes other than 0 ("[7=1]") and its
// children in parentheses.
std::string Shape(const CTreeNode& node) {
    std::string text;
    for (CTreeNode child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        if (!text.empty()) text += ",";
        text += RuleNodeLabel(child).GetText();
        const std::span<CTreeNode> held = child.GetRep()->GetHeldNodes();
        if (!held.empty()) {
            int refs = 0;
            for (const CTreeNode& ref : held) refs += ref.IsEmpty() ? 0 : 1;
            text += "{" + std::to_string(refs) + "}";
        }
        if (child.GetNodeType() == kTestType) {
            for (const auto& [code, value] : TestRep(child).attrs) {
                if (code != 0) {
                    text += "[" + std::to_string(code) + "=" + value.ToStrDyn().GetText() + "]";
                }
            }
        }
        if (!child.GetFirstChild().IsEmpty()) text += "(" + Shape(child) + ")";
    }
    return text;
}

class RulesContextTest : public RuleRunFixture {
  protected:
    ~RulesContextTest() override { SetRuleOperationBudget(5000000); }

    // Runs `program` as the rules object's entry; RunCompiledRules' answer.
    bool RunObject(const std::function<void(CRulesContextBase&)>& program) {
        object.program = program;
        return Make().RunCompiledRules(MTBase::CTokenCursorList(), &object, tree);
    }

    static CRulesContext& Context(CRulesContextBase& base) {
        return static_cast<CRulesContext&>(base);
    }

    // The values on the context's stack, top first, as texts.
    static std::string Stack(CRulesContextBase& base) {
        const CRuleFrame& frame = *Context(base).GetFrame();
        std::string text;
        for (uint32_t i = frame.depth; i > 0; --i) {
            text += frame.values[i - 1].ToStrDyn().GetText();
        }
        return text;
    }

    CTestRulesObject object;
};

TEST_F(RulesContextTest, PrecompiledRulesKeepTheirStatusWordAfterTheVtablePointer) {
    CTestRulesObject rules;
    EXPECT_EQ(reinterpret_cast<char*>(&rules.status) - reinterpret_cast<char*>(&rules),
              static_cast<std::ptrdiff_t>(sizeof(void*)));
    try {
        throw CDorlicException(kDorlicBudgetExhausted);
    } catch (const CDorlicException& thrown) {
        const CDorlicException copy = thrown;
        EXPECT_EQ(copy.code, 10001);
    }
}

// Each case runs its operations once through the context and once as
// byte code over a fresh copy of the same tree (kind 10: both start on
// B); a test's answer is what the interpreter pushes. The output is the
// answer followed by the values left on the stack, top first.
TEST_F(RulesContextTest, SlotsAnswerAndChangeTheTreeAsTheirOpcodes) {
    struct Case {
        const char* name;
        const char* code;  // the byte code; "print" per value it leaves
        std::function<int32_t(CRulesContextBase&)> call;
        bool test;  // the answer is a truth the interpreter pushes
    };
    static const CTreePos* const here = Ref("");
    static const CTreePos* const first = Ref("1.1");
    static const CTreePos* const third = Ref("1.3");
    static const CTreePos* const missing = Ref("1.9");
    static const CTreePos* const prior = Ref("0");
    CNodeAddress child1;
    child1.path.AppendStep(MTBase::kNodeStepItem, 0, 1);
    const std::vector<Case> cases = {
        {"HasAttrNum", "HasAttr . - 7 1 0\nprint",
         [](auto& c) { return c.HasAttrNum(here, nullptr, 7, 0, 1); }, true},
        {"HasAttrStr", "HasAttr 1.1 - 8 \"x\" 0\nprint",
         [](auto& c) { return c.HasAttrStr(first, nullptr, 8, 0, "x"); }, true},
        {"IsAttrNum", "IsAttr 1.1 - 7 1 0\nprint",
         [](auto& c) { return c.IsAttrNum(first, nullptr, 7, 0, 1); }, true},
        {"IsAttrStr", "IsAttr . - 8 \"x\" 0\nprint",
         [](auto& c) { return c.IsAttrStr(here, nullptr, 8, 0, "x"); }, true},
        {"NotHasAttrNum", "NotHasAttr 1.1 - 7 1 0\nprint",
         [](auto& c) { return c.NotHasAttrNum(first, nullptr, 7, 0, 1); }, true},
        {"NotHasAttrStr", "NotHasAttr 1.9 - 8 \"x\" 0\nprint",
         [](auto& c) { return c.NotHasAttrStr(missing, nullptr, 8, 0, "x"); }, true},
        {"NotIsAttrNum", "NotIsAttr . - 7 2 0\nprint",
         [](auto& c) { return c.NotIsAttrNum(here, nullptr, 7, 0, 2); }, true},
        {"NotIsAttrStr", "NotIsAttr 1.3 - 8 \"y\" 0\nprint",
         [](auto& c) { return c.NotIsAttrStr(third, nullptr, 8, 0, "y"); }, true},
        {"GroupNode", "GroupNode . item(1) 100\nprint",
         [&](auto& c) { return c.GroupNode(here, &child1, 100, 1); }, true},
        {"NotGroupNode", "NotGroupNode 1.3 - 100\nprint",
         [](auto& c) { return c.NotGroupNode(third, nullptr, 100, 1); }, true},
        {"PunctNode", "PunctNode 1.2 - 4\nprint",
         [](auto& c) { return c.PunctNode(Ref("1.2"), nullptr, 4, 0); }, true},
        {"NotPunctNode", "NotPunctNode . - 4\nprint",
         [](auto& c) { return c.NotPunctNode(here, nullptr, 4, 0); }, true},
        {"GlobalEqualNum", "GlobalEqual 12 5\nprint",
         [](auto& c) { return c.GlobalEqualNum(12, 5); }, true},
        {"GlobalEqualStr", "GlobalEqual 13 \"de\"\nprint",
         [](auto& c) { return c.GlobalEqualStr(13, "DE"); }, true},
        {"ChildCount", "ChildCount . 3\nprint", [](auto& c) { return c.ChildCount(here, 3); },
         true},
        {"AgreesWith", "AgreesWith . 1.1 66 0\nprint",
         [](auto& c) { return c.AgreesWith(here, first, 66, 0); }, true},
        {"IsParticleOf", "IsParticleOf 1.1 .\nprint",
         [](auto& c) { return c.IsParticleOf(first, here); }, true},
        {"IsParticleOfAs", "IsParticleOfAs 1.1 . 2\nprint",
         [](auto& c) { return c.IsParticleOfAs(first, here, 2); }, true},
        {"NodeExists", "@30 0\nprint", [](auto& c) { return c.NodeExists(prior); }, true},
        {"SetAttrNum", "SetAttr - 9 5 0", [](auto& c) { return c.SetAttrNum(nullptr, 9, 0, 5); },
         false},
        {"SetAttrStr", "SetAttr item(2) 9 \"s\" 0",
         [](auto& c) {
             CNodeAddress second;
             second.path.AppendStep(MTBase::kNodeStepItem, 0, 2);
             return c.SetAttrStr(&second, 9, 0, "s");
         },
         false},
        {"ExcludeAttrNum", "ExcludeAttr - 7 1 0",
         [](auto& c) { return c.ExcludeAttrNum(nullptr, 7, 0, 1); }, false},
        {"ExcludeAttrStr", "ExcludeAttr - 8 \"x\" 0",
         [](auto& c) { return c.ExcludeAttrStr(nullptr, 8, 0, "x"); }, false},
        {"SubtractAttrNum", "SubtractAttr - 7 1 0",
         [](auto& c) { return c.SubtractAttrNum(nullptr, 7, 0, 1); }, false},
        {"SubtractAttrStr", "SubtractAttr - 8 \"x\" 0",
         [](auto& c) { return c.SubtractAttrStr(nullptr, 8, 0, "x"); }, false},
        {"GuessAttrNum", "GuessAttr - 9 4 0 3",
         [](auto& c) { return c.GuessAttrNum(nullptr, 9, 0, 3, 4); }, false},
        {"GuessAttrStr", "GuessAttr - 9 \"2\" 0 3",
         [](auto& c) { return c.GuessAttrStr(nullptr, 9, 0, 3, "2"); }, false},
        {"PushSynthAttr", "PushSynthAttr 1.1 - 8\nprint",
         [](auto& c) { return c.PushSynthAttr(first, nullptr, 8); }, false},
        {"PushStringAttr", "PushStringAttr . - 7 \"pre\"\nprint",
         [](auto& c) { return c.PushStringAttr(here, nullptr, 7, "pre"); }, false},
        {"PushConstantNum", "PushConstant 42\nprint", [](auto& c) { return c.PushConstantNum(42); },
         false},
        {"PushConstantStr", "PushConstant \"w\"\nprint",
         [](auto& c) { return c.PushConstantStr("w"); }, false},
        {"PushCValueNum", "PushCValue 1052\nprint", [](auto& c) { return c.PushCValueNum(1052); },
         false},
        {"PushCValueStr", "PushCValue \"to\"\nprint", [](auto& c) { return c.PushCValueStr("to"); },
         false},
        {"PushGlobal", "PushGlobal 13\nprint", [](auto& c) { return c.PushGlobal(13); }, false},
        {"SetSynthAttr", "PushConstant 4\nSetSynthAttr - 9",
         [](auto& c) {
             c.PushConstantNum(4);
             return c.SetSynthAttr(nullptr, 9);
         },
         false},
        {"CompareEqual", "PushConstant 3\nPushConstant \"3\"\nCompareEqual\nprint",
         [](auto& c) {
             c.PushConstantNum(3);
             c.PushConstantStr("3");
             return c.CompareEqual();
         },
         false},
        {"CompareNotEqual", "PushConstant \"a\"\nPushConstant \"A\"\nCompareNotEqual\nprint",
         [](auto& c) {
             c.PushConstantStr("a");
             c.PushConstantStr("A");
             return c.CompareNotEqual();
         },
         false},
        {"DescendInto", "DescendInto\nSetAttr - 9 1 0",
         [](auto& c) {
             c.DescendInto();
             return c.SetAttrNum(nullptr, 9, 0, 1);
         },
         false},
        {"AscendToParent", "DescendInto\nAscendToParent\nSetAttr - 9 1 0",
         [](auto& c) {
             c.DescendInto();
             c.AscendToParent();
             return c.SetAttrNum(nullptr, 9, 0, 1);
         },
         false},
        {"SetNodeRack and MoveNode", "SetNodeRack 1.2 4\nMoveNode 4",
         [](auto& c) {
             c.SetNodeRack(Ref("1.2"), 4);
             return c.MoveNode(4);
         },
         false},
        {"AddGroup", "AddGroup 105", [](auto& c) { return c.AddGroup(105); }, false},
        {"AddPunctuation", "AddPunctuation 1", [](auto& c) { return c.AddPunctuation(1); }, false},
        {"AddStringNode", "PushConstant \"s\"\nAddStringNode",
         [](auto& c) {
             c.PushConstantStr("s");
             return c.AddStringNode();
         },
         false},
        {"AddAuxNode", "SetNodeRack 1.1 2\nAddAuxNode 2 1",
         [](auto& c) {
             c.SetNodeRack(first, 2);
             return c.AddAuxNode(1, 2);
         },
         false},
        {"AddTargetWord", "PushConstant \"w\"\nAddTargetWord 1",
         [](auto& c) {
             c.PushConstantStr("w");
             return c.AddTargetWord(1);
         },
         false},
        {"AddSourceWord", "PushConstant \"w\"\nAddSourceWord 1",
         [](auto& c) {
             c.PushConstantStr("w");
             return c.AddSourceWord(1);
         },
         false},
        {"references",
         "DescendInto\nSetNodeRack 2 0\nAddGroup 105\nSetPrimaryRef 0\nAddReference 0\n"
         "SetNodeRack 0 1\nMoveNode 0\nMoveNode 1",
         [](auto& c) {
             c.DescendInto();
             c.SetNodeRack(Ref("2"), 0);
             c.AddGroup(105);
             c.SetPrimaryRef(0);
             c.AddReference(0);
             c.SetNodeRack(prior, 1);
             c.MoveNode(0);
             return c.MoveNode(1);
         },
         false},
        {"references, then RemoveRef",
         "DescendInto\nSetNodeRack 2 0\nAddGroup 105\nSetPrimaryRef 0\nAddReference 0\n"
         "SetNodeRack 0 1\nMoveNode 0\nRemoveRef 1\nMoveNode 1",
         [](auto& c) {
             c.DescendInto();
             c.SetNodeRack(Ref("2"), 0);
             c.AddGroup(105);
             c.SetPrimaryRef(0);
             c.AddReference(0);
             c.SetNodeRack(prior, 1);
             c.MoveNode(0);
             c.RemoveRef(1);
             return c.MoveNode(1);
         },
         false},
        {"DefAllGroup, MoveAllGroup and RemoveAllRef",
         "DescendInto\nDefAllGroup 2 0\nAscendToParent\nAddGroup 106\nSetNodeRack 0 7\n"
         "RemoveAllRef 7 0\nMoveAllGroup 0",
         [](auto& c) {
             c.DescendInto();
             c.DefAllGroup(Ref("2"));
             c.AscendToParent();
             c.AddGroup(106);
             c.SetNodeRack(prior, 7);
             c.RemoveAllRef(7);
             return c.MoveAllGroup(0);
         },
         false},
        {"Delete", "DescendInto\nDelete\nAscendToParent\nSetAttr - 9 1 0",
         [](auto& c) {
             c.DescendInto();
             c.Delete();
             c.AscendToParent();
             return c.SetAttrNum(nullptr, 9, 0, 1);
         },
         false},
        {"PushProdSynth", "SetNodeRack 1.1 3\nPushProdSynth 3 - 8\nprint",
         [](auto& c) {
             c.SetNodeRack(first, 3);
             return c.PushProdSynth(nullptr, 8, 3);
         },
         false},
        {"SetNodeRefAttr", "SetNodeRack 1.1 3\nSetNodeRefAttr 3 - 9",
         [](auto& c) {
             c.SetNodeRack(first, 3);
             return c.SetNodeRefAttr(nullptr, 9, 3);
         },
         false},
        {"BeginRule", "BeginRule 4", [](auto& c) { return c.BeginRule(4); }, false},
        {"CallIntrinsic", "CallIntrinsic 305", [](auto& c) { return c.CallIntrinsic(305); }, false},
    };

    auto fresh = [this] {
        tree = MakeTestTree("A(A1,A2),B(B1,B2,B3)");
        const CTreeNode b = FindTestNode(tree, "B");
        TestRep(b).attrs[7] = CVarDyn::ConstructInt(1);
        TestRep(b).attrs[8] = CVarDyn::ConstructStr(CStrDyn("x"));
        TestRep(FindTestNode(tree, "B1")).attrs[8] = CVarDyn::ConstructStr(CStrDyn("x"));
        TestRep(FindTestNode(tree, "B2")).punct = 4;
        tree.SetRootValue(12, CVarDyn::ConstructInt(5));
        tree.SetRootValue(13, CVarDyn::ConstructStr(CStrDyn("De")));
    };
    for (const Case& c : cases) {
        fresh();
        Add(std::string("procedure 10 main\n") + c.code + "\n  Return\n");
        const std::string printed = RunClean("main");
        const std::string byteCodeTree = Shape(tree);

        fresh();
        std::string answered;
        ASSERT_TRUE(RunObject([&](CRulesContextBase& context) {
            context.BeginTraversal(10);
            const int32_t answer = c.call(context);
            answered = (c.test ? std::to_string(answer) : "") + Stack(context);
            if (!c.test) {
                EXPECT_EQ(answer, 0) << c.name;
            }
        }));
        EXPECT_EQ(handle->GetStatus(), 0) << c.name;
        EXPECT_EQ(answered, printed) << c.name;
        EXPECT_EQ(Shape(tree), byteCodeTree) << c.name;
    }
}

// One rule whose pattern never holds, asking each node once.
std::vector<TestRule> AskingRules() {
    return {{[](CRulesContextBase& c) { return c.HasAttrNum(nullptr, nullptr, 90, 0, 1) != 0; },
             nullptr}};
}

std::string Visits() {
    std::string joined;
    for (const std::string& name : TestNodeVisits()) joined += name + " ";
    TestNodeVisits().clear();
    return joined;
}

TEST_F(RulesContextTest, TraversalsVisitTheNodesTheInterpreterVisits) {
    tree = MakeTestTree("A(A1,A2),B(B1)");
    for (int kind : {10, 12, 13, 14, 16, 18}) {
        Add("procedure " + std::to_string(kind) +
            " main\nrule 1\n  HasAttr . - 90 1 0\nproduce\nend\n  Return\n");
        RunClean("main");
        const std::string interpreted = Visits();
        ASSERT_TRUE(RunObject([&](auto& c) { RunTestProcedure(c, kind, AskingRules()); }));
        EXPECT_EQ(handle->GetStatus(), 0) << kind;
        EXPECT_EQ(Visits(), interpreted) << kind;
        EXPECT_NE(interpreted, "") << kind;
    }
}

// Over a root without children every traversal ends at once; a depth-first
// one whose rule deletes the root's only child ends after that node.
TEST_F(RulesContextTest, TraversalsEndOnAnEmptyTree) {
    const std::vector<TestRule> deleting = {
        {[](CRulesContextBase& c) { return c.HasAttrNum(nullptr, nullptr, 7, 0, 1) != 0; },
         [](CRulesContextBase& c) { c.Delete(); }}};
    for (int kind : {12, 13, 14, 15, 16, 18}) {
        for (bool emptied : {false, true}) {
            tree = MakeTestTree(emptied ? "A" : "");
            if (emptied) TestRep(tree.GetFirstChild()).attrs[7] = CVarDyn::ConstructInt(1);
            Visits();
            EXPECT_TRUE(platform::testing::FinishesInChild(
                60,
                [&] {
                    int passes = 0;
                    const bool ran = RunObject([&](CRulesContextBase& c) {
                        if (!emptied) {
                            c.BeginTraversal(kind);
                            while (c.NextTraversalNode(kind) != 0) ++passes;
                            return;
                        }
                        RunTestProcedure(c, kind, deleting);
                    });
                    return ran && passes == 0 && handle->GetStatus() == 0 &&
                           tree.GetChildCount() == 0 && OnlyAAsked(Visits(), emptied);
                }))
                << kind << (emptied ? " emptied" : " empty");
        }
    }
}

TEST_F(RulesContextTest, RetriesAfterASuccessAsTheInterpreter) {
    // Rules 1-3; only rule 2's pattern holds (attribute 7 = 1), and its
    // production clears the attribute and prints.
    const char* const byteCode = R"(
procedure KIND main
rule 0
  HasAttr . - 90 1 0
produce
end
rule 1
  HasAttr . - 7 1 0
produce
  PushConstant "r"
  print
  ExcludeAttr - 7 - 0
end
rule 2
  HasAttr . - 91 1 0
produce
end
  Return
)";
    const std::vector<TestRule> rules = {
        AskingRules()[0],
        {[](CRulesContextBase& c) { return c.HasAttrNum(nullptr, nullptr, 7, 0, 1) != 0; },
         [](CRulesContextBase& c) {
             platform::DebugSinkWrite("r");
             c.ExcludeAttrNum(nullptr, 7, 0, 0);
         }},
        {[](CRulesContextBase& c) { return c.HasAttrNum(nullptr, nullptr, 91, 0, 1) != 0; },
         nullptr},
    };
    for (int kind : {12, 13, 14, 18}) {
        std::string text = byteCode;
        text.replace(text.find("KIND"), 4, std::to_string(kind));
        auto mark = [this] {
            tree = MakeTestTree("A(A1,A2),B(B1)");
            TestRep(FindTestNode(tree, "A")).attrs[7] = CVarDyn::ConstructInt(1);
            TestRep(FindTestNode(tree, "B")).attrs[7] = CVarDyn::ConstructInt(1);
        };
        mark();
        Add(text);
        EXPECT_EQ(RunClean("main"), "rr") << kind;
        const std::string interpreted = Visits();
        mark();
        platform::DebugSinkCapture output;
        ASSERT_TRUE(RunObject([&](auto& c) { RunTestProcedure(c, kind, rules); }));
        EXPECT_EQ(output.Text(), "rr") << kind;
        EXPECT_EQ(Visits(), interpreted) << kind;
    }
}

TEST_F(RulesContextTest, LeftTraverseIsNotSupported) {
    TraceCapture trace;
    ASSERT_TRUE(RunObject([](CRulesContextBase& c) {
        EXPECT_EQ(c.BeginTraversal(11), -1);
        EXPECT_EQ(c.BeginTraversal(19), -1);
        EXPECT_EQ(c.NextTraversalNode(11), 0);
        EXPECT_EQ(c.RuleSucceed(11), 0);
    }));
    EXPECT_EQ(TraceCapture::Messages(), std::vector<std::string>{"not supported yet!"});
    EXPECT_EQ(handle->GetStatus(), 0);
}

TEST_F(RulesContextTest, TheBudgetCountsEveryOperationButPopTruthAndBeginTraversal) {
    MTBase::CCommandLineWordmate line;
    const char* argv[] = {"STEPS=0"};
    int index = 0;
    line.ParseSwitch(1, argv, &index);
    SetRuleOperationBudget(line.GetStepLimit());
    EXPECT_EQ(GetRuleOperationBudget(), 5000000);

    SetRuleOperationBudget(3);
    TraceCapture trace;
    int32_t thrown = 0;
    EXPECT_TRUE(RunObject([&](CRulesContextBase& c) {
        c.BeginTraversal(10);
        c.PushConstantNum(1);
        c.PushConstantNum(2);
        EXPECT_EQ(c.PopTruth(), 2);
        c.BeginTraversal(12);
        c.PushConstantNum(3);
        try {
            c.PushConstantNum(4);
        } catch (const CDorlicException& stop) {
            thrown = stop.code;
            EXPECT_EQ(Stack(c), "3");
            EXPECT_EQ(Context(c).GetOperationCount(), 4u);
            throw;
        }
    }));
    EXPECT_EQ(thrown, kDorlicBudgetExhausted);
    EXPECT_EQ(handle->GetStatus(), kRuleExecBudget);
    EXPECT_EQ(TraceCapture::Messages(),
              std::vector<std::string>{"Engine could not finish translation of sentence"});
    EXPECT_EQ(object.context, nullptr);
}

TEST_F(RulesContextTest, NodeReferencesResolveFromThePatternWalker) {
    tree = MakeTestTree("A(A1,A2),B(B1,B2,B3),C");
    TestRep(FindTestNode(tree, "B")).attrs[7] = CVarDyn::ConstructInt(1);
    tree.SetRootValue(12, CVarDyn::ConstructStr(CStrDyn("5")));
    ASSERT_TRUE(RunObject([&](CRulesContextBase& c) {
        CRulesContext& context = Context(c);
        c.BeginTraversal(10);  // on C
        const CTreePos* none = Ref("");
        const CTreePos* zero = Ref("0");
        EXPECT_EQ(c.NodeExists(none), 1);
        EXPECT_TRUE(context.GetRegister().IsSame(FindTestNode(tree, "C")));
        EXPECT_EQ(c.NodeExists(zero), 1);
        EXPECT_TRUE(context.GetRegister().IsSame(FindTestNode(tree, "C")));
        c.DescendInto();  // inside C: no node
        EXPECT_EQ(c.NodeExists(none), 0);
        c.AscendToParent();
        c.BeginTraversal(12);  // on A
        const CTreePos* fourth = Ref("2.4");
        EXPECT_EQ(c.NotHasAttrNum(fourth, nullptr, 7, 0, 1), 0);
        EXPECT_TRUE(context.GetRegister().IsEmpty());
        EXPECT_EQ(c.HasAttrNum(Ref("2"), nullptr, 7, 0, 1), 1);
        // On no node only the code-0 kind tests hold.
        EXPECT_EQ(c.GroupNode(fourth, nullptr, 0, 0), 1);
        EXPECT_EQ(c.PunctNode(fourth, nullptr, 0, 1), 1);
        EXPECT_EQ(c.GroupNode(fourth, nullptr, 100, 0), 0);
        EXPECT_EQ(c.NotGroupNode(fourth, nullptr, 0, 0), 0);
        EXPECT_EQ(c.NotPunctNode(fourth, nullptr, 5, 0), 0);
        EXPECT_EQ(c.ChildCount(fourth, 0), 1);
        EXPECT_EQ(c.ChildCount(Ref("2.1"), 0), 1);
        EXPECT_EQ(c.ChildCount(Ref("2"), 3), 1);
        EXPECT_EQ(c.GlobalEqualNum(12, 5), 0);
        EXPECT_EQ(c.GlobalEqualStr(12, "5"), 1);
    }));
    EXPECT_EQ(handle->GetStatus(), 0);
}

TEST_F(RulesContextTest, BadOperandsThrowBeforeAnythingChanges) {
    struct Case {
        const char* name;
        int pushes;  // values pushed before
        std::function<void(CRulesContextBase&)> call;
    };
    const std::vector<Case> cases = {
        {"rack 32", 1, [](auto& c) { c.MoveNode(32); }},
        {"rack -1", 1, [](auto& c) { c.SetNodeRack(nullptr, -1); }},
        {"rack 40 of PushProdSynth", 4, [](auto& c) { c.PushProdSynth(nullptr, 0, 40); }},
        {"sixth push", 5, [](auto& c) { c.PushConstantNum(6); }},
        {"PushSynthAttr onto five", 5, [](auto& c) { c.PushSynthAttr(nullptr, nullptr, 0); }},
        {"pop on empty", 0, [](auto& c) { c.PopTruth(); }},
        {"SetSynthAttr on empty", 0, [](auto& c) { c.SetSynthAttr(nullptr, 7); }},
        {"CompareEqual on one", 1, [](auto& c) { c.CompareEqual(); }},
    };
    for (const Case& c : cases) {
        tree = MakeTestTree("A(A1,A2),B(B1)");
        const std::string before = Shape(tree);
        TraceCapture trace;
        int32_t thrown = 0;
        EXPECT_TRUE(RunObject([&](CRulesContextBase& context) {
            context.BeginTraversal(12);
            for (int i = 0; i < c.pushes; ++i) context.PushConstantNum(i);
            const std::string stack = Stack(context);
            const CTreeNode held = Context(context).GetRegister();
            try {
                c.call(context);
            } catch (const CDorlicException& stop) {
                thrown = stop.code;
                EXPECT_EQ(Stack(context), stack) << c.name;
                EXPECT_TRUE(Context(context).GetRegister().IsSame(held)) << c.name;
                EXPECT_TRUE(Context(context).GetFrame()->pattern.GetCurrentNode().IsSame(
                    FindTestNode(tree, "A")))
                    << c.name;
                throw;
            }
        }));
        EXPECT_EQ(thrown, kDorlicBadOperand) << c.name;
        EXPECT_EQ(Shape(tree), before) << c.name;
        EXPECT_EQ(handle->GetStatus(), kRuleExecBadCode) << c.name;
        EXPECT_EQ(TraceCapture::Messages(),
                  std::vector<std::string>{"Precompiled rules stopped: code 10010"})
            << c.name;
    }
}

TEST_F(RulesContextTest, AnyOtherEscapeFailsTheRunAndStillFreesTheContext) {
    TraceCapture trace;
    EXPECT_TRUE(RunObject([](CRulesContextBase& c) {
        c.BeginTraversal(10);
        c.PushConstantStr("kept alive by the frame");
        throw std::runtime_error("rules broke");
    }));
    EXPECT_EQ(handle->GetStatus(), kRuleExecBadCode);
    EXPECT_EQ(object.context, nullptr);
    EXPECT_EQ(TraceCapture::Messages(),
              std::vector<std::string>{"Precompiled rules stopped: rules broke"});
    // The run leaves no frame entry behind.
    EXPECT_EQ(handle->GetCurrentFrame(), nullptr);
    EXPECT_FALSE(handle->RunCompiledRules(MTBase::CTokenCursorList(), nullptr, tree));
    EXPECT_EQ(handle->GetStatus(), kRuleExecRefused);
}

TEST_F(RulesContextTest, ACompiledRunNeedsAFreshExecutor) {
    // After BeginProcedure the executor holds that run's frames: a compiled
    // run on it is refused and the begun run stays whole (no frame leaks).
    Add("procedure 12 main\n  Return\n");
    CRuleExecutor& executor = Make();
    ASSERT_TRUE(executor.BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
    object.program = [](CRulesContextBase&) { ADD_FAILURE() << "the refused run ran"; };
    EXPECT_FALSE(executor.RunCompiledRules(MTBase::CTokenCursorList(), &object, tree));
    EXPECT_EQ(executor.GetStatus(), kRuleExecRefused);
    EXPECT_NE(executor.GetCurrentFrame(), nullptr);
    EXPECT_EQ(object.context, nullptr);

    // Nor does a compiled run start over an earlier one.
    ASSERT_TRUE(RunObject([](CRulesContextBase& c) { c.BeginTraversal(12); }));
    EXPECT_FALSE(handle->RunCompiledRules(MTBase::CTokenCursorList(), &object, tree));
    EXPECT_EQ(handle->GetStatus(), kRuleExecRefused);
}

TEST_F(RulesContextTest, ValueActions) {
    tree = MakeTestTree("A(A1,A2),B(B1)");
    ASSERT_TRUE(RunObject([&](CRulesContextBase& c) {
        c.BeginTraversal(12);
        c.PushSynthAttr(Ref("1.9"), nullptr, 0);
        EXPECT_EQ(Context(c).GetFrame()->values[0].type, MTBase::kVarDynEmpty);
        c.PushSynthAttr(Ref("2.9"), nullptr, 0);
        c.CompareEqual();
        EXPECT_EQ(c.PopTruth(), 1);
        c.PushConstantStr("7");
        EXPECT_EQ(c.PopTruth(), 0);  // the integer word, not the digits
    }));
}

TEST_F(RulesContextTest, DefAllGroupTakesTheSiblingsAndMoveAllGroupPutsThemBack) {
    tree = MakeTestTree("A(A1,A2,A3,A4),B");
    ASSERT_TRUE(RunObject([&](CRulesContextBase& c) {
        CRuleFrame& frame = *Context(c).GetFrame();
        c.BeginTraversal(12);     // on A
        c.DescendInto();          // on A1
        c.DefAllGroup(Ref("2"));  // A2, then A3, then A4 follow A1
        EXPECT_EQ(frame.groupCount, 3);
        EXPECT_TRUE(Context(c).GetRegister().IsEmpty());
        EXPECT_EQ(Shape(tree), "A(A1),B");
        c.AscendToParent();
        c.SetNodeRack(Ref("2"), 0);  // B
        c.SetNodeRack(nullptr, 1);   // A itself: the walker steps inside the root
        EXPECT_EQ(frame.pattern.GetState(), kWalkInsideNode);
        EXPECT_EQ(Shape(tree), "");
        c.MoveAllGroup(0);
        EXPECT_EQ(Shape(tree), "A2,A3,A4");
        c.MoveNode(1);
        c.RemoveAllRef(0);
        c.AddReference(0);
        EXPECT_EQ(Shape(tree), "A2,A3,A4,A(A1)");
        EXPECT_TRUE(frame.rack[1].IsSame(FindTestNode(tree, "A")));
        // The walker stands on A: SetNodeRack of it moves back to A4.
        c.SetNodeRack(nullptr, 2);
        EXPECT_TRUE(frame.pattern.GetCurrentNode().IsSame(FindTestNode(tree, "A4")));
    }));
}

TEST_F(RulesContextTest, NewNodesGoInAtThePatternWalker) {
    tree = MakeTestTree("A,B");
    ASSERT_TRUE(RunObject([&](CRulesContextBase& c) {
        CRuleFrame& frame = *Context(c).GetFrame();
        c.BeginTraversal(12);  // on A
        c.SetNodeRack(Ref("2"), 3);
        c.AddAuxNode(1, 3);
        EXPECT_EQ(frame.createdNodes.GetSize(), 0u);
        c.PushConstantStr("s");
        c.AddStringNode();
        c.AddPunctuation(1);
        EXPECT_EQ(frame.createdNodes.GetSize(), 2u);
        EXPECT_TRUE(frame.createdNodes.GetAt(1).IsSame(Context(c).GetRegister()));
        c.AddGroup(105);
        EXPECT_EQ(frame.createdNodes.GetSize(), 2u);
        c.ClearNodeLists(0);
        EXPECT_EQ(frame.createdNodes.GetSize(), 0u);
        EXPECT_TRUE(frame.pattern.GetCurrentNode().IsSame(Context(c).GetRegister()));
    }));
    std::vector<int32_t> types;
    for (CTreeNode n = tree.GetFirstChild(); !n.IsEmpty(); n = n.GetNextSibling()) {
        types.push_back(n.GetNodeType());
    }
    EXPECT_EQ(types.size(), 5u);
    EXPECT_EQ(types[0], kTestType);
    EXPECT_EQ(types[4], 105);
}

TEST_F(RulesContextTest, TraversalEdges) {
    tree = MakeTestTree("A(A1,A2),B(B1(B11,B12))");
    ASSERT_TRUE(RunObject([&](CRulesContextBase& c) {
        CRuleFrame& frame = *Context(c).GetFrame();
        EXPECT_EQ(c.BeginTraversal(18), 0);
        EXPECT_TRUE(frame.scan.GetCurrentNode().IsSame(FindTestNode(tree, "B12")));
        EXPECT_TRUE(frame.pattern.GetCurrentNode().IsSame(FindTestNode(tree, "B12")));

        EXPECT_EQ(c.BeginTraversal(16), 0);
        EXPECT_EQ(frame.passFlag, 1);
        EXPECT_EQ(c.NextTraversalNode(16), 1);  // A
        EXPECT_EQ(c.NextTraversalNode(16), 0);  // the scan walker is inside the root
        EXPECT_EQ(frame.passFlag, 0);
        EXPECT_EQ(c.BeginTraversal(16), 0);
        EXPECT_EQ(frame.passFlag, 1);

        c.PushConstantNum(1);
        c.SetNodeRack(Ref("1.1"), 0);
        EXPECT_EQ(c.RuleSucceed(13), 0);
        EXPECT_EQ(c.returnFlag, 1);
        EXPECT_EQ(frame.depth, 0u);
        EXPECT_TRUE(frame.rack[0].IsEmpty());
        c.PushConstantNum(1);
        EXPECT_EQ(c.BeginTraversal(13), 0);
        EXPECT_EQ(c.returnFlag, 0);
        EXPECT_EQ(frame.depth, 0u);
    }));
}

// A node whose key is the side it is asked for.
class CSidedNodeRep : public CTestNodeRep {
  public:
    CSidedNodeRep() : CTestNodeRep(kTestType, "S") {}
    void CollectHeadwords(MTBase::CStrList& list, int32_t side) override {
        list.Add(CStrDyn(side == 1 ? "target" : "source"));
    }
};

TEST_F(RulesContextTest, KeyedRulesGoToTheCallbackWithTheTreesHeadwords) {
    tree = MakeTestTree("A(A1),B");
    TestRep(FindTestNode(tree, "A1")).headwords = {"look", "house"};
    TestRep(FindTestNode(tree, "B")).headwords = {"house"};
    FindTestNode(tree, "B").AppendChild(CTreeNode(new CSidedNodeRep));
    object.keyedRules = [](CRulesContextBase& c, int32_t) { c.PushConstantNum(1); };
    ASSERT_TRUE(RunObject([&](CRulesContextBase& c) {
        c.BeginTraversal(12);
        EXPECT_EQ(c.CallKeyedRules(2, &object), 0);
        c.CallKeyedRules(4, &object);
        c.CallKeyedRules(4, nullptr);
        EXPECT_EQ(Stack(c), "11");
    }));
    ASSERT_EQ(object.keyedCalls.size(), 2u);
    EXPECT_EQ(object.keyedCalls[0].stage, 2);
    EXPECT_EQ(object.keyedCalls[0].keys, (std::vector<std::string>{"look", "house", "source"}));
    EXPECT_EQ(object.keyedCalls[1].stage, 4);
    EXPECT_EQ(object.keyedCalls[1].keys, (std::vector<std::string>{"look", "house", "target"}));
}

// A sentence "Start look after house End" whose phrase "look after"
// merges into one word in stage 6.
TEST_F(RulesContextTest, StageSixMergesThePhrasesAsTheInterpreter) {
    auto sentence = [this] {
        tree = TreeMakeRootNode();
        tree.AppendChild(TreeMakeTerminalNode(1));
        for (const char* word : {"look", "after", "house"}) {
            CTreeNode node = MakeTestNode(MTBase::RuleNodeType::WordNode, word);
            TestRep(node).attrs[MTBase::RuleAttr::LiteralWord] = CVarDyn::ConstructStr(word);
            tree.AppendChild(node);
        }
        tree.AppendChild(TreeMakeTerminalNode(0));
    };
    MTBase::CTokenCursor phrase;
    phrase.Init(1000, "look", 1, 0, "look after:cuidar;",
                testing::TextSlot("look after", 1, "cuidar"));
    MTBase::CTokenCursorList phrases;
    phrases.Add(phrase);

    sentence();
    Add("procedure 10 main\n  CallKeyedRules 6\n  Return\n");
    CRuleExecutor& interpreter = Make();
    ASSERT_TRUE(interpreter.BeginProcedure(phrases, &db, "main", tree, 0));
    EXPECT_EQ(interpreter.Resume(0), kRunEnded);
    const std::string merged = TestTreeShape(tree);
    EXPECT_EQ(tree.GetChildCount(), 4) << merged;  // Start, the phrase, house, End

    sentence();
    object.program = [](CRulesContextBase& c) {
        c.BeginTraversal(10);
        c.CallKeyedRules(6, nullptr);
    };
    ASSERT_TRUE(Make().RunCompiledRules(phrases, &object, tree));
    EXPECT_EQ(handle->GetStatus(), 0);
    EXPECT_EQ(TestTreeShape(tree), merged);
    EXPECT_EQ(tree.GetChildCount(), 4);
    EXPECT_TRUE(object.keyedCalls.empty());
    EXPECT_EQ(handle->GetCurrentFrame(), nullptr);
}

TEST_F(RulesContextTest, IntrinsicsRunOnThePatternWalkersNode) {
    RecordingLexicon target;
    tree = TreeMakeRootNode();
    tree.AppendChild(testing::TextWord("house"));
    tree.AppendChild(testing::TextWord("look", testing::kVerbPos));
    object.program = [](CRulesContextBase& c) {
        c.BeginTraversal(12);  // on house
        c.CallIntrinsic(300);
        c.CallIntrinsic(305);
        c.NextTraversalNode(12);  // on look
        c.CallIntrinsic(301);
        EXPECT_TRUE(static_cast<CRulesContext&>(c).GetRegister().IsSame(
            static_cast<CRulesContext&>(c).GetFrame()->pattern.GetCurrentNode()));
    };
    handle.Create(0, source, target.lexicon, &record, &cache, nullptr);
    ASSERT_TRUE(handle->RunCompiledRules(MTBase::CTokenCursorList(), &object, tree));
    EXPECT_EQ(target.Calls(), "nominal house; verb look; ");
}

}  // namespace
