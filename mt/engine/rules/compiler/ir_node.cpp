#include "mt/engine/rules/compiler/ir_node.h"

#include <new>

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

bool CIrNodeRef::MakeUnique() {
    return body_.MakeUnique(*this, [] { return new (std::nothrow) CIrNode(); }) != nullptr;
}

const CTreePos& CIrNodeRef::GetPrimaryPosition() const {
    return body_.Get() ? body_.Get()->primary : CTreePos::Root();
}

const CTreePos& CIrNodeRef::GetSecondPosition() const {
    return body_.Get() ? body_.Get()->second : CTreePos::Root();
}

CVarDyn CIrNodeRef::GetConstant(CProcedureOperands& operands) const {
    return GetConstantIndex() != 0 ? operands.GetConstant(GetConstantIndex()) : CVarDyn();
}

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
    if (CIrNode* body = Own()) body->constant = operands.AddConstant(value);
}

void CIrNodeRef::SetAddress(CProcedureOperands& operands, const CNodeAddress& address) {
    if (CIrNode* body = Own()) body->address = operands.AddNodeAddress(address);
}

}  // namespace MTBase
