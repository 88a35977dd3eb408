// CProcedureImage: the executable form of one compiled rule procedure (one
// rule set): its byte code (rule_opcodes.h), its two operand tables
// (procedure_operands.h), its name, its traversal kind and its entry
// offset; CProcedureImageRef: the counted handle through which rule frames
// and the image cache share an image.
//
// Stored record (Serialize writes it, Deserialize reads it; 16-bit numbers
// unsigned little-endian; the rules database keeps it unchanged):
//   offset    size  content
//   0         1     traversal kind
//   1         k+1   name bytes and a 0 byte (an empty name is the 0 alone)
//   k+2       2     entry offset (the compiler writes 0)
//   k+4       2     length A of the operand block
//   k+6       A     operand block (procedure_operands.h)
//   k+6+A     2     code length B
//   k+8+A     B     code
// The record is exactly k + 8 + A + B bytes and at most 65,535.
//
// Status: 0 sound; 1 a record that cannot be read (no code, a length or
// count that does not add up, the entry offset outside the code); 3000 out
// of memory; 3050 the code would exceed 32,000 bytes, or the record 65,535.
// An image whose status is not 0, or that has no code, must never be run:
// IsRunnable says which may.
//
// Lifecycle: an image is made empty with new (std::nothrow) and handed at
// once to a CProcedureImageRef; the compiler's emitter (which derives from
// it and overrides Finish) or Deserialize fills it once, and from then on it
// is only read, so any number of frames may share it. The last reference
// released destroys it. Nothing here takes a lock: the engine admits one
// call at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "mt/engine/rules/image/procedure_operands.h"
#include "mt/engine/rules/image/rule_opcodes.h"
#include "mt/libraries/objectstate/block_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/tree_pos.h"

namespace MTBase {

inline constexpr int32_t kImageDamaged = 1;
inline constexpr int32_t kImageTooLarge = 3050;
inline constexpr uint32_t kImageMaxCode = 32000;

// How the executor walks the tree with a procedure (where a new frame
// starts): 10 the last child of the root, 11 refused, 12 and 14 the first
// child, 13 and 16 the last child, 15 (verb frames) the first child, 17
// the last child, 18 the deepest last leaf.
enum : uint8_t {
    kTraversalProcedure = 10,
    kTraversalLeft = 11,
    kTraversalDepth = 12,
    kTraversalRightReduce = 13,
    kTraversalTop = 14,
    kTraversalVerbFrame = 15,
    kTraversalReduceSet = 16,
    kTraversalUnnamed = 17,
    kTraversalBottomUp = 18,
};

class CProcedureImage : public CDynBody {
  public:
    CProcedureImage() = default;
    CProcedureImage(const CProcedureImage&) = delete;
    CProcedureImage& operator=(const CProcedureImage&) = delete;
    ~CProcedureImage() override;

    // Called first by Serialize; the emitter patches its jump targets
    // here. Does nothing in a loaded image.
    virtual void Finish() {}

    // Shares the name. Names hold no 0 byte: the record ends a name at
    // its first one.
    void SetName(const CStrDyn& name) { name_ = name; }
    const CStrDyn& GetName() const { return name_; }
    void SetTraversalKind(uint8_t kind) { kind_ = kind; }
    uint8_t GetTraversalKind() const { return kind_; }
    // The code position where every pass of the procedure starts.
    void SetEntryOffset(uint16_t offset) { entryOffset_ = offset; }
    uint16_t GetEntryOffset() const { return entryOffset_; }

    // Makes room for n code bytes. Over 32,000: status 3050, the code is
    // dropped (length and capacity 0). Enough room: nothing. Otherwise a
    // buffer of n + 128 bytes takes the code over; when it cannot be had,
    // status 3000 and the code is dropped.
    void ReserveCode(uint32_t n);
    // Lowers the 32,000-byte code limit ReserveCode enforces (tests of
    // the emitters' size fallbacks); a limit above 32,000 is taken as it.
    void SetCodeLimit(uint32_t limit) {
        codeLimit_ = limit < kImageMaxCode ? limit : kImageMaxCode;
    }
    // Append one byte / a 16-bit word (low byte first); nothing is written
    // when no room can be made.
    void PushByte(uint8_t value);
    void PushWord(uint16_t value);
    // Overwrites the word at `position` (low byte first); nothing unless
    // both bytes lie inside the code.
    void PatchWord(uint32_t position, uint16_t value);
    // Shortens the code to `length` bytes (a longer length does nothing).
    void TruncateCode(uint16_t length);
    // The code; valid until the code next changes. Null without a buffer.
    const uint8_t* GetCode() const { return code_; }
    uint16_t GetCodeLength() const { return codeLength_; }
    uint32_t GetCodeCapacity() const { return codeCapacity_; }
    // Status 0 and at least one code byte: the only images the
    // interpreter may run.
    bool IsRunnable() const { return state == kObjectStateSound && codeLength_ != 0; }

    CProcedureOperands& GetOperands() { return operands_; }
    const CProcedureOperands& GetOperands() const { return operands_; }
    // The operand lookups of the interpreter (procedure_operands.h): index
    // 0 gives the empty entry, one past the end the empty entry and the
    // operands' status 3002.
    const CNodeAddress& GetOperandEntry(uint32_t index) { return operands_.GetNodeAddress(index); }
    CVarDyn GetConstant(uint32_t index) { return operands_.GetConstant(index); }

    // Reads the signed 16-bit word at `position` and moves past it; false
    // (position unchanged) when it runs past the code.
    bool ReadWord(uint32_t& position, int16_t& value) const;
    // Reads a node reference whose count byte the caller has read: count 0
    // gives the single step 1 (the current node) and reads nothing;
    // otherwise the next `count` bytes become the steps and the position
    // moves past them. False (position unchanged) for a count over 48 or
    // steps running past the code.
    bool ReadOperandBytes(uint32_t& position, uint8_t count, CTreePos& out) const;

    // The stored record; empty when the status is not 0 after Finish, when
    // the operand tables are in error (so no broken image is stored), or
    // when the record would exceed 65,535 bytes (status 3050).
    CBlockDyn Serialize();
    // Fills a new, empty image from a stored record; status 1 when the
    // record cannot be read (see above). The operand tables' own status
    // (3001 for a bad stored address) does not fail the image.
    void Deserialize(const uint8_t* record, size_t size);
    void Deserialize(const CBlockDyn& record) {
        Deserialize(record.GetBytes(), record.GetLength());
    }

    // One listing line for the instruction at a code position: the node
    // reference ("1.2."), the address, the opcode's name and its shown
    // operands in parentheses, as the opcode table describes them
    // ("1.2.ChildCount(3)", "PushConstant(1015(NUM_Singular))", "Return").
    // Operands are read through the instruction decoder: an instruction
    // that cannot be decoded (an opcode that is never written, or operands
    // cut by the end of the code) gives its name alone; a position past the
    // code the empty text. Changes nothing.
    CStrDyn DisassembleAt(uint32_t position) const;

    // The instruction at a code position as DecodeRuleInstruction reads
    // it; null when none can be decoded there. The code is decoded once,
    // in order, when first asked (and a position the walk from the start
    // does not reach when it is asked), and kept: the interpreter fetches
    // through this, so a procedure run over many nodes decodes its code
    // once, and instructions that follow each other in the code follow
    // each other in memory. The record stays valid until the code next
    // changes (every change drops what was decoded). Readers sharing a
    // loaded image share its decoded instructions; like everything here
    // this takes no lock.
    const RuleInstruction* InstructionAt(uint32_t position) const {
        if (position < fetch_.size() && fetch_[position] != nullptr) return &fetch_[position]->ins;
        return DecodeAt(position);
    }

    // Where a jump can go on to without carrying out what lies between:
    // the position `to`, passing over `tests` failing tests with their
    // JumpIfFalse and `jumps` unconditional jumps.
    struct JumpPast {
        uint32_t to = 0;
        uint32_t tests = 0;
        uint32_t jumps = 0;
    };

    // For the jump at `jump` (Jump, JumpIfTrue or JumpIfFalse), taken:
    // where control comes to rest, past every unconditional jump found at
    // its target in turn, forward ones only (so the walk ends). Kept with
    // the decoded instruction.
    JumpPast JumpOnward(uint32_t jump) const;

    // For a test at `test` that is followed by a JumpIfFalse and has
    // failed: where that jump can go on to. A test where the jump lands
    // (past unconditional jumps, as JumpOnward) that is the same
    // instruction, byte for byte, and is itself followed by a JumpIfFalse
    // fails as well, nothing having run in between; the answer passes over
    // each such test in turn (only forward). The caller ensures the
    // instructions at `test` and after it decode as described and that
    // the test reads the tree without changing anything. Kept with the
    // decoded test.
    JumpPast FalseJumpPast(uint32_t test) const;

    // A number shared by every instruction of the image whose bytes are
    // those of the instruction at `position`: two tests with the same
    // number ask the same question of the same node. Numbers run from 1
    // in the order positions are first asked about; 0 where no
    // instruction decodes. Kept with the decoded instruction.
    uint32_t InstructionClass(uint32_t position) const {
        if (position < fetch_.size() && fetch_[position] != nullptr && fetch_[position]->cls != 0) {
            return fetch_[position]->cls;
        }
        return ClassifyAt(position);
    }

  private:
    // A decoded instruction and what is worked out about it on demand
    // (`to` plus 1, and a class of 0: not yet).
    struct Decoded {
        RuleInstruction ins;
        uint32_t cls = 0;
        JumpPast onward;
        JumpPast falseJump;
    };

    void DropCode();
    void ForgetInstructions();
    // The decoded instruction at `position`, decoding as InstructionAt
    // says; null when none can be decoded there.
    Decoded* DecodedAt(uint32_t position) const;
    // DecodedAt for a position not decoded yet.
    Decoded* DecodeFresh(uint32_t position) const;
    const RuleInstruction* DecodeAt(uint32_t position) const;
    // InstructionClass for a position not classed yet.
    uint32_t ClassifyAt(uint32_t position) const;
    // FalseJumpPast for a test whose answer is not worked out yet; keeps it
    // with the test.
    JumpPast WorkOutFalseJump(uint32_t test, Decoded& tested) const;
    // Where control that goes to `target` comes to rest (JumpOnward).
    JumpPast Landing(uint32_t target) const;

    CProcedureOperands operands_;
    uint16_t entryOffset_ = 0;
    uint8_t kind_ = 0;
    CStrDyn name_;
    uint8_t* code_ = nullptr;
    uint16_t codeLength_ = 0;
    uint32_t codeCapacity_ = 0;
    uint32_t codeLimit_ = kImageMaxCode;
    // Per code byte, the instruction decoded there (null: none yet, or
    // none can be). The records of the walk from the start live in
    // inOrder_, those of other positions in scattered_; neither moves an
    // element once the walk is done.
    mutable std::vector<Decoded*> fetch_;
    mutable std::vector<Decoded> inOrder_;
    mutable std::deque<Decoded> scattered_;
    // The class of each instruction text met so far.
    mutable std::unordered_map<std::string, uint32_t> classes_;
};

// A counted reference to an image; copies share it and the last one
// released destroys the image. An empty reference holds none.
class CProcedureImageRef {
  public:
    CProcedureImageRef() = default;
    // Becomes the first holder of a new image (null: stays empty).
    explicit CProcedureImageRef(CProcedureImage* fresh) { handle_.Adopt(fresh); }

    CProcedureImage* Get() const { return handle_.Get(); }
    CProcedureImage* operator->() const { return handle_.Get(); }
    bool IsEmpty() const { return handle_.Get() == nullptr; }
    // The references sharing the image; 0 when empty.
    int32_t GetUseCount() const { return handle_.GetRefCount(); }
    void Release() { handle_.Release(); }

  private:
    CDynHandle<CProcedureImage> handle_;
};

}  // namespace MTBase
