/*
 * Checks that the test assembler turns rule text into the byte layout the engine's decoder reads.
 * Each test assembles a short procedure and compares the error text, the listing or single code
 * bytes. The listing helper walks the image with the real decoder, so a wrong instruction length
 * shows up as shifted positions in the lines that follow. The byte checks cover what the listing
 * leaves out, such as jump targets and pool indexes, and therefore depend on the exact size of
 * each instruction before them.
 */
#include "mt/engine/rules/testing/rule_assembler.h"

#include "mt/engine/rules/image/rule_opcodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MTBase::AssembledProcedure;
using MTBase::AssembleRuleProcedure;

// The listing of an image, one instruction a line with its position.
std::string Listing(const AssembledProcedure& assembled) {
    std::string text;
    const MTBase::CProcedureImage& image = *assembled.image.Get();
    for (uint32_t at = 0; at < image.GetCodeLength();) {
        MTBase::RuleInstruction ins;
        // Bytes that do not decode end the listing early, and the comparison with the full
        // expected text then fails.
        if (!MTBase::DecodeRuleInstruction(image.GetCode(), image.GetCodeLength(), at, ins)) break;
        text += std::to_string(at) + " " + image.DisassembleAt(at).GetText() + "\n";
        // The loop has no step of its own; the decoder's next position carries it over
        // instructions of different length.
        at = static_cast<uint32_t>(ins.next);
    }
    return text;
}

TEST(RuleAssemblerTest, RuleLayoutAsTheCompilerWritesIt) {
    const AssembledProcedure assembled = AssembleRuleProcedure(R"(
procedure 12 main   # a comment
rule 3
  ChildCount . 2
or
  ChildCount 1.2 0
produce
  PushConstant "x"
  print
end
  Return
)");
    // Must hold before going on, because the image is used from the next line.
    ASSERT_EQ(assembled.error, "");
    EXPECT_EQ(assembled.image->GetTraversalKind(), 12);
    EXPECT_TRUE(assembled.image->GetName().Equals("main"));
    EXPECT_GT(assembled.record.GetLength(), 0u);
    // Jump targets: the second alternative at 19, the rule's end at 44,
    // its productions at 41.
    EXPECT_EQ(Listing(assembled),
              "0 BeginRule()\n"
              "3 1.ChildCount(2)\n"
              "7 JumpIfFalse\n"
              "10 PushRuleAllowed(3)\n"
              "13 JumpIfFalse\n"
              "16 Jump\n"
              "19 1.2.ChildCount(0)\n"
              "25 JumpIfFalse\n"
              "28 PushRuleAllowed(3)\n"
              "31 JumpIfFalse\n"
              "34 Jump\n"
              "37 Jump\n"
              "40 PushConstant(x)\n"
              "43 Unknown\n"
              "44 RuleSucceed\n"
              "45 Return\n");
    // A jump's target starts in the byte after its opcode. The JumpIfFalse at 7 thus has its
    // target in byte 8, and 19 is where the second ChildCount stands in the listing.
    const uint8_t* code = assembled.image->GetCode();
    EXPECT_EQ(code[8], 19);   // first alternative fails to the second
    // Position 45 lies behind the RuleSucceed at 44, so a rule that is not allowed does not count
    // as a success.
    EXPECT_EQ(code[14], 45);  // not allowed: to the rule's end
    EXPECT_EQ(code[17], 40);  // to the productions
    EXPECT_EQ(code[26], 37);  // second alternative fails past it
}

TEST(RuleAssemblerTest, OperandsArePooledAndEntryIsALabel) {
    const AssembledProcedure assembled = AssembleRuleProcedure(R"(
procedure 10 p
entry start
  Return
start:
  HasAttr . child(100).primary 7 "a" 0
  HasAttr . child(100).primary 7 "a" 0
  PushConstant 12
  PushConstant #40
)");
    ASSERT_EQ(assembled.error, "");
    // The Return before the label takes one byte, so start is at 1.
    EXPECT_EQ(assembled.image->GetEntryOffset(), 1);
    // Both HasAttr lines name the same address, so they share one entry; slot 0 is there without
    // being asked for.
    EXPECT_EQ(assembled.image->GetOperands().GetNodeAddressCount(), 2u);  // with slot 0
    const uint8_t* code = assembled.image->GetCode();
    EXPECT_EQ(code[3], 1);   // address index 1
    EXPECT_EQ(code[7], 1);   // constant "a" at 1
    // HasAttr is ten bytes long, which puts the second one at 11 and its address index at 13.
    EXPECT_EQ(code[13], 1);  // the same address again
    EXPECT_EQ(code[22], 2);  // constant 12 at 2
    // An operand written with # goes into the code as it stands: 40 is the index itself, not a
    // constant added to the pool.
    EXPECT_EQ(code[25], 40);
}

TEST(RuleAssemblerTest, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"Return", "line 1: expected the procedure header first"},
             Case{"procedure 10 p\n  Frobnicate", "line 2: unknown opcode Frobnicate"},
             Case{"procedure 10 p\n\n  ChildCount .", "line 3: ChildCount takes 2 operands"},
             Case{"procedure 10 p\n  Jump nowhere", "unknown label nowhere"},
             Case{"procedure 10 p\n  PushConstant \"open", "line 2: unclosed text \"open"},
             Case{"procedure 10 p\n  HasAttr . sideways 1 1 0",
                  "line 2: bad address step sideways"},
             Case{"procedure 10 p\nrule 1\n  ChildCount . 1\nend", "line 4: rule without produce"},
             Case{"procedure 10 p\nrule 1\nproduce", "line 3: rule without end"},
         }) {
        EXPECT_EQ(AssembleRuleProcedure(c.text).error, c.error) << c.text;
    }
}

}  // namespace
