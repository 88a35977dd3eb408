/*
 * Stores tuples in a growable array and shares whole lists between handles until one of them
 * changes. Queries on a handle read the shared body through GetAt; changes call MakeUnique and
 * then forward to the private body. Array failures are recorded in the list's status, and a
 * failure to get a body in the handle's.
 */
#include "mt/engine/rules/compiler/ir_node_list.h"

#include <new>

namespace MTBase {
bool CIrNodeList::Reserve(uint32_t n) {
    return items_.Reserve(n, kIrNodeListMax, "Too many tuples", *this);
}

void CIrNodeList::Append(const CIrNodeRef& tuple) {
    items_.Append(tuple, kIrNodeListMax, "Too many tuples", *this);
}

void CIrNodeList::AppendAll(const CIrNodeList& other) {
    const uint32_t n = other.GetCount();
    // The count is fixed up front, so a list of 3 appended to itself stops at 6. The second check
    // ends the loop if a failed append has just emptied this same list.
    for (uint32_t i = 0; i < n && i < other.GetCount(); ++i) Append(other.items_[i]);
}

CIrNodeRef CIrNodeList::GetAt(uint32_t i) {
    if (i < items_.GetCount()) return items_[i];
    state = kIrNodeListPastEnd;
    return CIrNodeRef();
}

void CIrNodeList::SetAt(uint32_t i, const CIrNodeRef& tuple) {
    if (i < items_.GetCount()) items_[i] = tuple;
}

CIrNodeList* CIrNodeList::Clone() const {
    auto* clone = new (std::nothrow) CIrNodeList();
    // The copy gets fresh spare room: 5 tuples give a capacity of 13.
    if (clone != nullptr && !clone->items_.CopyFrom(items_, *clone)) {
        delete clone;
        return nullptr;
    }
    return clone;
}

CIrNodeRef CIrNodeListRef::GetAt(uint32_t i) const {
    // An index past the end marks the shared body, so GetStatus can show 3002 on other handles
    // too.
    return list_.Get() ? list_.Get()->GetAt(i) : CIrNodeRef();
}

CIrNodeList* CIrNodeListRef::MakeUnique() {
    return list_.MakeUnique(*this, [] { return new (std::nothrow) CIrNodeList(); });
}

void CIrNodeListRef::Append(const CIrNodeRef& tuple) {
    const CIrNodeRef kept = tuple;  // the tuple may live in a shared body
    if (CIrNodeList* list = MakeUnique()) list->Append(kept);
}

void CIrNodeListRef::AppendAll(const CIrNodeListRef& other) {
    // The extra reference makes MakeUnique copy the body on a self-append, so the source stays
    // unchanged while the copy grows.
    const CIrNodeListRef kept = other;  // keeps its body if it is this one
    if (kept.Count() == 0) return;
    if (CIrNodeList* list = MakeUnique()) list->AppendAll(*kept.Get());
}

void CIrNodeListRef::AppendUnique(const CIrNodeRef& tuple) {
    if (!Contains(tuple)) Append(tuple);
}

void CIrNodeListRef::SetAt(uint32_t i, const CIrNodeRef& tuple) {
    // Checked first, so a bad index neither copies a shared list nor creates one.
    if (i >= Count()) return;
    const CIrNodeRef kept = tuple;
    if (CIrNodeList* list = MakeUnique()) list->SetAt(i, kept);
}

bool CIrNodeListRef::Contains(const CIrNodeRef& tuple) const {
    for (uint32_t i = 0; i < Count(); ++i)
        if (GetAt(i).Equals(tuple)) return true;
    return false;
}

bool CIrNodeListRef::FindMarkedPosition(CTreePos& position) const {
    for (uint32_t i = 0; i < Count(); ++i) {
        // Holding the tuple keeps its body alive while the position is copied out.
        const CIrNodeRef tuple = GetAt(i);
        if (tuple.GetOptionalMark() != 0) {
            position = tuple.GetPrimaryPosition();
            return true;
        }
    }
    return false;
}

bool CIrNodeListRef::Equals(const CIrNodeListRef& other) const {
    if (Count() != other.Count()) return false;
    for (uint32_t i = 0; i < Count(); ++i)
        if (!GetAt(i).Equals(other.GetAt(i))) return false;
    return true;
}

int32_t CIrNodeListRef::HashSum() const {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < Count(); ++i) {
        const CIrNodeRef tuple = GetAt(i);
        // Addition makes the sum independent of tuple order, unlike Equals.
        if (!tuple.IsEmpty()) sum += static_cast<uint32_t>(tuple.Get()->Hash());
    }
    return static_cast<int32_t>(sum);
}

bool CIrNodeListRef::IsSubsetOf(const CIrNodeListRef& other) const {
    if (Count() == 0) return true;
    if (other.Count() == 0) return false;
    // Duplicates are not counted: A, A is a subset of A.
    for (uint32_t i = 0; i < Count(); ++i)
        if (!other.Contains(GetAt(i))) return false;
    return true;
}

}  // namespace MTBase
