// Optional-node expansion on tuple lists and sets: marking the tuples of
// an optional pattern node and removing the node from a rule's variant
// without it.
#include "mt/engine/rules/compiler/ir_node_list.h"
#include "mt/engine/rules/compiler/ir_node_set.h"

namespace MTBase {
namespace {

// `position` is P's parent.
bool IsParentOf(const CTreePos& parent, const CTreePos& position) {
    if (position.GetLevelCount() < 2) return false;
    CTreePos up = position;
    up.PopLevel();
    return up.Equals(parent);
}

// Q is a later sibling of P, or lies below one, or below P itself: Q has
// at least P's levels, comes after P, and shares P's levels before its
// last.
bool ShiftsLeft(const CTreePos& q, const CTreePos& p) {
    const uint8_t last = p.GetLevelCount() - 1;
    if (q.GetLevelCount() < p.GetLevelCount() || q.LessOrEqual(p)) return false;
    for (uint8_t k = 0; k < last; ++k)
        if (q.GetLevel(k) != p.GetLevel(k)) return false;
    return true;
}

CTreePos LoweredAt(const CTreePos& q, uint8_t level) {
    CTreePos moved;
    moved.SetSingle(q.GetLevel(0) - (level == 0 ? 1 : 0));
    for (uint8_t k = 1; k < q.GetLevelCount(); ++k)
        moved.PushLevel(q.GetLevel(k) - (k == level ? 1 : 0));
    return moved;
}

}  // namespace

void CIrNodeListRef::SetMark(const CTreePos& position, uint8_t mark) {
    for (uint32_t i = 0; i < Count(); ++i) {
        CIrNodeRef tuple = GetAt(i);
        if (!tuple.GetPrimaryPosition().Equals(position)) continue;
        tuple.SetOptionalMark(mark);
        SetAt(i, tuple);
        if (state != 0) return;
    }
}

void CIrNodeListRef::RemoveOptional(const CTreePos& position) {
    const CIrNodeListRef old = *this;
    Release();
    const uint8_t last = position.GetLevelCount() - 1;
    bool skipping = false;
    for (uint32_t i = 0; i < old.Count() && state == 0; ++i) {
        CIrNodeRef tuple = old.GetAt(i);
        if (skipping) {
            skipping = tuple.GetOpcode() != kIrEndOfOptional;
            continue;
        }
        const CTreePos q = tuple.GetPrimaryPosition();
        if (tuple.GetOpcode() == kIrChildCount && IsParentOf(q, position))
            tuple.SetClass(static_cast<int16_t>(tuple.GetClass() - 1));
        if (q.Equals(position)) {
            skipping = tuple.GetOpcode() == kIrMoveNode;
            continue;
        }
        if (ShiftsLeft(q, position)) tuple.SetPrimaryPosition(LoweredAt(q, last));
        Append(tuple);
    }
}

void CIrNodeSetRef::SetMark(const CTreePos& position, uint8_t mark) {
    for (uint32_t i = 0; i < Count() && state == 0; ++i) {
        CIrNodeListRef list = GetAt(i);
        list.SetMark(position, mark);
        if (list.state != 0) state = list.state;
        if (CIrNodeSet* set = MakeUnique()) set->SetAt(i, list);
    }
}

void CIrNodeSetRef::RemoveOptional(const CTreePos& position) {
    for (uint32_t i = 0; i < Count() && state == 0; ++i) {
        CIrNodeListRef list = GetAt(i);
        list.RemoveOptional(position);
        if (list.state != 0) state = list.state;
        if (CIrNodeSet* set = MakeUnique()) set->SetAt(i, list);
    }
}

}  // namespace MTBase
