/*
 * Decides whether two tests on one node exclude each other. AddImplied adds the direct
 * consequences of one test, Closure repeats it until the list stops growing, and every pair across
 * the two closed lists is then put to Excludes.
 */
#include "mt/engine/rules/compiler/ir_tuple_contradicts.h"

#include "mt/engine/rules/compiler/ir_node_list.h"

namespace MTBase {
namespace {

bool IsAttributeClass(int16_t attrClass) {
    return attrClass == kIrClassDictionaryAttr || attrClass == kIrClassStringAttr ||
           attrClass == kIrClassHeadword || attrClass == kIrClassMorphologyQuery;
}

// The part-of-speech test an attribute test implies.
CIrNodeRef PartOfSpeechTest(const CIrNodeRef& tuple) {
    CIrNodeRef implied = tuple;
    implied.SetClass(kIrClassPartOfSpeech);
    // The constant and extra value describe the attribute, not the part of speech; cleared, tests
    // of different attributes can yield the same implied test.
    implied.SetConstantIndex(0);
    implied.SetExtra(0);
    return implied;
}

// With clearOperands the attribute's own operands are dropped, as they mean nothing for a node
// type; the punctuation case keeps them.
CIrNodeRef GroupTest(const CIrNodeRef& tuple, int16_t nodeType, bool clearOperands) {
    CIrNodeRef implied = tuple;
    implied.SetOpcode(kIrGroupNode);
    implied.SetClass(nodeType);
    if (clearOperands) {
        implied.SetConstantIndex(0);
        implied.SetPartOfSpeech(0);
        implied.SetExtra(0);
    }
    return implied;
}

CIrNodeRef WithOpcode(const CIrNodeRef& tuple, uint8_t opcode) {
    CIrNodeRef implied = tuple;
    implied.SetOpcode(opcode);
    return implied;
}

void AddImplied(CIrNodeListRef& list, const CIrNodeRef& tuple) {
    const uint8_t opcode = tuple.GetOpcode();
    const int16_t attrClass = tuple.GetClass();
    // Every alternative against some: IsAttr implies HasAttr only where
    // both look at the same alternatives (the node's own word).
    const bool own = tuple.GetAddress() == 0;
    if (opcode == kIrHasAttr || opcode == kIrIsAttr) {
        if (opcode == kIrIsAttr && attrClass == kIrClassPartOfSpeech && own)
            list.AppendUnique(WithOpcode(tuple, kIrHasAttr));
        if (IsAttributeClass(attrClass)) list.AppendUnique(PartOfSpeechTest(tuple));
        if (own) list.AppendUnique(GroupTest(tuple, kIrNodeTypeWord, true));
    } else if (opcode == kIrPunctNode && attrClass != 0) {
        list.AppendUnique(GroupTest(tuple, kIrNodeTypePunct, false));
    } else if (opcode == kIrNotHasAttr && own) {
        list.AppendUnique(WithOpcode(tuple, kIrNotIsAttr));
    }
}

}  // namespace

void CIrNodeListRef::Closure(const CIrNodeRef& tuple) {
    // `tuple` may be an entry of this very list, which Release lets go.
    const CIrNodeRef kept = tuple;
    Release();
    Append(kept);
    uint32_t before = 0;
    // Consequences have consequences. An own-word IsAttr of a headword yields the IsAttr of its
    // part of speech and the word test, and the former yields HasAttr: four tests, confirmed by a
    // second pass that adds none.
    do {
        before = Count();
        for (uint32_t i = 0; i < Count() && state == 0; ++i) AddImplied(*this, GetAt(i));
    } while (Count() != before && state == 0);
}

bool CIrTupleContradicts(const CIrNode& a, const CIrNode& b) {
    // Tests at different positions or addresses look at different things and are never reported as
    // contradicting.
    if (!a.primary.Equals(b.primary) || a.address != b.address) return false;
    if (a.Excludes(b)) return true;
    CIrNodeRef ta;
    CIrNodeRef tb;
    ta.CopyFrom(a);
    tb.CopyFrom(b);
    CIrNodeListRef first;
    CIrNodeListRef second;
    first.Closure(ta);
    second.Closure(tb);
    for (uint32_t i = 0; i < first.Count(); ++i)
        for (uint32_t k = 0; k < second.Count(); ++k)
            if (first.GetAt(i).Get()->Excludes(*second.GetAt(k).Get())) return true;
    return false;
}

// An empty handle contradicts nothing.
bool CIrNodeRef::Contradicts(const CIrNodeRef& other) const {
    return Get() != nullptr && other.Get() != nullptr && CIrTupleContradicts(*Get(), *other.Get());
}

}  // namespace MTBase
