/*
 * Holds a rule procedure's byte code in a growing buffer, converts it to and from the stored
 * record, decodes it on demand and lists it as text. Writers append and patch bytes and Serialize
 * packs the result; Deserialize fills an empty image, after which the interpreter asks it for
 * instructions, jump destinations and instruction classes. Those answers are kept beside the code
 * in tables that const methods fill, so a change to the code must drop them through
 * ForgetInstructions. Failures while building or loading are left in the status, and a lost buffer
 * leaves the code length at 0.
 */
#include "mt/engine/rules/image/procedure_image.h"

#include <cstring>
#include <string>
#include <vector>

#include "mt/engine/core/rule_code_names.h"
#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/rules/image/image_bytes.h"
#include "mt/engine/rules/image/rule_opcodes.h"
#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

// Spare bytes per allocation, so appending byte by byte copies the code only now and then: the
// first byte gets a buffer of 129, and byte 130 moves the code to one of 258.
constexpr uint32_t kCodeSlack = 128;
constexpr uint32_t kMaxRecord = 65535;

void SetSteps(CTreePos& out, const uint8_t* steps, uint8_t count) {
    if (count == 0) {
        out.ConstructRoot();
        return;
    }
    out.SetSingle(steps[0]);
    for (uint8_t k = 1; k < count; ++k) out.PushLevel(steps[k]);
}

void AppendText(std::string& text, const CStrDyn& s) {
    text.append(s.GetText(), s.GetLength());
}

// A typed 16-bit operand as the listing shows it.
void AppendOperand(std::string& text, RuleOperandKind kind, int32_t value) {
    using enum RuleOperandKind;
    switch (kind) {
        case kPartOfSpeech:
            AppendText(text, GetPartOfSpeechLabel(static_cast<uint32_t>(value)));
            break;
        case kNodeType:
            AppendText(text, RuleNodeTypeName(value));
            break;
        case kNumber:
            text += std::to_string(value);
            break;
        case kAttribute:
            AppendText(text, RuleAttributeName(value));
            break;
        case kKeyedRule:
            text += "keyed rule";
            break;
        case kPunctuation:
            text += "punctuation";
            break;
        case kGlobal:
            text += "global variable";
            break;
        case kAuxNode:
            text += "aux node";
            break;
        case kIntrinsic:
            AppendText(text, RuleIntrinsicName(value));
            break;
        default:
            break;
    }
}

// The listing shows these by name alone, whatever they carry.
bool ShowsNameOnly(uint8_t opcode) {
    return opcode == 27 || opcode == 182 || opcode == 192 || (opcode >= 196 && opcode <= 202) ||
           opcode == 209;
}

// The n-th operand (from 0) whose type is one of `letters`; null when
// there are fewer.
const RuleOperand* NthOperand(const RuleInstruction& instruction, const char* letters, int n) {
    for (size_t i = 0; i < instruction.count; ++i) {
        // The count drops only on a match, since && stops first otherwise: with types W, C, R,
        // letters WR and n of 1, the C is passed over and the R is returned.
        if (std::strchr(letters, instruction.operands[i].type) != nullptr && n-- == 0) {
            return &instruction.operands[i];
        }
    }
    return nullptr;
}

}  // namespace

CProcedureImage::~CProcedureImage() {
    DropCode();
}

void CProcedureImage::ForgetInstructions() {
    classes_.clear();
    if (fetch_.empty()) return;
    fetch_.clear();
    inOrder_.clear();
    scattered_.clear();
}

// Follows a chain only while each jump goes further forward. If 10 holds a jump to 40 and 40 a
// jump to 25, the answer is position 40 with one jump passed; the backward one is left to be
// carried out.
CProcedureImage::JumpPast CProcedureImage::Landing(uint32_t target) const {
    constexpr uint8_t kJump = 189;
    JumpPast past{target, 0, 0};
    for (const RuleInstruction* at = InstructionAt(past.to);
         at != nullptr && at->opcode == kJump && at->operands[0].value > past.to;
         at = InstructionAt(past.to)) {
        past.to = at->operands[0].value;
        ++past.jumps;
    }
    return past;
}

CProcedureImage::JumpPast CProcedureImage::JumpOnward(uint32_t jump) const {
    Decoded* decoded = DecodedAt(jump);
    if (decoded == nullptr) return JumpPast{jump, 0, 0};
    if (decoded->onward.to == 0) {
        decoded->onward = Landing(decoded->ins.operands[0].value);
        // Position 0 is a possible destination, so the kept value is one higher: 0 means not
        // worked out, 1 means position 0.
        ++decoded->onward.to;
    }
    JumpPast known = decoded->onward;
    --known.to;
    return known;
}

CProcedureImage::JumpPast CProcedureImage::FalseJumpPast(uint32_t test) const {
    Decoded* tested = DecodedAt(test);
    if (tested == nullptr) return JumpPast{test, 0, 0};
    if (tested->falseJump.to != 0) {
        JumpPast known = tested->falseJump;
        --known.to;
        return known;
    }
    return WorkOutFalseJump(test, *tested);
}

// Example: a 5-byte test at 10 is followed by a JumpIfFalse to 40. If 40 to 44 hold the same bytes
// and a JumpIfFalse at 45 goes to 80, the walk moves on to 80 with one test passed, and the
// comparison starts again there.
[[gnu::noinline]] CProcedureImage::JumpPast CProcedureImage::WorkOutFalseJump(
    uint32_t test, Decoded& tested) const {
    constexpr uint8_t kJumpIfFalse = 191;
    const RuleInstruction* jump = InstructionAt(static_cast<uint32_t>(tested.ins.next));
    // This answer is not kept, so falseJump.to stays 0 and the next request comes here again.
    if (jump == nullptr || jump->opcode != kJumpIfFalse) return JumpPast{test, 0, 0};
    const size_t length = tested.ins.next - test;
    JumpPast past = Landing(jump->operands[0].value);
    for (;;) {
        const uint32_t target = past.to;
        // The bound makes sure that the compared bytes lie inside the code and that at least one
        // byte follows them for the next instruction; it must come before memcmp.
        if (target + length >= codeLength_ ||
            std::memcmp(code_ + target, code_ + test, length) != 0) {
            break;
        }
        const RuleInstruction* again = InstructionAt(static_cast<uint32_t>(target + length));
        // Only forward, so the walk ends.
        if (again == nullptr || again->opcode != kJumpIfFalse ||
            again->operands[0].value <= target) {
            break;
        }
        const JumpPast next = Landing(again->operands[0].value);
        past.to = next.to;
        ++past.tests;
        past.jumps += next.jumps;
    }
    tested.falseJump = JumpPast{past.to + 1, past.tests, past.jumps};
    return past;
}

uint32_t CProcedureImage::ClassifyAt(uint32_t position) const {
    Decoded* decoded = DecodedAt(position);
    if (decoded == nullptr) return 0;
    const std::string text(reinterpret_cast<const char*>(code_ + position),
                           decoded->ins.next - position);
    const uint32_t fresh = static_cast<uint32_t>(classes_.size()) + 1;
    // emplace leaves a known text's number alone and drops fresh. Two different instructions get 1
    // and 2; a repeat of the first offers 3 but keeps 1.
    decoded->cls = classes_.emplace(text, fresh).first->second;
    return decoded->cls;
}

CProcedureImage::Decoded* CProcedureImage::DecodedAt(uint32_t position) const {
    // Asked on every pass the interpreter makes: an instruction decoded
    // before is had without the decoding's set-up. (The table is empty or
    // as long as the code: a change to the code empties it.)
    if (position < fetch_.size() && fetch_[position] != nullptr) return fetch_[position];
    return DecodeFresh(position);
}

[[gnu::noinline]] CProcedureImage::Decoded* CProcedureImage::DecodeFresh(uint32_t position) const {
    if (position >= codeLength_) return nullptr;
    if (fetch_.size() != codeLength_) {
        fetch_.assign(codeLength_, nullptr);
        inOrder_.clear();
        scattered_.clear();
        std::vector<uint32_t> starts;
        for (uint32_t at = 0; at < codeLength_;) {
            Decoded decoded;
            if (!DecodeRuleInstruction(code_, codeLength_, at, decoded.ins)) break;
            inOrder_.push_back(decoded);
            starts.push_back(at);
            at = static_cast<uint32_t>(decoded.ins.next);
        }
        // Pointers are taken only after the walk, because inOrder_ may move its elements while it
        // grows.
        for (size_t k = 0; k < starts.size(); ++k) fetch_[starts[k]] = &inOrder_[k];
    }
    if (fetch_[position] != nullptr) return fetch_[position];
    Decoded decoded;
    if (!DecodeRuleInstruction(code_, codeLength_, position, decoded.ins)) return nullptr;
    // A deque keeps its elements in place on push_back, so pointers given out earlier stay valid.
    scattered_.push_back(decoded);
    fetch_[position] = &scattered_.back();
    return fetch_[position];
}

const RuleInstruction* CProcedureImage::DecodeAt(uint32_t position) const {
    const Decoded* decoded = DecodedAt(position);
    return decoded == nullptr ? nullptr : &decoded->ins;
}

void CProcedureImage::DropCode() {
    ForgetInstructions();
    DynHeapFree(code_);
    code_ = nullptr;
    codeLength_ = 0;
    codeCapacity_ = 0;
}

void CProcedureImage::ReserveCode(uint32_t n) {
    // The status set here is not cleared by later appends, so an image that once went over the
    // limit stays unrunnable even if new bytes get a buffer.
    if (n > codeLimit_) {
        state = kImageTooLarge;
        DropCode();
        return;
    }
    if (code_ != nullptr && codeCapacity_ >= n) return;
    auto* buffer = static_cast<uint8_t*>(DynHeapAlloc(n + kCodeSlack));
    if (buffer == nullptr) {
        state = kObjectStateNoMemory;
        DropCode();
        return;
    }
    if (codeLength_ != 0) std::memcpy(buffer, code_, codeLength_);
    DynHeapFree(code_);
    code_ = buffer;
    codeCapacity_ = n + kCodeSlack;
}

void CProcedureImage::PushByte(uint8_t value) {
    ForgetInstructions();
    ReserveCode(codeLength_ + 1u);
    if (code_ == nullptr) return;
    code_[codeLength_++] = value;
}

void CProcedureImage::PushWord(uint16_t value) {
    // Each byte reserves room by itself: at length 31,999 under the full limit the low byte fits,
    // then the high byte goes over and the whole code is dropped.
    PushByte(static_cast<uint8_t>(value));
    PushByte(static_cast<uint8_t>(value >> 8));
}

void CProcedureImage::PatchWord(uint32_t position, uint16_t value) {
    // Written as a subtraction so that a position near the top of the range cannot wrap. With 10
    // bytes of code, position 8 is patched and 9 is not.
    if (position >= codeLength_ || codeLength_ - position < 2) return;
    ForgetInstructions();
    code_[position] = static_cast<uint8_t>(value);
    code_[position + 1] = static_cast<uint8_t>(value >> 8);
}

void CProcedureImage::TruncateCode(uint16_t length) {
    ForgetInstructions();
    if (length < codeLength_) codeLength_ = length;
}

bool CProcedureImage::ReadWord(uint32_t& position, int16_t& value) const {
    if (position >= codeLength_ || codeLength_ - position < 2) return false;
    value = static_cast<int16_t>(GetImageWord(code_ + position));
    position += 2;
    return true;
}

bool CProcedureImage::ReadOperandBytes(uint32_t& position, uint8_t count, CTreePos& out) const {
    if (count > kRuleMaxNodeReferenceSteps) return false;
    if (count != 0 && (position >= codeLength_ || codeLength_ - position < count)) return false;
    SetSteps(out, code_ + position, count);
    position += count;
    return true;
}

CBlockDyn CProcedureImage::Serialize() {
    // Runs before the status and the code length are looked at, since an override may change both.
    Finish();
    if (state != kObjectStateSound) return CBlockDyn();
    std::vector<uint8_t> record;
    record.push_back(kind_);
    const char* name = name_.GetText();
    record.insert(record.end(), name, name + std::strlen(name));
    record.push_back(0);
    PutImageWord(record, entryOffset_);

    std::vector<uint8_t> block;
    operands_.Write(block);
    if (operands_.state != kObjectStateSound) return CBlockDyn();
    // The two 2s are the length words still to be written. A 4-letter name, a 4-byte block and 20
    // bytes of code make 8 + 2 + 4 + 2 + 20 = 36.
    if (record.size() + 2 + block.size() + 2 + codeLength_ > kMaxRecord) {
        state = kImageTooLarge;
        return CBlockDyn();
    }
    PutImageWord(record, static_cast<uint32_t>(block.size()));
    record.insert(record.end(), block.begin(), block.end());
    PutImageWord(record, codeLength_);
    if (codeLength_ != 0) record.insert(record.end(), code_, code_ + codeLength_);
    return CBlockDyn(record.data(), static_cast<uint32_t>(record.size()));
}

void CProcedureImage::Deserialize(const uint8_t* record, size_t size) {
    if (record == nullptr || size == 0) {
        kind_ = 0;
        state = kImageDamaged;
        return;
    }
    kind_ = record[0];
    const void* nul = std::memchr(record + 1, 0, size - 1);
    // For the name main the 0 byte is at z = 5 and the name has 4 bytes. Without a 0 byte z
    // becomes size, and the next check refuses the record.
    const size_t z = nul != nullptr ? static_cast<const uint8_t*>(nul) - record : size;
    name_ = CStrDyn(reinterpret_cast<const char*>(record + 1), static_cast<uint32_t>(z - 1));
    // Entry offset and block length, then the block and the code length.
    if (z >= size || size - z < 5) {
        state = kImageDamaged;
        return;
    }
    entryOffset_ = GetImageWord(record + z + 1);
    const size_t blockLength = GetImageWord(record + z + 3);
    const size_t blockStart = z + 5;
    // The 2 is the code length word after the block. The subtraction cannot wrap, as the check
    // above left at least 5 bytes from z.
    if (size - blockStart < blockLength + 2) {
        state = kImageDamaged;
        return;
    }
    operands_.Read(record + blockStart, blockLength);
    if (operands_.state == kOperandsDamaged) state = kImageDamaged;
    if (operands_.state == kObjectStateNoMemory) state = kObjectStateNoMemory;

    const size_t codeStart = blockStart + blockLength + 2;
    const uint32_t codeLength = GetImageWord(record + codeStart - 2);
    ReserveCode(codeLength);
    // An empty code is tested apart because ReserveCode gets a buffer even for 0. The size must
    // match exactly, so trailing bytes are refused as well.
    if (codeLength == 0 || code_ == nullptr || size != codeStart + codeLength) {
        state = kImageDamaged;
        return;
    }
    ForgetInstructions();
    std::memcpy(code_, record + codeStart, codeLength);
    codeLength_ = static_cast<uint16_t>(codeLength);
    if (entryOffset_ >= codeLength_) state = kImageDamaged;
}

CStrDyn CProcedureImage::DisassembleAt(uint32_t position) const {
    if (position >= codeLength_) return CStrDyn();
    const RuleOpcodeInfo& info = RuleOpcodeTable[code_[position]];
    RuleInstruction instruction;
    if (ShowsNameOnly(code_[position]) ||
        !DecodeRuleInstruction(code_, codeLength_, position, instruction)) {
        return CStrDyn(info.name);
    }
    std::string text;
    if (info.nodeReference != 0) {
        if (const RuleOperand* reference = NthOperand(instruction, "N", 0)) {
            CTreePos pos;
            SetSteps(pos, reference->path, reference->steps);
            AppendText(text, pos.Format());
            if (!text.empty()) text += '.';
        }
    }
    if (info.nodeAddress != 0) {
        const RuleOperand* index = NthOperand(instruction, "A", 0);
        // The Find look-ups are used for the listing because the Get ones would leave status 3002
        // on the tables for an index past the end.
        const CNodeAddress* address = index ? operands_.FindNodeAddress(index->value) : nullptr;
        if (address != nullptr) AppendText(text, address->Format());
        if (!text.empty() && text.back() != '.') text += '.';
    }
    text += info.name;
    text += '(';
    // A typed operand: its number from the n-th W or R operand.
    const auto typed = [&](RuleOperandKind kind, int n) {
        if (kind == RuleOperandKind::kNone) return;
        const RuleOperand* number = NthOperand(instruction, "WR", n);
        const int32_t value = number == nullptr     ? 0
                              : number->type == 'W' ? number->Signed()
                                                    : number->value;
        AppendOperand(text, kind, value);
        text += ',';
    };
    typed(info.first, 0);
    if (info.constant != 0) {
        const RuleOperand* index = NthOperand(instruction, "C", 0);
        if (const CVarDyn* value = index ? operands_.FindConstant(index->value) : nullptr) {
            AppendText(text, value->ToStrDyn());
            if (value->type == kVarDynInt || value->type == kVarDynIntFlag) {
                const CStrDyn name = RuleAttributeValueName(value->value);
                if (name.GetLength() != 0) {
                    text += '(';
                    AppendText(text, name);
                    text += ')';
                }
            }
        }
        // Added even when no constant was found, so such a line ends as PushConstant().
        text += ',';
    }
    // Operand 0 belongs to the second kind when the first kind is none.
    typed(info.second, info.first == RuleOperandKind::kNone ? 0 : 1);
    // Each shown operand leaves a comma, and the last comma becomes the closing bracket; with none
    // shown the opening bracket is removed, as in Return.
    if (text.back() == ',') {
        text.back() = ')';
    } else {
        text.pop_back();
    }
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace MTBase
