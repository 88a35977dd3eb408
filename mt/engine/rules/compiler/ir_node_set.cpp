/*
 * Keeps a condition as a list of alternative tuple lists and combines such conditions by
 * disjunction, conjunction and negation. The handle's changing methods take a body of their own
 * through MakeUnique and let that body do the work, while its reading methods accept a missing
 * body and answer as for an empty set. Failures travel through `state`: the array reports into the
 * owner passed to it, and the loops that build lists stop once it is not 0.
 */
#include "mt/engine/rules/compiler/ir_node_set.h"

#include <new>
#include <vector>

#include "mt/libraries/objectstate/dyn_heap.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {

void CIrNodeSet::Empty() {
    items_.Empty();
}

bool CIrNodeSet::Reserve(uint32_t n) {
    return items_.Reserve(n, kIrNodeSetMax, "Too many tuple sets", *this);
}

void CIrNodeSet::Append(const CIrNodeListRef& list) {
    items_.Append(list, kIrNodeSetMax, "Too many tuple sets", *this);
}

CIrNodeListRef CIrNodeSet::GetAt(uint32_t i) const {
    return i < items_.GetCount() ? items_[i] : CIrNodeListRef();
}

void CIrNodeSet::SetAt(uint32_t i, const CIrNodeListRef& list) {
    if (i < items_.GetCount())
        items_[i] = list;
    else if (i == items_.GetCount())
        Append(list);
}

// A failed list keeps its error in its own handle, so the status is copied up to the set, where
// callers look. Lists before the failed one already hold the new tuple by then.
void CIrNodeSet::AddTupleToAll(const CIrNodeRef& tuple) {
    if (items_.GetCount() == 0) {
        CIrNodeListRef list;
        list.Append(tuple);
        if (list.GetStatus() != 0) {
            state = list.GetStatus();
            return;
        }
        Append(list);
        return;
    }
    for (uint32_t i = 0; i < items_.GetCount(); ++i) {
        items_[i].Append(tuple);
        if (items_[i].GetStatus() != 0) {
            state = items_[i].GetStatus();
            return;
        }
    }
}

void CIrNodeSet::Union(const CIrNodeSet& other) {
    // The count is taken before the first append because `other` may be this set: two lists then
    // become four, where a count read afresh would grow with every append.
    const uint32_t n = other.GetCount();
    for (uint32_t i = 0; i < n && state == 0; ++i) Append(other.GetAt(i));
}

void CIrNodeSet::Product(const CIrNodeSet& other) {
    if (other.GetCount() == 0) return;
    if (items_.GetCount() == 0) {
        Union(other);
        return;
    }
    // The clone shares the old lists, so they survive the Empty below while the products are
    // appended to this set. With lists A, B here and C, D in `other` the result is AC, AD, BC, BD.
    CDynHandle<CIrNodeSet> old;
    old.Adopt(Clone());
    if (old.Get() == nullptr) {
        state = kObjectStateNoMemory;
        return;
    }
    // `other` may be this set: read its lists from the clone then.
    const CIrNodeSet& right = &other == this ? *old.Get() : other;
    Empty();
    for (uint32_t a = 0; a < old.Get()->GetCount(); ++a) {
        for (uint32_t b = 0; b < right.GetCount(); ++b) {
            CIrNodeListRef joined;
            joined.AppendAll(old.Get()->GetAt(a));
            joined.AppendAll(right.GetAt(b));
            // The status is taken over before the append, so a list that could not be joined in
            // full is not stored as if it were a complete condition.
            if (joined.GetStatus() != 0) state = joined.GetStatus();
            if (state == 0) Append(joined);
            if (state != 0) return;
        }
    }
}

bool CIrNodeSet::FindMarkedPosition(CTreePos& position) const {
    for (uint32_t i = 0; i < items_.GetCount(); ++i)
        if (items_[i].FindMarkedPosition(position)) return true;
    return false;
}

CIrNodeSet* CIrNodeSet::Clone() const {
    auto* clone = new (std::nothrow) CIrNodeSet();
    // The reason for a failed copy is written to the clone and lost with it. The caller sees only
    // null and sets a status itself, as Product does.
    if (clone != nullptr && !clone->items_.CopyFrom(items_, *clone)) {
        delete clone;
        return nullptr;
    }
    return clone;
}

CIrNodeListRef CIrNodeSetRef::GetAt(uint32_t i) const {
    return set_.Get() ? set_.Get()->GetAt(i) : CIrNodeListRef();
}

CIrNodeSet* CIrNodeSetRef::MakeUnique() {
    return set_.MakeUnique(*this, [] { return new (std::nothrow) CIrNodeSet(); });
}

int32_t CIrNodeSetRef::GetStatus() const {
    if (state != 0 || set_.Get() == nullptr) return state;
    return set_.Get()->state;
}

void CIrNodeSetRef::Append(const CIrNodeListRef& list) {
    // The copied handle holds the list while MakeUnique may replace the body that `list` was
    // reached through.
    const CIrNodeListRef kept = list;
    if (CIrNodeSet* set = MakeUnique()) set->Append(kept);
}

void CIrNodeSetRef::AddTupleToAll(const CIrNodeRef& tuple) {
    const CIrNodeRef kept = tuple;
    if (CIrNodeSet* set = MakeUnique()) set->AddTupleToAll(kept);
}

void CIrNodeSetRef::Union(const CIrNodeSetRef& other) {
    const CIrNodeSetRef kept = other;  // keeps its body if it is this one
    // Returning before MakeUnique means an empty operand neither creates a body nor splits a
    // shared one.
    if (kept.Count() == 0) return;
    if (CIrNodeSet* set = MakeUnique()) set->Union(*kept.Get());
}

void CIrNodeSetRef::ProductWith(const CIrNodeSetRef& other) {
    const CIrNodeSetRef kept = other;
    if (kept.Count() == 0) return;
    if (CIrNodeSet* set = MakeUnique()) set->Product(*kept.Get());
}

bool CIrNodeSetRef::FindMarkedPosition(CTreePos& position) const {
    return set_.Get() != nullptr && set_.Get()->FindMarkedPosition(position);
}

// Treats the choice of one tuple per list as a number with one digit per list and counts through
// all values. For the lists {A, B} and {C} there are 2 * 1 choices, giving {not A, not C} and {not
// B, not C}.
void CIrNodeSetRef::Negate() {
    if (Count() == 0) return;
    const CIrNodeSetRef old = *this;
    // `old` holds the body from here on, so each early return below leaves this set empty.
    set_.Release();
    const uint32_t lists = old.Count();
    uint64_t combinations = 1;
    for (uint32_t i = 0; i < lists && combinations != 0; ++i) {
        combinations *= old.GetAt(i).Count();
        // Tested after each factor: the product is at most 2^20 before the next multiplication, so
        // 64 bits cannot overflow.
        if (combinations > kIrNegateMaxCombinations) {
            DynTraceMessage("Too many tuple sets");
            state = kIrTooMany;
            return;
        }
    }
    if (combinations == 0) return;  // a list without tuples: nothing holds
    auto* counters = static_cast<uint32_t*>(DynHeapAlloc(sizeof(uint32_t) * lists));
    if (counters == nullptr) {
        state = kObjectStateNoMemory;
        return;
    }
    for (uint32_t i = 0; i < lists; ++i) counters[i] = 0;
    CIrNodeSet* set = MakeUnique();
    for (uint64_t done = 0; set != nullptr && done < combinations; ++done) {
        CIrNodeListRef choice;
        for (uint32_t i = 0; i < lists; ++i) {
            CIrNodeRef tuple = old.GetAt(i).GetAt(counters[i]);
            tuple.Negate();
            choice.AppendUnique(tuple);
        }
        // A stored list that is a subset of the choice holds whenever the choice does, so the
        // choice adds nothing: {not A} covers {not A, not B}.
        bool absorbed = false;
        for (uint32_t k = 0; k < set->GetCount() && !absorbed; ++k)
            absorbed = set->GetAt(k).IsSubsetOf(choice);
        if (choice.GetStatus() != 0) set->state = choice.GetStatus();
        // Leaves by break rather than return, so that the counters are freed below.
        if (set->state != 0) break;
        if (!absorbed && choice.Count() != 0) set->Append(choice);
        if (set->state != 0) break;
        // The next choice: the last counter runs fastest.
        for (uint32_t i = lists; i-- > 0;) {
            // A counter that reaches its list's count returns to 0 and carries to the one before.
            // Counts 2 and 3 run 00, 01, 02, 10, 11, 12; `done` ends the loop, not the final wrap.
            if (++counters[i] < old.GetAt(i).Count()) break;
            counters[i] = 0;
        }
    }
    DynHeapFree(counters);
}

}  // namespace MTBase
