/*
 * Compares, hashes and edits the rule compiler's tuples. Each setter of the handle goes through
 * Own, which calls MakeUnique, so the write lands in an unshared body; the getters need no private
 * body. Handle equality falls through to the field comparison of the bodies, and Hash mixes only
 * fields which that comparison also checks, so equal tuples hash alike. Constants and addresses
 * are kept as indexes, so a tuple must be read with the operand tables it was built with.
 */
#include "mt/engine/rules/compiler/ir_node.h"

#include <new>

#include "mt/engine/rules/image/rule_opcodes.h"

namespace MTBase {
namespace {

// Levels of the position a new tuple starts at: 1 and eight 255s.
constexpr uint8_t kUnsetLevels = 8;

}  // namespace

CIrNode::CIrNode() {
    for (uint8_t k = 0; k < kUnsetLevels; ++k) primary.PushLevel(255);
}

CIrNode* CIrNode::Clone() const {
    return new (std::nothrow) CIrNode(*this);
}

bool CIrNode::Equals(const CIrNode& other) const {
    return second.Equals(other.second) && primary.Equals(other.primary) &&
           partOfSpeech == other.partOfSpeech && address == other.address &&
           attrClass == other.attrClass && constant == other.constant && opcode == other.opcode &&
           extra == other.extra && optionalMark == other.optionalMark;
}

// The primary positions are not compared, so the answer concerns two tests of one node.
bool CIrNode::Excludes(const CIrNode& other) const {
    const uint8_t complement = RuleOpcodeTable[opcode].complement;
    // Without the test for 0, an opcode that has no complement would match a tuple whose opcode is
    // still 0.
    if (complement != 0 && other.opcode == complement && attrClass == other.attrClass &&
        constant == other.constant && partOfSpeech == other.partOfSpeech && extra == other.extra &&
        second.Equals(other.second))
        return true;
    const bool sameClass = attrClass == other.attrClass;
    // Two parts of speech of the node's own word (0 matches any).
    const bool partsOfSpeech = attrClass == kIrClassPartOfSpeech &&
                               other.attrClass == kIrClassPartOfSpeech && address == 0 &&
                               other.address == 0 && partOfSpeech != 0 && other.partOfSpeech != 0 &&
                               partOfSpeech != other.partOfSpeech;
    switch (opcode) {
        // Two HasAttr tests do not conflict: HasAttr 3 excludes IsAttr 5 but not HasAttr 5,
        // whereas IsAttr 3 excludes both.
        case kIrHasAttr:
            return other.opcode == kIrIsAttr && partsOfSpeech;
        case kIrIsAttr:
            return (other.opcode == kIrHasAttr || other.opcode == kIrIsAttr) && partsOfSpeech;
        // The class field holds the tested value itself here, so a child count of 2 excludes a
        // child count of 3.
        case kIrGroupNode:
        case kIrPunctNode:
        case kIrChildCount:
            return other.opcode == opcode && !sameClass;
        // Here the class must agree and the constants differ; they are compared by index, without
        // a lookup.
        case kIrGlobalEqual:
        case kIrSynthEquals:
            return other.opcode == opcode && sameClass && constant != other.constant;
        case kIrStringAttrEqual:
            return other.opcode == opcode && sameClass && partOfSpeech == other.partOfSpeech &&
                   constant != other.constant;
        default:
            return false;
    }
}

int32_t CIrNode::Hash() const {
    const auto mix = [](uint32_t h) { return (h << 2) | (h >> 14); };
    uint32_t h = 0;
    // Order matters: levels 1, 255 give 1, then 4 ^ 255 = 251.
    for (uint8_t k = 0; k < primary.GetLevelCount(); ++k) h = mix(h) ^ primary.GetLevel(k);
    h = mix(h) + address;
    h = mix(h) + static_cast<uint32_t>(static_cast<int32_t>(attrClass));
    h = mix(h) + constant;
    h = mix(h) + static_cast<uint32_t>(static_cast<int32_t>(partOfSpeech));
    h = mix(h) + static_cast<uint32_t>(static_cast<int32_t>(extra));
    h = mix(h) + opcode;
    return static_cast<int32_t>(h);
}

bool CIrNodeRef::MakeUnique() {
    return body_.MakeUnique(*this, [] { return new (std::nothrow) CIrNode(); }) != nullptr;
}

void CIrNodeRef::Negate() {
    // The table is read before the empty check, which works because an empty handle reports opcode
    // 0.
    const RuleOpcodeInfo& info = RuleOpcodeTable[GetOpcode()];
    if (IsEmpty() || info.kind != RuleOpcodeKind::kTest || info.complement == 0) return;
    SetOpcode(info.complement);
}

bool CIrNodeRef::Equals(const CIrNodeRef& other) const {
    // Covers a shared body and two empty handles; after this, a null on either side means unequal.
    if (Get() == other.Get()) return true;
    return Get() != nullptr && other.Get() != nullptr && Get()->Equals(*other.Get());
}

const CTreePos& CIrNodeRef::GetPrimaryPosition() const {
    return body_.Get() ? body_.Get()->primary : CTreePos::Root();
}

const CTreePos& CIrNodeRef::GetSecondPosition() const {
    return body_.Get() ? body_.Get()->second : CTreePos::Root();
}

CVarDyn CIrNodeRef::GetConstant(CProcedureOperands& operands) const {
    // Index 0 skips the lookup, so it leaves the status of `operands` alone.
    return GetConstantIndex() != 0 ? operands.GetConstant(GetConstantIndex()) : CVarDyn();
}

void CIrNodeRef::CopyFrom(const CIrNode& source) {
    // The clone is made before the old body is given up, so `source` may be this handle's own
    // body.
    body_.Adopt(source.Clone());
    if (body_.Get() == nullptr) state = kObjectStateNoMemory;
}

void CIrNodeRef::SetConstantIndex(uint16_t index) {
    if (CIrNode* body = Own()) body->constant = index;
}

// On an empty handle this creates a default tuple first, at the unset position and with its other
// numbers 0.
void CIrNodeRef::SetOpcode(uint8_t opcode) {
    if (CIrNode* body = Own()) body->opcode = opcode;
}

void CIrNodeRef::SetClass(int16_t value) {
    if (CIrNode* body = Own()) body->attrClass = value;
}

void CIrNodeRef::SetPartOfSpeech(int16_t value) {
    if (CIrNode* body = Own()) body->partOfSpeech = value;
}

void CIrNodeRef::SetExtra(int16_t value) {
    if (CIrNode* body = Own()) body->extra = value;
}

void CIrNodeRef::SetOptionalMark(uint8_t mark) {
    if (CIrNode* body = Own()) body->optionalMark = mark;
}

void CIrNodeRef::SetPrimaryPosition(const CTreePos& position) {
    if (CIrNode* body = Own()) body->primary = position;
}

void CIrNodeRef::SetSecondPosition(const CTreePos& position) {
    if (CIrNode* body = Own()) body->second = position;
}

void CIrNodeRef::SetConstant(CProcedureOperands& operands, const CVarDyn& value) {
    // The body is secured first, so nothing is added to `operands` when memory is short.
    if (CIrNode* body = Own()) body->constant = operands.AddConstant(value);
}

void CIrNodeRef::SetAddress(CProcedureOperands& operands, const CNodeAddress& address) {
    if (CIrNode* body = Own()) body->address = operands.AddNodeAddress(address);
}

}  // namespace MTBase
