// The opcodes of compiled rule procedures: one descriptor per opcode byte
// and the byte layout of every instruction the compiler writes.
//
// An instruction is its opcode byte followed by its operands, each one of:
//   N  node reference: a count byte c (0-48), then c unsigned step bytes;
//   A  node-address index, 16 bits unsigned;
//   W  number, 16 bits signed (attribute class or code, node type, part of
//      speech, punctuation kind, global variable, count, intrinsic id);
//   C  constant index, 16 bits unsigned;
//   B  one unsigned byte (a node-rack slot, a small number);
//   J  jump target, 16 bits unsigned: an offset in the code;
//   R  rule number, 16 bits unsigned.
// Multi-byte operands are little-endian. Opcode numbers and layouts are
// stored in compiled rule binaries and never change.
//
// The descriptor says what the instruction listing shows, which can be
// less than the layout holds: 27, 28, 30, 59, 60, 177, 209, 214, 220 and
// 221 show no operands, 192 and 202 hide their node reference, 205 its
// address, 213 shows a number where it holds a slot and a byte, and slot,
// byte and jump operands are never shown otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace MTBase {

enum class RuleOpcodeKind : uint8_t {
    kTest = 1,  // sets the truth value
    kJump = 2,
    kAction = 3,
};

// How the listing shows a typed 16-bit operand.
enum class RuleOperandKind : uint8_t {
    kNone = 0,
    kPlainNumber = 1,     // nothing
    kPartOfSpeech = 2,    // the part of speech's label
    kNodeType = 3,        // RuleNodeTypeName
    kNumber = 4,          // decimal
    kQueryAttribute = 5,  // nothing
    kAttribute = 6,       // RuleAttributeName
    kKeyedRule = 7,       // "keyed rule"
    kPunctuation = 8,     // "punctuation"
    kGlobal = 9,          // "global variable"
    kAuxNode = 10,        // "aux node"
    kIntrinsic = 11,      // RuleIntrinsicName
};

struct RuleOpcodeInfo {
    const char* name;
    RuleOpcodeKind kind;
    uint8_t negated;        // 1 for the negated form of a test
    uint8_t complement;     // the test with the opposite outcome; 0 none
    uint8_t nodeReference;  // shows a node reference
    uint8_t nodeAddress;    // shows a node-address index
    RuleOperandKind first;
    uint8_t constant;  // shows a constant
    RuleOperandKind second;
    uint8_t extra;  // a further 16-bit operand, not shown
};

// Indexed by opcode byte. Opcodes without a meaning read "Unknown", kind
// test, every other field 0.
extern const std::array<RuleOpcodeInfo, 256> RuleOpcodeTable;

// The operand letters of an opcode's instruction (above); "" for an
// instruction without operands, null for an opcode that is never written
// or carried out.
const char* RuleOpcodeLayout(uint8_t opcode);

inline constexpr uint8_t kRuleMaxNodeReferenceSteps = 48;
inline constexpr size_t kRuleMaxOperands = 6;

struct RuleOperand {
    char type = 0;                  // the layout letter
    uint16_t value = 0;             // A, C, J, R and B as read; W as its 16 bits
    uint8_t steps = 0;              // N: the step count
    const uint8_t* path = nullptr;  // N: the steps, inside the code

    int16_t Signed() const { return static_cast<int16_t>(value); }
};

struct RuleInstruction {
    uint8_t opcode = 0;
    size_t count = 0;  // operands read
    RuleOperand operands[kRuleMaxOperands];
    size_t next = 0;  // position after the instruction
};

// Decodes the instruction at `position` of `code` (`size` bytes): opcode,
// count, the first `count` operands and next; operands past the count keep
// what they held. False, with `out` unspecified, when the position is at or past the end, the
// opcode has no layout, an operand is cut by the end, or a node reference
// has more than 48 steps.
bool DecodeRuleInstruction(const uint8_t* code, size_t size, size_t position, RuleInstruction& out);

}  // namespace MTBase
