// CIrNode: a tuple, one intermediate instruction of the rule compiler (an
// opcode of rule_opcodes.h with its operands and the pattern node it
// applies to); CIrNodeRef: the counted handle through which the compiler's
// passes share tuples.
//
// Operands are indexes into the operand tables of the procedure under
// construction (procedure_operands.h), which its owner keeps: the tuple
// refers to nothing else.
//
// A handle without a body is the empty tuple: its numbers read 0 and its
// positions {1}. Copies share the body and the handle's status; every
// setter first gives the handle a body of its own (MakeUnique), so a
// change never reaches another handle. A handle that could not get a body
// has status 3000 and stays empty; its setters do nothing. Not
// thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/core/node_address.h"
#include "mt/engine/rules/image/procedure_operands.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/tree_pos.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

// Opcodes and classes the compiler's passes look at by number.
enum : uint8_t {
    kIrHasAttr = 17,
    kIrIsAttr = 18,
    kIrSetAttr = 19,
    kIrGroupNode = 22,
    kIrPunctNode = 23,
    kIrGlobalEqual = 24,
    kIrChildCount = 25,
    kIrSynthEquals = 26,
    kIrStringAttrEqual = 29,
    kIrNotHasAttr = 49,
    kIrNotIsAttr = 50,
    kIrMoveNode = 182,
    kIrEndOfOptional = 207,
};
enum : int16_t {
    kIrClassPartOfSpeech = 144,
    kIrClassDictionaryAttr = 145,
    kIrClassStringAttr = 146,
    kIrClassHeadword = 147,
    kIrClassGeneralMorphology = 148,
    kIrClassCategory = 149,
    kIrClassSynthetic = 150,
    kIrClassMorphologyQuery = 151,
    kIrNodeTypeWord = 50,
    kIrNodeTypePunct = 52,
};

struct CIrNode : CDynBody {
    // Primary position 1.255.255.255.255.255.255.255.255 (after every real
    // pattern node), second position 1, every number 0.
    CIrNode();
    // A copy with its own count of 1; null when memory is short.
    CIrNode* Clone() const;

    // Every field equal (both positions, the operands, opcode and mark).
    bool Equals(const CIrNode& other) const;
    // This tuple and `other` cannot both hold: `other` carries the
    // complement of this opcode with the same class, constant, part of
    // speech, extra and second position, or the two tests fix one
    // property to different values (two non-zero parts of speech of the
    // node's own word in HasAttr/IsAttr, node type, punctuation kind,
    // global, count, synthetic or string attribute).
    bool Excludes(const CIrNode& other) const;
    // Mixes the primary position's levels, then address, class, constant,
    // part of speech, extra and opcode; the second position and the mark
    // take no part.
    int32_t Hash() const;
    // The tuple's listing text, its operands looked up in `operands`
    // (ir_node_text.cpp).
    CStrDyn Describe(CProcedureOperands& operands) const;

    CTreePos primary;          // the pattern node the tuple applies to
    CTreePos second;           // the other node of two-node tests
    uint16_t address = 0;      // node-address index; 0 none
    int16_t attrClass = 0;     // first number: attribute class, node type, count ...
    uint16_t constant = 0;     // constant index; 0 none
    int16_t partOfSpeech = 0;  // second number: part of speech or feature
    int16_t extra = 0;         // third number
    uint8_t opcode = 0;
    uint8_t optionalMark = 0;  // set while the tuple belongs to an optional node
};

class CIrNodeRef : public CObjectState {
  public:
    // No body: a new tuple with the defaults. Shared body: a private
    // copy. False (status 3000, no body) when memory is short.
    bool MakeUnique();
    void Release() { body_.Release(); }
    bool IsEmpty() const { return body_.Get() == nullptr; }
    // Handles sharing the body; 0 without one.
    int32_t GetRefCount() const { return body_.GetRefCount(); }
    // The body, for reading; null for the empty tuple.
    const CIrNode* Get() const { return body_.Get(); }

    // A test whose opcode has a complement takes it (on a private copy);
    // any other tuple is left as it is.
    void Negate();
    // The same body, or two bodies with equal fields; two empty tuples are
    // equal.
    bool Equals(const CIrNodeRef& other) const;
    bool NotEquals(const CIrNodeRef& other) const { return !Equals(other); }
    // CIrTupleContradicts of the two bodies; false when either is empty.
    bool Contradicts(const CIrNodeRef& other) const;
    // CIrNode::Describe; empty for the empty tuple.
    CStrDyn Describe(CProcedureOperands& operands) const;

    uint8_t GetOpcode() const { return body_.Get() ? body_.Get()->opcode : 0; }
    int16_t GetClass() const { return body_.Get() ? body_.Get()->attrClass : 0; }
    int16_t GetPartOfSpeech() const { return body_.Get() ? body_.Get()->partOfSpeech : 0; }
    int16_t GetExtra() const { return body_.Get() ? body_.Get()->extra : 0; }
    uint16_t GetAddress() const { return body_.Get() ? body_.Get()->address : 0; }
    uint16_t GetConstantIndex() const { return body_.Get() ? body_.Get()->constant : 0; }
    uint8_t GetOptionalMark() const { return body_.Get() ? body_.Get()->optionalMark : 0; }
    const CTreePos& GetPrimaryPosition() const;
    const CTreePos& GetSecondPosition() const;
    // The constant's value in `operands` (their lookup, which sets 3002
    // past the end); the empty value for index 0 or the empty tuple.
    CVarDyn GetConstant(CProcedureOperands& operands) const;

    // A body of its own holding a copy of `body`'s fields.
    void CopyFrom(const CIrNode& body);
    void SetOpcode(uint8_t opcode);
    // The constant index itself (an index into the same operand tables).
    void SetConstantIndex(uint16_t index);
    void SetClass(int16_t value);
    void SetPartOfSpeech(int16_t value);
    void SetExtra(int16_t value);
    void SetOptionalMark(uint8_t mark);
    void SetPrimaryPosition(const CTreePos& position);
    void SetSecondPosition(const CTreePos& position);
    // The index of the value interned in `operands` (0 for the empty one).
    void SetConstant(CProcedureOperands& operands, const CVarDyn& value);
    // The index of the address interned in `operands`: 0 for the empty
    // address, the index of an equal address already there, else the new
    // index.
    void SetAddress(CProcedureOperands& operands, const CNodeAddress& address);

  private:
    // The body made unique; null when none could be had.
    CIrNode* Own() { return MakeUnique() ? body_.Get() : nullptr; }

    CDynHandle<CIrNode> body_;
};

}  // namespace MTBase
