/*
 * Checks RuleCodeName at the edges and gaps of its tables, then checks the one-line texts that
 * CIrNodeRef::Describe builds, several of which contain those names. Both tests run a list of
 * cases through one comparison, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <string>

#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/rules/compiler/ir_node.h"
#include "mt/engine/rules/compiler/rule_code_name.h"

namespace MTBase {
namespace {

// Copies by length instead of stopping at a zero byte, and gives the test macros a type they can
// compare and print.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(RuleCodeNameTest, Sections) {
    struct Case {
        int32_t code, kind;
        const char* name;
    };
    // Pairs the last code of each table with the first one past it (78 and 79, 1101 and 1102, 71
    // and 72), takes both sides of the 1000 border, and includes the gaps 25 and 1005.
    const Case cases[] = {
        {2, 1, "Tense"},
        {2, 3, "Singular"},
        {1090, 1, "No"},
        {25, 1, ""},
        {72, 3, ""},
        {0, 1, "Word"},
        {78, 1, "PreventNewSp"},
        {79, 1, ""},
        {999, 1, ""},
        {1000, 1, "TNS_Present"},
        {1005, 1, ""},
        {1057, 1, "case SX_Instument"},
        {1101, 1, "TNS_AdjFromPastPart"},
        {1102, 1, ""},
        {71, 3, "Diminutive"},
        {-1, 1, ""},
        {-1, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(RuleCodeName(c.code, c.kind)), c.name) << c.code << "/" << c.kind;
    // These codes all have names under kind 1, so the empty result must come from the kind.
    for (int32_t code : {0, 2, 1000, 1090}) EXPECT_EQ(Text(RuleCodeName(code, 2)), "");
}

TEST(RuleCodeNameTest, DescribeTuples) {
    CProcedureOperands operands;
    CNodePath path;
    path.AppendStep(kNodeStepChild, 2);
    const CNodeAddress address(0, path, kNodeAddressOwn, 0, 0, 0);
    // The expected texts take the address from its own formatter, so this test does not pin that
    // format.
    const std::string a = Text(address.Format());
    const auto tuple = [&](uint8_t opcode, int16_t attrClass) {
        CIrNodeRef t;
        t.SetOpcode(opcode);
        t.SetClass(attrClass);
        t.SetAddress(operands, address);
        return t;
    };
    CTreePos pos12;
    pos12.PushLevel(2);

    // Class 61 is printed through the attribute table as "LiteralWord".
    CIrNodeRef synth = tuple(26, 61);
    synth.SetConstant(operands, CVarDyn::ConstructStr("x"));
    CIrNodeRef aux1 = tuple(213, 1);
    aux1.SetPrimaryPosition(pos12);
    CIrNodeRef aux3 = tuple(213, 3);
    aux3.SetPrimaryPosition(pos12);
    // The constant 2 must print as the form "Singular"; looked up as an attribute it would read
    // "Tense".
    CIrNodeRef morph = tuple(17, 148);
    morph.SetPartOfSpeech(1);
    morph.SetConstant(operands, CVarDyn::ConstructInt(2));
    CIrNodeRef particle = tuple(221, 0);
    particle.SetSecondPosition(pos12);
    CIrNodeRef guess = tuple(204, 149);
    guess.SetExtra(-3);

    struct Case {
        CIrNodeRef tuple;
        std::string text;
    };
    const Case cases[] = {
        {synth, a + ".SynthEquals(LiteralWord) : x"},
        {aux1, "AddAuxNode(1.2)"},
        {aux3, "AddAuxNode3(1.2)"},
        {tuple(17, 149), a + ".HasAttr category test"},
        {tuple(193, 0), "Return"},
        {morph, a + ".HasAttr Nominal:GenMorph(Singular)"},
        {particle, "NotIsParticleOfAs 1.2(" + Text(GetPartOfSpeechName(0)) + ")"},
        {guess, a + ".GuessAttr category test -3"},
        {tuple(214, 12), "CallKeyedRules(12)"},
        {tuple(215, 0), a + ".CD_ChangeWord"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.tuple.Describe(operands)), c.text);
    EXPECT_EQ(Text(CIrNodeRef().Describe(operands)), "");
}

}  // namespace
}  // namespace MTBase
