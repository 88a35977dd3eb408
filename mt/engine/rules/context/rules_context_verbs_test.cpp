// The rules context's verb-frame actions beside the interpreter's, and the
// places where the two differ on purpose.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/context/rules_context.h"
#include "mt/engine/rules/testing/recording_inflector.h"
#include "mt/engine/rules/testing/rule_run_fixture.h"
#include "mt/engine/rules/testing/test_rules_object.h"
#include "mt/engine/rules/tree/group_node.h"
#include "platform/testing/finishes_in_child.h"

namespace {

using MTBase::CNodeAddress;
using MTBase::CVarDyn;
namespace NT = MTBase::RuleNodeType;
namespace RV = MTBase::RuleValue;

// A clause "look (it)" as the root's last child, after A; the verb word is
// a test node whose headword (query 147) is "look".
class RulesContextVerbsTest : public RuleRunFixture {
  protected:
    RulesContextVerbsTest() { Reset(); }

    // Builds a fresh tree: the root holds A and a Statement, whose VerbPhrase holds the VerbBar
    // with "look" and a direct Object with "it". Rules change the tree, so comparisons of two runs
    // that edit it need a reset between them.
    void Reset() {
        verbWord = MakeTestNode(NT::WordNode, "look");
        // MatchVerb asks for the headword attribute, not for the node's text, so the test node has
        // to carry it explicitly.
        TestRep(verbWord).attrs[MTBase::kAttrQueryHeadword] = CVarDyn::ConstructStr("look");
        CTreeNode object = MakeTestGroup(
            NT::Object, {MakeTestGroup(NT::NounPhrase, {MakeTestNode(NT::WordNode, "it")})},
            RV::SX_Direct);
        verbBar = MakeTestGroup(NT::VerbBar, {verbWord});
        clause = MakeTestGroup(NT::Statement, {MakeTestGroup(NT::VerbPhrase, {verbBar, object})});
        tree = MakeTestTree("A");
        tree.AppendChild(clause);
    }

    // Makes a new executor for the next run. An executor serves one run only and refuses a second,
    // so Interpret and Drive both call this first.
    void Create() { handle.Create(0, english.lexicon, spanish.lexicon, &record, &cache, nullptr); }

    // Runs `body` as a kind-10 procedure (on the clause); what it printed.
    std::string Interpret(const std::string& body) {
        Add("procedure 10 main\n" + body + "\n  Return\n");
        Create();
        // The capture starts before the procedure does, so it holds whatever the print
        // instructions write.
        platform::DebugSinkCapture output;
        EXPECT_TRUE(handle->BeginProcedure(MTBase::CTokenCursorList(), &db, "main", tree, 0));
        EXPECT_EQ(handle->Resume(0), kRunEnded);
        EXPECT_EQ(handle->GetStatus(), 0) << body;
        return output.Text();
    }

    // Runs `program` after BeginTraversal(10) through the context; the
    // values it left, top first.
    std::string Drive(const std::function<void(CRulesContextBase&)>& program) {
        std::string left;
        object.program = [&](CRulesContextBase& c) {
            c.BeginTraversal(10);
            program(c);
            // The stack is read inside the program, because the executor deletes the frame as soon
            // as the rules object's run returns.
            const CRuleFrame& frame = *static_cast<CRulesContext&>(c).GetFrame();
            // Read from the top down, which is the order in which successive print instructions
            // show the values.
            for (uint32_t i = frame.depth; i > 0; --i) {
                left += frame.values[i - 1].ToStrDyn().GetText();
            }
        };
        Create();
        EXPECT_TRUE(handle->RunCompiledRules(MTBase::CTokenCursorList(), &object, tree));
        EXPECT_EQ(handle->GetStatus(), 0);
        return left;
    }

    // The third argument is the reflexive marker that MatchVerb strips from its text; its leading
    // space belongs to it, so "look oneself" becomes "look".
    RecordingLexicon english{1000, 1001, " oneself"};
    RecordingLexicon spanish{1001, 1000};
    CTestRulesObject object;
    CTreeNode verbWord;
    CTreeNode verbBar;
    CTreeNode clause;
};

// Runs every case twice, once as byte code and once as calls on the context, and compares both the
// values left and the shape of the tree. Cases that print nothing are there for the shape alone.
TEST_F(RulesContextVerbsTest, VerbFrameSlotsAsTheirOpcodes) {
    struct Case {
        std::string code;  // prints what the context leaves, top first
        std::function<void(CRulesContextBase&)> call;
    };
    const std::string direct = std::to_string(RV::SX_Direct);
    const std::string indirect = std::to_string(RV::SX_Indirect);
    const std::vector<Case> cases = {
        {"InitFrame\nMatchVerb \"look\"\nprint",
         [](auto& c) {
             c.InitFrame();
             c.MatchVerb("look");
         }},
        {"InitFrame\nMatchVerb \"look oneself\"\nprint",
         [](auto& c) {
             // The marker is stripped, so the result also hangs on the verb's attribute bit 7, not
             // just on the headword.
             c.InitFrame();
             c.MatchVerb("look oneself");
         }},
        {"InitFrame\nObj " + direct + "\nPushSynthAttr . - 0\nprint\nprint",
         [](auto& c) {
             // Two values are left: the truth of the object test and, above it, the attribute read
             // from the node the test moved to. This shows that the walker moved, not only that
             // the object was found.
             c.InitFrame();
             c.ObjNum(RV::SX_Direct);
             c.PushSynthAttr(nullptr, nullptr, 0);
         }},
        {"InitFrame\nObj \"to\"\nprint",
         [](auto& c) {
             // The clause's one object has a role but no preposition, so this is the miss.
             c.InitFrame();
             c.ObjStr("to");
         }},
        {"InitFrame\nMatchParticleObject " + direct + "\nprint",
         [](auto& c) {
             c.InitFrame();
             c.MatchParticleObjectNum(RV::SX_Direct);
         }},
        {"InitFrame\nMatchParticleObject \"up\"\nprint",
         [](auto& c) {
             c.InitFrame();
             c.MatchParticleObjectStr("up");
         }},
        {"InitFrame\nParticle \"up\"\nAdv \"now\"\nprint\nprint",
         [](auto& c) {
             // The clause has neither particle nor adverb. Both tests must still push a value, so
             // that the two prints find two.
             c.InitFrame();
             c.Particle("up");
             c.Adv("now");
         }},
        {"InitFrame\nPushConstant " + direct + "\nMake \"with\"",
         [](auto& c) {
             // The pushed number picks the object by role, and Make then gives it the preposition.
             c.InitFrame();
             c.PushConstantNum(RV::SX_Direct);
             c.MakeStr("with");
         }},
        {"InitFrame\nPushConstant " + direct + "\nMake " + indirect,
         [](auto& c) {
             c.InitFrame();
             c.PushConstantNum(RV::SX_Direct);
             c.MakeNum(RV::SX_Indirect);
         }},
        {"InitFrame\nPushConstant \"the\"\nPushConstant \"house\"\nAddObj " + indirect,
         [](auto& c) {
             // Determiner first, then head: AddObj pops them in the reverse order.
             c.InitFrame();
             c.PushConstantStr("the");
             c.PushConstantStr("house");
             c.AddObjNum(RV::SX_Indirect);
         }},
        {"InitFrame\nPushConstant \"a\"\nPushConstant \"house\"\nAddObj \"to\"",
         [](auto& c) {
             c.InitFrame();
             c.PushConstantStr("a");
             c.PushConstantStr("house");
             c.AddObjStr("to");
         }},
        {"InitFrame\nDeleteObject " + direct,
         [](auto& c) {
             c.InitFrame();
             c.DeleteObjectNum(RV::SX_Direct);
         }},
        {"InitFrame\nDeleteObject \"to\"",
         [](auto& c) {
             // Nothing in the clause answers to "to", so both the object search and the adverb
             // search behind it miss and the tree must stay as it was.
             c.InitFrame();
             c.DeleteObjectStr("to");
         }},
        {"InitFrame\nAddParticle \"up\"",
         [](auto& c) {
             c.InitFrame();
             c.AddParticle("up");
         }},
        {"InitFrame\nAddParticle \"up\"\nDeleteParticle",
         [](auto& c) {
             // Adding and then deleting must leave the same tree in both runs, even if that is not
             // letter for letter the starting one.
             c.InitFrame();
             c.AddParticle("up");
             c.DeleteParticle();
         }},
        {"InitFrame\nPushConstant \"now\"\nMakeAdverb \"then\"",
         [](auto& c) {
             // There is no adverb "now" to change. The case checks that the value is popped all
             // the same: a leftover would show up in the context's result but not in the printed
             // text.
             c.InitFrame();
             c.PushConstantStr("now");
             c.MakeAdverb("then");
         }},
        {"InitFrame\nChangeVerb \"see\"\nGotoVerb\nPushSynthAttr . - 0\nprint",
         [](auto& c) {
             // The attribute read at the end comes from the walker's node, so it shows both the
             // changed word and where GotoVerb went.
             c.InitFrame();
             c.ChangeVerb("see");
             c.GotoVerb();
             c.PushSynthAttr(nullptr, nullptr, 0);
         }},
        {"InitFrame\nFinishFrameRule\nObj " + direct + "\nprint",
         [](auto& c) {
             // The frame is gone after FinishFrameRule, so the object that was there before is no
             // longer found.
             c.InitFrame();
             c.FinishFrameRule();
             c.ObjNum(RV::SX_Direct);
         }},
        // Without a verb frame (the walker is not on a clause).
        {"DescendInto\nInitFrame\nMatchVerb \"look\"\nprint\nPushConstant 1\nMake 2",
         [](auto& c) {
             // MatchVerb pushes 0, and MakeNum still pops the 1, so a single "0" is left.
             c.DescendInto();
             c.InitFrame();
             c.MatchVerb("look");
             c.PushConstantNum(1);
             c.MakeNum(2);
         }},
    };
    for (const Case& c : cases) {
        Reset();
        const std::string printed = Interpret(c.code);
        const std::string shape = TestTreeShape(tree);
        // The second run needs the untouched tree; otherwise it would start from the first run's
        // edits.
        Reset();
        EXPECT_EQ(Drive(c.call), printed) << c.code;
        // Compared with the shape noted before the reset, since the tree member now holds the
        // second run's result.
        EXPECT_EQ(TestTreeShape(tree), shape) << c.code;
    }
}

TEST_F(RulesContextVerbsTest, TheVerbFrameEndsWithTheTraversalStep) {
    Drive([](CRulesContextBase& c) {
        CRuleFrame& frame = *static_cast<CRulesContext&>(c).GetFrame();
        c.InitFrame();
        EXPECT_NE(frame.verbFrame, nullptr);
        c.NextTraversalNode(10);
        EXPECT_EQ(frame.verbFrame, nullptr);
        c.InitFrame();
        c.BeginTraversal(10);
        EXPECT_EQ(frame.verbFrame, nullptr);
        // AddObj pops nothing without a verb frame.
        c.PushConstantStr("a");
        c.PushConstantStr("b");
        c.AddObjNum(RV::SX_Direct);
        EXPECT_EQ(frame.depth, 2u);
    });
}

// Where the context and the interpreter differ on purpose: the output of
// the byte code, then the context's stack.
TEST_F(RulesContextVerbsTest, DeliberateDifferencesFromTheInterpreter) {
    // The context keeps no finished-verb list: a finished clause matches
    // again.
    EXPECT_EQ(Interpret("InitFrame\nFinishFrameRule\nInitFrame\nMatchVerb \"look\"\nprint"), "0");
    Reset();
    // InitFrame builds a new verb frame on the same clause, and nothing in the context remembers
    // that it was finished.
    EXPECT_EQ(Drive([](CRulesContextBase& c) {
                  c.InitFrame();
                  c.FinishFrameRule();
                  c.InitFrame();
                  c.MatchVerb("look");
              }),
              "1");

    // PreventLexical on the VerbBar itself: the interpreter reads it there,
    // the context through the primary reference (the verb word).
    Reset();
    // The empty address means the bar itself, not its primary reference, so MatchVerb in the
    // context does not see the mark. The match edits nothing, so the same tree serves both runs.
    verbBar.SetAttrValue(CNodeAddress(), MTBase::RuleAttr::PreventLexical,
                         CVarDyn::ConstructInt(RV::True));
    EXPECT_EQ(Interpret("InitFrame\nMatchVerb \"look\"\nprint"), "0");
    EXPECT_EQ(Drive([](CRulesContextBase& c) {
                  c.InitFrame();
                  c.MatchVerb("look");
              }),
              "1");
    // On the primary reference both refuse the verb.
    TestRep(verbWord).attrs[MTBase::RuleAttr::PreventLexical] = CVarDyn::ConstructInt(RV::True);
    // The headword still matches, but PreventLexical is now non-zero on the node the primary
    // reference leads to, and that alone makes the result 0.
    EXPECT_EQ(Drive([](CRulesContextBase& c) {
                  c.InitFrame();
                  c.MatchVerb("look");
              }),
              "0");

    // GroupNode and PunctNode on no node: false in byte code, true for
    // code 0 in the context.
    Reset();
    // No group in this small tree has nine children, so position 1.9 names no node.
    EXPECT_EQ(Interpret("GroupNode 1.9 - 0\nprint\nPunctNode 1.9 - 0\nprint"), "00");
    EXPECT_EQ(Drive([](CRulesContextBase& c) {
                  MTBase::CTreePos ninth;  // 1.9
                  ninth.PushLevel(9);
                  // The context's GroupNode and PunctNode return their answer instead of pushing
                  // it, so it is pushed by hand to appear in what Drive collects.
                  c.PushConstantNum(c.GroupNode(&ninth, nullptr, 0, 0));
                  c.PushConstantNum(c.PunctNode(&ninth, nullptr, 0, 0));
              }),
              "11");
}

// A word node that notes the flag of every Disambiguate.
class CDisambiguatedRep : public CTestNodeRep {
  public:
    CDisambiguatedRep() : CTestNodeRep(NT::WordNode, "w") {}
    // Appends each flag, so the string shows both how many calls came and in which order.
    void Disambiguate(const CNodeAddress&, MTBase::CLexicon*, int32_t flag) override {
        flags += std::to_string(flag);
    }
    std::string flags;
};

TEST_F(RulesContextVerbsTest, LoopingPrimaryReferencesStopTheRunAsDamagedCode) {
    // The bar's primary is the bar, and so is the primary of the adverb
    // after it: references no rule can make.
    CTreeNode adverb = MakeTestGroup(NT::AdverbPhrase, {MakeTestNode(NT::WordNode, "x")});
    // FindAdverb must succeed on "now"; otherwise MakeAdverb would quietly do nothing and never
    // reach the looping reference.
    adverb.SetAttrValue(CNodeAddress(), MTBase::RuleAttr::Word, CVarDyn::ConstructStr("now"));
    verbBar.InsertAfter(MakeTestGroup(NT::AdverbGroup, {adverb}));
    for (const CTreeNode& looping : {verbBar, adverb}) {
        // Set directly in the node, since this state cannot be produced through rules.
        static_cast<CGroupNode*>(looping.GetRep())->refs[0] = looping;
    }
    const std::vector<std::function<void(CRulesContextBase&)>> programs = {
        [](CRulesContextBase& c) { c.GotoVerb(); },
        [](CRulesContextBase& c) {
            // The popped "now" finds the adverb, and the change to "soon" then has to go through
            // its primary reference, which leads back to itself.
            c.PushConstantStr("now");
            c.MakeAdverb("soon");
        },
    };
    for (size_t i = 0; i < programs.size(); ++i) {
        object.program = [&](CRulesContextBase& c) {
            c.BeginTraversal(10);
            c.InitFrame();
            programs[i](c);
        };
        // Runs in a child with a limit, so that a reference chain followed without end fails the
        // test instead of hanging the whole program.
        EXPECT_TRUE(platform::testing::FinishesInChild(60, [&] {
            Create();
            // RunCompiledRules answers true even when the rules were stopped by an exception; only
            // the status tells how the run ended.
            return handle->RunCompiledRules(MTBase::CTokenCursorList(), &object, tree) &&
                   handle->GetStatus() == kRuleExecBadCode;
        })) << i;
    }
    // Take the self references out again, so that no node still holds a handle to itself when the
    // test ends.
    for (const CTreeNode& looping : {verbBar, adverb}) {
        static_cast<CGroupNode*>(looping.GetRep())->refs[0].Release();
    }
}

TEST_F(RulesContextVerbsTest, DisambiguatePassesZero) {
    // The tree owns the node through the handle appended below. The raw pointer is good only while
    // that tree stands, so there is no Reset before the flags are read.
    auto* rep = new CDisambiguatedRep;
    tree = MakeTestTree("A");
    tree.AppendChild(CTreeNode(rep));
    Interpret("Disambiguate -");
    Drive([](CRulesContextBase& c) { c.Disambiguate(nullptr); });
    // One node sees both runs, so the digits come in run order: 1 from the interpreter, then 0
    // from the context.
    EXPECT_EQ(rep->flags, "10");
}

}  // namespace
