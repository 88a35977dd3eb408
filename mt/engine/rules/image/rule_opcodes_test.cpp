/*
 * Checks the opcode table against an independent text copy of its rows, and the decoder against
 * instructions assembled from the layouts. The table tests compare every descriptor field, the
 * defaults of opcodes absent from the text, the pairing of complements, and the agreement between
 * descriptor flags and layout letters. The decoder tests run over all 256 opcode bytes, then cover
 * the node-reference limit, signed numbers and stepping from one instruction to the next. A change
 * to a row therefore has to be made in both the table and the text here.
 */
#include "mt/engine/rules/image/rule_opcodes.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace MTBase {
namespace {

// The defined opcodes: number, name, kind, negated, complement, node
// reference, node address, first typed operand, constant, second typed
// operand, extra operand.
constexpr const char* kDefinedRows = R"(
17 HasAttr 1 0 49 1 1 5 1 2 0
18 IsAttr 1 0 50 1 1 5 1 2 0
19 SetAttr 3 0 0 0 1 5 1 2 0
20 ExcludeAttr 3 0 0 0 1 5 1 2 0
21 SubtractAttr 3 0 0 0 1 5 1 2 0
22 GroupNode 1 0 54 1 1 3 0 0 0
23 PunctNode 1 0 55 1 1 8 0 0 0
24 GlobalEqual 1 0 56 0 0 9 1 0 0
25 ChildCount 1 0 57 1 0 4 0 0 0
26 SynthEquals 1 0 58 1 1 6 0 0 0
27 AgreesWith 1 0 59 0 0 0 0 0 0
28 IsParticleOf 1 0 60 0 0 0 0 0 0
29 StringAttrEqual 1 0 61 1 1 1 1 1 0
30 HasAttr 1 0 0 0 0 0 0 0 0
31 HasAttr 1 0 0 0 0 0 0 0 0
49 NotHasAttr 1 1 17 1 1 5 1 2 0
50 NotIsAttr 1 1 18 1 1 5 1 2 0
54 NotGroupNode 1 1 22 1 1 3 0 0 0
55 NotPunctNode 1 1 23 1 1 8 0 0 0
56 NotGlobalEqual 1 1 24 0 0 9 1 0 0
57 NotChildCount 1 1 25 1 0 4 0 0 0
58 NotSynthEquals 1 1 26 1 1 6 0 0 0
59 NotAgreesWith 1 1 27 0 0 0 0 0 0
60 NotIsParticleOf 1 1 28 0 0 0 0 0 0
61 NotStringAttrEqual 1 1 29 1 1 1 1 1 0
96 Make 3 0 0 0 0 0 1 0 0
97 AddObj 3 0 0 0 0 0 1 0 0
98 PushCValue 3 0 0 0 0 0 1 0 0
99 MatchVerb 3 0 0 0 0 0 1 0 0
100 ChangeVerb 3 0 0 0 0 0 1 0 0
101 Particle 3 0 0 0 0 0 1 0 0
102 Obj 3 0 0 0 0 0 1 0 0
103 RemoveReferenced 3 0 0 0 0 0 0 0 0
104 FinishFrameRule 3 0 0 0 0 0 0 0 0
105 DeleteObject 3 0 0 0 0 0 1 0 0
106 InitFrame 3 0 0 0 0 0 0 0 0
107 DeleteParticle 3 0 0 0 0 0 0 0 0
108 MatchParticleObject 3 0 0 0 0 0 1 0 0
109 AddParticle 3 0 0 0 0 0 1 0 0
110 Adv 3 0 0 0 0 0 1 0 0
111 MakeAdverb 3 0 0 0 0 0 1 0 0
112 GotoVerb 3 0 0 0 0 0 0 0 0
176 PushSynthAttr 3 0 0 1 1 6 0 0 0
177 PushStringAttr 3 0 0 0 0 0 0 0 0
178 AddGroup 3 0 0 0 0 3 0 0 0
179 AddTargetWord 3 0 0 0 0 2 0 0 0
180 AddSourceWord 3 0 0 0 0 2 0 0 0
181 AddPunctuation 3 0 0 0 0 8 0 0 0
182 MoveNode 3 0 0 0 0 0 0 0 0
183 SetGlobal 3 0 0 0 0 9 0 0 0
184 SetSynthAttr 3 0 0 0 1 6 0 0 0
185 PushConstant 3 0 0 0 0 0 1 0 0
186 PushGlobal 3 0 0 0 0 9 0 0 0
187 DescendInto 3 0 0 0 0 0 0 0 0
188 AscendToParent 3 0 0 0 0 0 0 0 0
189 Jump 2 0 0 0 0 0 0 0 0
190 JumpIfTrue 2 0 0 0 0 0 0 0 0
191 JumpIfFalse 2 0 0 0 0 0 0 0 0
192 SetNodeRack 3 0 0 0 0 0 0 0 0
193 Return 3 0 0 0 0 0 0 0 0
194 Call 3 0 0 0 0 0 1 0 0
195 RuleSucceed 3 0 0 0 0 0 0 0 0
196 AddReference 3 0 0 0 0 0 0 0 0
197 SetPrimaryRef 3 0 0 0 0 0 0 0 0
198 RemoveParentRef 3 0 0 0 0 0 0 0 0
199 RemoveRef 3 0 0 0 0 0 0 0 0
200 MoveAllGroup 3 0 0 0 0 0 0 0 0
201 RemoveAllRef 3 0 0 0 0 0 0 0 0
202 DefAllGroup 3 0 0 0 0 0 0 0 0
203 CompareEqual 3 0 0 0 0 0 0 0 0
204 GuessAttr 3 0 0 0 1 5 1 2 1
205 Disambiguate 3 0 0 0 0 0 0 0 0
206 Delete 3 0 0 0 0 0 0 0 0
207 EndOfOptional 3 0 0 0 0 0 0 0 0
208 PushProdSynth 3 0 0 0 1 6 0 0 0
209 SetNodeRefAttr 3 0 0 0 0 0 0 0 0
210 CallIntrinsic 3 0 0 0 0 11 0 0 0
211 PushRuleAllowed 3 0 0 0 0 4 0 0 0
212 AddStringNode 3 0 0 0 0 0 0 0 0
213 AddAuxNode 3 0 0 0 0 10 0 0 0
214 CallKeyedRules 3 0 0 0 0 0 0 0 0
215 CD_ChangeWord 3 0 0 0 1 0 0 0 0
216 CD_CombineParticle 3 0 0 0 1 0 0 0 0
217 BeginRule 3 0 0 0 0 1 0 0 0
218 CompareNotEqual 3 0 0 0 0 0 0 0 0
219 CD_CombineParticleAs 3 0 0 0 1 2 0 0 0
220 IsParticleOfAs 1 0 221 0 0 0 0 0 0
221 NotIsParticleOfAs 1 1 220 0 0 0 0 0 0
)";

// Collects the first number of each line. Opcode 223 is left out of the text on purpose of the
// checks below: its descriptor has to look like that of an undefined opcode, although it has a
// layout.
std::set<int> DefinedOpcodes() {
    std::set<int> ops;
    std::istringstream lines(kDefinedRows);
    std::string line;
    while (std::getline(lines, line)) {
        int op = 0;
        // The raw string starts with a line break, so its first line is empty; no number can be
        // read from it and it is passed over.
        if (std::istringstream(line) >> op) ops.insert(op);
    }
    return ops;
}

TEST(RuleOpcodeTable, RowsAsDefined) {
    std::istringstream lines(kDefinedRows);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        int op, kind, negated, complement, ref, address, first, constant, second, extra;
        std::string name;
        // A row is compared only when all eleven fields can be read, so a new row needs every one
        // of them. The empty first line ends up in the `continue`.
        if (!(f >> op >> name >> kind >> negated >> complement >> ref >> address >> first >>
              constant >> second >> extra)) {
            continue;
        }
        SCOPED_TRACE(op);
        const RuleOpcodeInfo& info = RuleOpcodeTable[op];
        // `name` is a std::string, so this compares the characters, not the pointers.
        EXPECT_EQ(info.name, name);
        EXPECT_EQ(static_cast<int>(info.kind), kind);
        EXPECT_EQ(info.negated, negated);
        EXPECT_EQ(info.complement, complement);
        EXPECT_EQ(info.nodeReference, ref);
        EXPECT_EQ(info.nodeAddress, address);
        EXPECT_EQ(static_cast<int>(info.first), first);
        EXPECT_EQ(info.constant, constant);
        EXPECT_EQ(static_cast<int>(info.second), second);
        EXPECT_EQ(info.extra, extra);
    }
}

// Covers what the row comparison cannot: the opcodes that have no line in the text, and the
// relation between two rows that name each other as complement.
TEST(RuleOpcodeTable, UnknownRowsAndComplements) {
    const std::set<int> defined = DefinedOpcodes();
    // Pins the number of distinct opcodes in the text, so a lost or doubled line shows up here. It
    // changes whenever an opcode is added.
    ASSERT_EQ(defined.size(), 88u);
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        const RuleOpcodeInfo& info = RuleOpcodeTable[op];
        if (defined.count(op) == 0) {
            EXPECT_STREQ(info.name, "Unknown");
            EXPECT_EQ(info.kind, RuleOpcodeKind::kTest);
            // All terms are unsigned or enum values from 0 up, so the sum is 0 exactly when each
            // of them is 0.
            EXPECT_EQ(info.negated + info.complement + info.nodeReference + info.nodeAddress +
                          static_cast<int>(info.first) + info.constant +
                          static_cast<int>(info.second) + info.extra,
                      0);
            continue;
        }
        // 0 means no opposite test. That holds for the actions and jumps, and also for the tests
        // 30 and 31.
        if (info.complement == 0) continue;
        const RuleOpcodeInfo& other = RuleOpcodeTable[info.complement];
        // Following the complement twice must lead back: 17 names 49, and 49 names 17.
        EXPECT_EQ(other.complement, op);
        EXPECT_EQ(info.kind, RuleOpcodeKind::kTest);
        // In each pair the negated form has the higher number: 49 against 17, 221 against 220.
        EXPECT_EQ(info.negated, op > info.complement ? 1 : 0);
    }
    // This pair is adjacent, while the other pairs lie 32 apart, so it is stated separately.
    EXPECT_EQ(RuleOpcodeTable[220].complement, 221);
    EXPECT_EQ(RuleOpcodeTable[221].complement, 220);
}

// The listing shows what the layout holds, except for the instructions
// whose hidden operands the header names.
TEST(RuleOpcodeTable, FlagsFollowTheLayout) {
    // These opcodes are exempt because their descriptors deliberately show less than, or something
    // other than, their layout. An opcode added to the header's list of such cases belongs here
    // too.
    const std::set<int> differing = {27,  28,  30,  59,  60,  177, 192,
                                     202, 205, 209, 213, 214, 220, 221};
    for (int op = 0; op < 256; ++op) {
        const char* layout = RuleOpcodeLayout(static_cast<uint8_t>(op));
        if (layout == nullptr || differing.count(op) != 0) continue;
        SCOPED_TRACE(op);
        const std::string letters = layout;
        const RuleOpcodeInfo& info = RuleOpcodeTable[op];
        // Gives 1 or 0 so that the result compares directly with the descriptor's flag fields.
        const auto has = [&](char c) { return letters.find(c) != std::string::npos ? 1 : 0; };
        int shownNumbers = 0;
        // Counts the letters that a typed operand field can stand for. B and J are left out
        // because the listing does not show them.
        for (char c : letters) shownNumbers += c == 'W' || c == 'R' ? 1 : 0;
        EXPECT_EQ(info.nodeReference, has('N'));
        EXPECT_EQ(info.nodeAddress, has('A'));
        EXPECT_EQ(info.constant, has('C'));
        // Each typed operand counts 1 and `extra` adds its own: NAWCW of opcode 17 gives 1 + 1 + 0
        // = 2, AWCWW of opcode 204 gives 1 + 1 + 1 = 3.
        EXPECT_EQ((info.first != RuleOperandKind::kNone) + (info.second != RuleOperandKind::kNone) +
                      info.extra,
                  shownNumbers);
    }
    // The first seven have a row with a null layout; 0 and 255 have no row at all. Both cases must
    // give null.
    for (int op : {26, 29, 31, 58, 61, 198, 207, 0, 255}) {
        EXPECT_EQ(RuleOpcodeLayout(static_cast<uint8_t>(op)), nullptr) << op;
    }
    // An empty layout is not a missing one: 223 is decoded as a single byte.
    EXPECT_STREQ(RuleOpcodeLayout(223), "");
}

// Writes one instruction of `op` with distinct operand values: node
// references of two steps, numbers counting up from 0x8001.
std::vector<uint8_t> Assemble(uint8_t op, const char* layout) {
    std::vector<uint8_t> code = {op};
    // The high byte is 0x80 and the low byte counts up from 1, so swapped bytes or operands taken
    // in the wrong order change the values. The test recomputes the same sequence.
    uint16_t next = 0x8001;
    // `next` moves by one per letter, not per byte, so operand i carries 0x8001 + i.
    for (const char* c = layout; *c != 0; ++c, ++next) {
        if (*c == 'N') {
            // The count 2, then two steps. The 255 would come out as -1 if steps were read as
            // signed.
            code.insert(code.end(), {2, static_cast<uint8_t>(next), 255});
        } else if (*c == 'B') {
            code.push_back(static_cast<uint8_t>(next));
        } else {
            // Low byte first, as stored: 0x8001 becomes 0x01, 0x80.
            code.push_back(static_cast<uint8_t>(next));
            code.push_back(static_cast<uint8_t>(next >> 8));
        }
    }
    return code;
}

// Decodes an assembled instruction for every opcode with a layout, then repeats it with every
// shorter buffer. An opcode without a layout must be refused.
TEST(DecodeRuleInstruction, EveryOpcodeWholeAndCut) {
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        const char* layout = RuleOpcodeLayout(static_cast<uint8_t>(op));
        RuleInstruction ins;
        if (layout == nullptr) {
            // Seven zero bytes follow the opcode, so the refusal comes from the missing layout and
            // not from a short buffer.
            const uint8_t code[8] = {static_cast<uint8_t>(op)};
            EXPECT_FALSE(DecodeRuleInstruction(code, sizeof code, 0, ins));
            continue;
        }
        // The leading byte has no layout itself, so a decoder that ignored `position` would fail
        // here.
        std::vector<uint8_t> code = {0xEE};  // the instruction starts at 1
        const std::vector<uint8_t> bytes = Assemble(static_cast<uint8_t>(op), layout);
        code.insert(code.end(), bytes.begin(), bytes.end());
        ASSERT_TRUE(DecodeRuleInstruction(code.data(), code.size(), 1, ins));
        EXPECT_EQ(ins.opcode, op);
        // `next` is a position in the whole buffer, not the length of the instruction, so the
        // leading byte counts.
        EXPECT_EQ(ins.next, code.size());
        // Stops the test on a mismatch, because the loop below indexes `layout` by the decoded
        // count.
        ASSERT_EQ(ins.count, std::string(layout).size());
        uint16_t next = 0x8001;
        for (size_t i = 0; i < ins.count; ++i, ++next) {
            const RuleOperand& operand = ins.operands[i];
            EXPECT_EQ(operand.type, layout[i]);
            if (operand.type == 'N') {
                // Has to stop on failure, since the next lines read two steps through `path`.
                ASSERT_EQ(operand.steps, 2);
                EXPECT_EQ(operand.path[0], static_cast<uint8_t>(next));
                EXPECT_EQ(operand.path[1], 255);
            } else if (operand.type == 'B') {
                EXPECT_EQ(operand.value, static_cast<uint8_t>(next));
            } else {
                EXPECT_EQ(operand.value, next);
            }
        }
        // Starts at 1, where the position equals the size and not even the opcode is left. An
        // instruction without operands has just this one cut.
        for (size_t cut = 1; cut < code.size(); ++cut) {
            EXPECT_FALSE(DecodeRuleInstruction(code.data(), cut, 1, ins)) << "cut " << cut;
        }
    }
}

TEST(DecodeRuleInstruction, NodeReferenceLimitsAndSignedNumbers) {
    RuleInstruction ins;
    std::vector<uint8_t> code = {25, 48};  // ChildCount: N, W
    code.insert(code.end(), 48, 1);
    // The little-endian bytes of 0xFFFE, which is -2 as a signed 16-bit number.
    code.insert(code.end(), {0xFE, 0xFF});
    ASSERT_TRUE(DecodeRuleInstruction(code.data(), code.size(), 0, ins));
    EXPECT_EQ(ins.operands[0].steps, 48);
    EXPECT_EQ(ins.operands[1].Signed(), -2);
    // The extra byte keeps the data long enough for 49 steps and the number (1 + 1 + 49 + 2 = 53
    // bytes), so only the step limit can cause the refusal.
    code[1] = 49;
    code.push_back(0);
    EXPECT_FALSE(DecodeRuleInstruction(code.data(), code.size(), 0, ins));

    // Two instructions in a row: 193 takes one byte, 30 takes its opcode and a step count of 0.
    // The positions passed below, 0, 1 and 3, are the start and the two `next` values.
    const uint8_t returnAndEmptyRef[] = {193, 30, 0};
    ASSERT_TRUE(DecodeRuleInstruction(returnAndEmptyRef, 3, 0, ins));
    EXPECT_EQ(ins.next, 1u);
    ASSERT_TRUE(DecodeRuleInstruction(returnAndEmptyRef, 3, 1, ins));
    EXPECT_EQ(ins.operands[0].steps, 0);
    EXPECT_EQ(ins.next, 3u);
    // The position after the last instruction equals the size and must be refused, since that is
    // how a walk over the code ends.
    EXPECT_FALSE(DecodeRuleInstruction(returnAndEmptyRef, 3, 3, ins));
}

}  // namespace
}  // namespace MTBase
