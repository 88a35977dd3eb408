/*
 * Turns one list of opcode rows into three 256-entry lookup tables at compile time and decodes
 * rule instructions with their help. The rows feed a descriptor table for the listing, a table of
 * layout strings, and a table of precomputed shapes for the decoder. Decoding takes the opcode
 * byte, looks up its shape and reads the operands in layout order, each starting where the one
 * before ended. A caller walks a procedure by passing the returned `next` as the following
 * position. The tables are read-only, so decoding keeps no state outside the caller's record.
 */
#include "mt/engine/rules/image/rule_opcodes.h"

#include <array>

namespace MTBase {
namespace {

using enum RuleOpcodeKind;
using enum RuleOperandKind;

// Source data of one opcode. The rows fill `info` by position, so they depend on the field order
// of RuleOpcodeInfo: swapping two of its uint8_t fields would still compile and silently exchange
// their values.
struct Row {
    uint8_t opcode;
    RuleOpcodeInfo info;
    // Null keeps the descriptor but makes the decoder refuse the opcode, while "" is a valid
    // instruction of one byte: 193 decodes, 198 does not.
    const char* layout;
};

// Opcode 30 tests whether the node a reference names exists; 223 is the
// print statement, which the listing does not know.
constexpr Row kRows[] = {
    {17, {"HasAttr", kTest, 0, 49, 1, 1, kQueryAttribute, 1, kPartOfSpeech, 0}, "NAWCW"},
    {18, {"IsAttr", kTest, 0, 50, 1, 1, kQueryAttribute, 1, kPartOfSpeech, 0}, "NAWCW"},
    {19, {"SetAttr", kAction, 0, 0, 0, 1, kQueryAttribute, 1, kPartOfSpeech, 0}, "AWCW"},
    {20, {"ExcludeAttr", kAction, 0, 0, 0, 1, kQueryAttribute, 1, kPartOfSpeech, 0}, "AWCW"},
    {21, {"SubtractAttr", kAction, 0, 0, 0, 1, kQueryAttribute, 1, kPartOfSpeech, 0}, "AWCW"},
    {22, {"GroupNode", kTest, 0, 54, 1, 1, kNodeType, 0, kNone, 0}, "NAW"},
    {23, {"PunctNode", kTest, 0, 55, 1, 1, kPunctuation, 0, kNone, 0}, "NAW"},
    {24, {"GlobalEqual", kTest, 0, 56, 0, 0, kGlobal, 1, kNone, 0}, "WC"},
    {25, {"ChildCount", kTest, 0, 57, 1, 0, kNumber, 0, kNone, 0}, "NW"},
    {26, {"SynthEquals", kTest, 0, 58, 1, 1, kAttribute, 0, kNone, 0}, nullptr},
    {27, {"AgreesWith", kTest, 0, 59, 0, 0, kNone, 0, kNone, 0}, "NNWW"},
    {28, {"IsParticleOf", kTest, 0, 60, 0, 0, kNone, 0, kNone, 0}, "NN"},
    {29, {"StringAttrEqual", kTest, 0, 61, 1, 1, kPlainNumber, 1, kPlainNumber, 0}, nullptr},
    {30, {"HasAttr", kTest, 0, 0, 0, 0, kNone, 0, kNone, 0}, "N"},
    {31, {"HasAttr", kTest, 0, 0, 0, 0, kNone, 0, kNone, 0}, nullptr},
    {49, {"NotHasAttr", kTest, 1, 17, 1, 1, kQueryAttribute, 1, kPartOfSpeech, 0}, "NAWCW"},
    {50, {"NotIsAttr", kTest, 1, 18, 1, 1, kQueryAttribute, 1, kPartOfSpeech, 0}, "NAWCW"},
    {54, {"NotGroupNode", kTest, 1, 22, 1, 1, kNodeType, 0, kNone, 0}, "NAW"},
    {55, {"NotPunctNode", kTest, 1, 23, 1, 1, kPunctuation, 0, kNone, 0}, "NAW"},
    {56, {"NotGlobalEqual", kTest, 1, 24, 0, 0, kGlobal, 1, kNone, 0}, "WC"},
    {57, {"NotChildCount", kTest, 1, 25, 1, 0, kNumber, 0, kNone, 0}, "NW"},
    {58, {"NotSynthEquals", kTest, 1, 26, 1, 1, kAttribute, 0, kNone, 0}, nullptr},
    {59, {"NotAgreesWith", kTest, 1, 27, 0, 0, kNone, 0, kNone, 0}, "NNWW"},
    {60, {"NotIsParticleOf", kTest, 1, 28, 0, 0, kNone, 0, kNone, 0}, "NN"},
    {61, {"NotStringAttrEqual", kTest, 1, 29, 1, 1, kPlainNumber, 1, kPlainNumber, 0}, nullptr},
    {96, {"Make", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {97, {"AddObj", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {98, {"PushCValue", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {99, {"MatchVerb", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {100, {"ChangeVerb", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {101, {"Particle", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {102, {"Obj", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {103, {"RemoveReferenced", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {104, {"FinishFrameRule", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {105, {"DeleteObject", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {106, {"InitFrame", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {107, {"DeleteParticle", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {108, {"MatchParticleObject", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {109, {"AddParticle", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {110, {"Adv", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {111, {"MakeAdverb", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {112, {"GotoVerb", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {176, {"PushSynthAttr", kAction, 0, 0, 1, 1, kAttribute, 0, kNone, 0}, "NAW"},
    {177, {"PushStringAttr", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "NAWC"},
    {178, {"AddGroup", kAction, 0, 0, 0, 0, kNodeType, 0, kNone, 0}, "W"},
    {179, {"AddTargetWord", kAction, 0, 0, 0, 0, kPartOfSpeech, 0, kNone, 0}, "W"},
    {180, {"AddSourceWord", kAction, 0, 0, 0, 0, kPartOfSpeech, 0, kNone, 0}, "W"},
    {181, {"AddPunctuation", kAction, 0, 0, 0, 0, kPunctuation, 0, kNone, 0}, "W"},
    {182, {"MoveNode", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "B"},
    {183, {"SetGlobal", kAction, 0, 0, 0, 0, kGlobal, 0, kNone, 0}, "W"},
    {184, {"SetSynthAttr", kAction, 0, 0, 0, 1, kAttribute, 0, kNone, 0}, "AW"},
    {185, {"PushConstant", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {186, {"PushGlobal", kAction, 0, 0, 0, 0, kGlobal, 0, kNone, 0}, "W"},
    {187, {"DescendInto", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {188, {"AscendToParent", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {189, {"Jump", kJump, 0, 0, 0, 0, kNone, 0, kNone, 0}, "J"},
    {190, {"JumpIfTrue", kJump, 0, 0, 0, 0, kNone, 0, kNone, 0}, "J"},
    {191, {"JumpIfFalse", kJump, 0, 0, 0, 0, kNone, 0, kNone, 0}, "J"},
    {192, {"SetNodeRack", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "NB"},
    {193, {"Return", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {194, {"Call", kAction, 0, 0, 0, 0, kNone, 1, kNone, 0}, "C"},
    {195, {"RuleSucceed", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {196, {"AddReference", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "B"},
    {197, {"SetPrimaryRef", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "B"},
    {198, {"RemoveParentRef", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, nullptr},
    {199, {"RemoveRef", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "B"},
    {200, {"MoveAllGroup", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "B"},
    {201, {"RemoveAllRef", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "BB"},
    {202, {"DefAllGroup", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "NB"},
    {203, {"CompareEqual", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {204, {"GuessAttr", kAction, 0, 0, 0, 1, kQueryAttribute, 1, kPartOfSpeech, 1}, "AWCWW"},
    {205, {"Disambiguate", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "A"},
    {206, {"Delete", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {207, {"EndOfOptional", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, nullptr},
    {208, {"PushProdSynth", kAction, 0, 0, 0, 1, kAttribute, 0, kNone, 0}, "BAW"},
    {209, {"SetNodeRefAttr", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "BAW"},
    {210, {"CallIntrinsic", kAction, 0, 0, 0, 0, kIntrinsic, 0, kNone, 0}, "W"},
    {211, {"PushRuleAllowed", kAction, 0, 0, 0, 0, kNumber, 0, kNone, 0}, "R"},
    {212, {"AddStringNode", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {213, {"AddAuxNode", kAction, 0, 0, 0, 0, kAuxNode, 0, kNone, 0}, "BB"},
    {214, {"CallKeyedRules", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, "W"},
    {215, {"CD_ChangeWord", kAction, 0, 0, 0, 1, kNone, 0, kNone, 0}, "A"},
    {216, {"CD_CombineParticle", kAction, 0, 0, 0, 1, kNone, 0, kNone, 0}, "A"},
    {217, {"BeginRule", kAction, 0, 0, 0, 0, kPlainNumber, 0, kNone, 0}, "R"},
    {218, {"CompareNotEqual", kAction, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
    {219, {"CD_CombineParticleAs", kAction, 0, 0, 0, 1, kPartOfSpeech, 0, kNone, 0}, "AW"},
    {220, {"IsParticleOfAs", kTest, 0, 221, 0, 0, kNone, 0, kNone, 0}, "NNW"},
    {221, {"NotIsParticleOfAs", kTest, 1, 220, 0, 0, kNone, 0, kNone, 0}, "NNW"},
    {223, {"Unknown", kTest, 0, 0, 0, 0, kNone, 0, kNone, 0}, ""},
};

constexpr RuleOpcodeInfo kUnknown = {"Unknown", kTest, 0, 0, 0, 0, kNone, 0, kNone, 0};

constexpr std::array<RuleOpcodeInfo, 256> BuildTable() {
    std::array<RuleOpcodeInfo, 256> table{};
    // The fill must come before the rows. A slot left zeroed would have a null name and a kind
    // that is no RuleOpcodeKind value.
    table.fill(kUnknown);
    // The order of the rows does not matter here, as each lands in the slot of its own opcode.
    for (const Row& row : kRows) table[row.opcode] = row.info;
    return table;
}

// Slots without a row stay null from the value-initialization, the same result as a row whose
// layout is null. Only the descriptor tells the two apart: 31 has a name there, 32 reads
// "Unknown".
constexpr std::array<const char*, 256> BuildLayouts() {
    std::array<const char*, 256> layouts{};
    for (const Row& row : kRows) layouts[row.opcode] = row.layout;
    return layouts;
}

constexpr std::array<const char*, 256> kLayouts = BuildLayouts();

// An opcode's layout as the decoder walks it: the operand letters, and for
// a layout without node references its length, so one bounds check covers
// the whole instruction.
struct Shape {
    bool valid = false;
    bool fixed = true;  // no N operand
    // Ends the walk over `letters`, which need not hold a terminating 0.
    uint8_t count = 0;
    uint8_t bytes = 0;  // operand bytes of a fixed layout
    // The longest layouts, such as NAWCW, use five of the six places. The shapes are built in a
    // constant expression, so a seventh letter would stop the build instead of writing past the
    // array.
    char letters[kRuleMaxOperands] = {};
};

// Turns each layout string into counts and flags once, so that the decoder neither scans for a
// terminator nor sums operand sizes for every instruction.
constexpr std::array<Shape, 256> BuildShapes() {
    std::array<Shape, 256> shapes{};
    for (const Row& row : kRows) {
        // Leaves the shape invalid, exactly like that of an opcode without a row.
        if (row.layout == nullptr) continue;
        // Letters are appended to the shape, so an opcode may have one row with a layout: a second
        // would lengthen the first one's letters, not replace them.
        Shape& shape = shapes[row.opcode];
        shape.valid = true;
        for (const char* letter = row.layout; *letter != 0; ++letter) {
            shape.letters[shape.count++] = *letter;
            if (*letter == 'N') shape.fixed = false;
            // BAW gives 1 + 2 + 2 = 5. An N also adds 2 here although its real size varies, so the
            // sum has no meaning once `fixed` is false; the decoder does not use it then.
            shape.bytes += *letter == 'B' ? 1 : 2;
        }
    }
    return shapes;
}

constexpr std::array<Shape, 256> kShapes = BuildShapes();

// Reads a little-endian 16-bit operand; false when cut.
bool Read16(const uint8_t* code, size_t size, size_t& at, uint16_t& out) {
    // Needs `at` <= `size`, because the subtraction is unsigned and would wrap to a huge value
    // otherwise. Written this way there is no `at + 2` that could overflow.
    if (size - at < 2) return false;
    // Low byte first: 0xFE 0xFF gives 0xFFFE, which RuleOperand::Signed reads as -2.
    out = static_cast<uint16_t>(code[at] | (code[at + 1] << 8));
    at += 2;
    return true;
}

// Reads one operand by the letter the caller has already put in `out.type`, and moves `at` past
// it. On failure `at` may have moved and `out` may be partly filled, so the caller has to give up
// the whole instruction. Success leaves `at` <= `size`, which the next read relies on.
bool ReadOperand(const uint8_t* code, size_t size, size_t& at, RuleOperand& out) {
    switch (out.type) {
        case 'N':
            // The end is tested first, so the count byte is not read beyond the code.
            if (at >= size || code[at] > kRuleMaxNodeReferenceSteps) return false;
            out.steps = code[at++];
            if (size - at < out.steps) return false;
            // Points into the code and copies nothing, so the code buffer must outlive the
            // operand. With 0 steps the pointer may be one past the end and must not be read
            // through.
            out.path = code + at;
            at += out.steps;
            return true;
        case 'B':
            if (at >= size) return false;
            out.value = code[at++];
            return true;
        default:
            // A, W, C, J and R share one form. A new letter of another size needs its own case
            // here, in BuildShapes and in the fixed branch of DecodeRuleInstruction.
            return Read16(code, size, at, out.value);
    }
}

}  // namespace

// The initializer is a constant expression, so the table is filled before any dynamic
// initialization runs and other static initializers can use it.
const std::array<RuleOpcodeInfo, 256> RuleOpcodeTable = BuildTable();

// The uint8_t parameter cannot exceed 255, so the index needs no check.
const char* RuleOpcodeLayout(uint8_t opcode) {
    return kLayouts[opcode];
}

// Takes one of two routes by shape: a layout without node references gets a single size check and
// direct reads, one with them is checked operand by operand. Operand values are passed on as
// stored; a jump target, for instance, is not compared with the code size.
bool DecodeRuleInstruction(const uint8_t* code, size_t size, size_t position,
                           RuleInstruction& out) {
    // Besides guarding the opcode read, this makes `position + 1` <= `size`, the starting
    // condition of the unsigned subtractions below.
    if (position >= size) return false;
    out.opcode = code[position];
    const Shape& shape = kShapes[out.opcode];
    if (!shape.valid) return false;
    size_t at = position + 1;
    out.count = shape.count;
    // Only the operands the layout names are set (the interpreter decodes
    // every instruction it runs into one reused record).
    if (shape.fixed) {
        // This one check covers the unchecked reads in the loop, so `bytes` must equal what the
        // loop consumes: 1 for a B, 2 for any other letter.
        if (size - at < shape.bytes) return false;
        for (uint8_t i = 0; i < shape.count; ++i) {
            RuleOperand& operand = out.operands[i];
            // Clears `steps` and `path`, which could otherwise still describe a node reference
            // from an instruction decoded earlier into the same record.
            operand = RuleOperand();
            operand.type = shape.letters[i];
            if (operand.type == 'B') {
                operand.value = code[at++];
            } else {
                operand.value = static_cast<uint16_t>(code[at] | (code[at + 1] << 8));
                at += 2;
            }
        }
    } else {
        // For the bytes 25, 2, 5, 7, 3, 0 with layout NW: the count 2 is read at 1, the path
        // starts at 2, `at` becomes 4, the number 3 is read there, and `next` is 6.
        for (uint8_t i = 0; i < shape.count; ++i) {
            RuleOperand& operand = out.operands[i];
            operand = RuleOperand();
            operand.type = shape.letters[i];
            if (!ReadOperand(code, size, at, operand)) return false;
        }
    }
    // Equals `size` after the last instruction; decoding at that position then returns false,
    // which ends a walk.
    out.next = at;
    return true;
}

}  // namespace MTBase
