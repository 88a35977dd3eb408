/*
 * Builds, walks, compares and stores lists as chains of cells, each with a head and a tail.
 * CGenericList is the handle: its methods start at the first cell and follow the tails through
 * AsCell, whose null result for a tail that is not a cell ends the loop. CGenericListRep, the
 * cell, stores and compares the chain that starts at itself. Counting and binary writing stop at
 * the first null head, whereas GetAt, Reverse and the comparisons go past it.
 */
#include "mt/libraries/mtbase/generic/generic_list.h"

#include <new>
#include <utility>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

// GetHead, GetTail and GetAt return references, so they need a null value that outlives the call.
const CGeneric& NullValue() {
    static const CGeneric kNull;
    return kNull;
}

}  // namespace

CGenericListRep::~CGenericListRep() {
    // Free the cells only this one holds in a loop: releasing them one by
    // one through their tails would recurse once per cell.
    CGeneric rest = std::move(m_tail);
    // A shared cell ends the loop: another handle still needs it and the cells after it, so only
    // this reference is dropped.
    while (AsCell(rest) != nullptr && !rest.IsShared()) {
        // The tail has to leave the cell before `rest` lets go of it, since that assignment
        // destroys the cell.
        CGeneric next = std::move(AsCell(rest)->m_tail);
        rest = std::move(next);
    }
}

CGenericBodyBase* CGenericListRep::Clone() const {
    return CopyList();
}

CGenericListRep* CGenericListRep::CopyList() const {
    return new (std::nothrow) CGenericListRep(m_head, m_tail);
}

int32_t CGenericListRep::DecrementMark() {
    if (m_mark > 0) --m_mark;
    return m_mark;
}

void CGenericListRep::ReadBinary(CXFile& stream) {
    // Each element takes at least its kind code.
    const int32_t count = MTGenericReadCount(stream, 4);
    CGenericListRep* cell = this;
    bool ended = false;
    for (int32_t i = 0; i < count; ++i) {
        CGeneric element;
        element.ReadBinary(stream);
        // A null element ends the list, as it ends GetCount and what
        // WriteBinary stores; the elements after it are read past.
        if (ended || element.IsNull()) {
            ended = true;
            continue;
        }
        // The first element fills this cell, so 1, 2, 3 adds two cells. After 1, null, 3 only the
        // cell with 1 exists, yet 3 has been consumed and the stream stands behind the list.
        if (i > 0) {
            auto* next = new (std::nothrow) CGenericListRep();
            if (next == nullptr) throw CMemoryError();
            cell->m_tail.SetRep(next);
            cell = next;
        }
        cell->m_head = element;
    }
}

void CGenericListRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericList);
    // The count precedes the elements in the stream, so a first walk finds it. A tail that is not
    // a cell is not stored.
    int32_t count = 0;
    for (const CGenericListRep* cell = this; cell != nullptr && !cell->m_head.IsNull();
         cell = AsCell(cell->m_tail)) {
        ++count;
    }
    MTGenericWriteInt32(stream, count);
    const CGenericListRep* cell = this;
    // The first walk proved that `count` cells exist; the last step may yield null, which is not
    // dereferenced.
    for (int32_t i = 0; i < count; ++i, cell = AsCell(cell->m_tail)) {
        cell->m_head.WriteBinary(stream);
    }
}

CUniStr CGenericListRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CGenericListRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

bool CGenericListRep::IsEqualTo(const CGenericListRep& other) const {
    const CGenericListRep* a = this;
    const CGenericListRep* b = &other;
    // Once both walks reach the same cell, the rest is shared and needs no comparing.
    while (a != b) {
        if (a->m_head != b->m_head) return false;
        const CGenericListRep* nextA = AsCell(a->m_tail);
        const CGenericListRep* nextB = AsCell(b->m_tail);
        // At least one chain ends here. Two null tails are equal; a null tail and a further cell
        // are not.
        if (nextA == nullptr || nextB == nullptr) return a->m_tail == b->m_tail;
        a = nextA;
        b = nextB;
    }
    return true;
}

EGenericOrder CGenericListRep::CompareTo(const CGenericListRep& other) const {
    const CGenericListRep* a = this;
    const CGenericListRep* b = &other;
    // Heads of which neither is smaller pass, as in IsBefore, but leave the
    // lists unequal.
    bool unordered = false;
    for (;;) {
        const EGenericOrder heads = MTGenericCompare(a->m_head.GetRep(), b->m_head.GetRep());
        if (heads == EGenericOrder::kLess || heads == EGenericOrder::kGreater) return heads;
        if (heads == EGenericOrder::kUnordered) unordered = true;
        const CGenericListRep* nextA = AsCell(a->m_tail);
        const CGenericListRep* nextB = AsCell(b->m_tail);
        if (nextA == nullptr || nextB == nullptr || nextA == nextB) {
            const EGenericOrder tails = MTGenericCompare(a->m_tail.GetRep(), b->m_tail.GetRep());
            // For {1, 2} and {1, 2, 3} the heads tie twice, then null against a cell gives kLess.
            // Unordered heads matter only if the tails are equal.
            return tails == EGenericOrder::kEqual && unordered ? EGenericOrder::kUnordered : tails;
        }
        a = nextA;
        b = nextB;
    }
}

bool CGenericListRep::IsBefore(const CGenericListRep& other, bool orEqual) const {
    const CGenericListRep* a = this;
    const CGenericListRep* b = &other;
    for (;;) {
        // One walk decides both ways: asking a < b and then b < a would
        // compare nested lists twice at every level.
        const EGenericOrder heads = MTGenericCompare(a->m_head.GetRep(), b->m_head.GetRep());
        if (heads == EGenericOrder::kLess) return true;
        if (heads == EGenericOrder::kGreater) return false;
        const CGenericListRep* nextA = AsCell(a->m_tail);
        const CGenericListRep* nextB = AsCell(b->m_tail);
        if (nextA == nullptr || nextB == nullptr || nextA == nextB) {
            // Only here does `orEqual` count: {1, 2} against itself ends with two null tails,
            // which pass <= but not <.
            return orEqual ? a->m_tail <= b->m_tail : a->m_tail < b->m_tail;
        }
        a = nextA;
        b = nextB;
    }
}

CGenericList CGenericList::ConstructCons(const CGeneric& head, const CGenericList& tail) {
    return CGenericList(new (std::nothrow)
                            CGenericListRep(head, CGeneric::ConstructFromList(tail)));
}

CGenericList CGenericList::ConstructFromGeneric(const CGeneric& value) {
    return CGenericList(CGenericListRep::AsCell(value));
}

const CGeneric& CGenericList::GetHead() const {
    return IsEmpty() ? NullValue() : m_rep->HeadRef();
}

const CGeneric& CGenericList::GetTail() const {
    return IsEmpty() ? NullValue() : m_rep->TailRef();
}

int32_t CGenericList::GetCount() const {
    int32_t count = 0;
    for (const CGenericListRep* cell = m_rep.Get(); cell != nullptr && !cell->HeadRef().IsNull();
         cell = CGenericListRep::AsCell(cell->TailRef())) {
        ++count;
    }
    return count;
}

// Null heads do not stop this walk: in 1, null, 3 index 2 gives 3 although GetCount is 1. Each
// call starts again at the first cell, so a loop over indexes takes quadratic time.
const CGeneric& CGenericList::GetAt(int32_t index) const {
    if (index < 0) return NullValue();
    const CGenericListRep* cell = m_rep.Get();
    for (int32_t i = 0; i < index && cell != nullptr; ++i) {
        cell = CGenericListRep::AsCell(cell->TailRef());
    }
    return cell != nullptr ? cell->HeadRef() : NullValue();
}

CGenericList CGenericList::Reverse() const {
    CGenericList reversed;
    for (const CGenericListRep* cell = m_rep.Get(); cell != nullptr;
         cell = CGenericListRep::AsCell(cell->TailRef())) {
        // Putting each head in front turns 1, 2, 3 into (1), (2 1), (3 2 1).
        reversed = ConstructCons(cell->HeadRef(), reversed);
    }
    return reversed;
}

// The mark lives in the cell, so lists that hold the same first cell see one common counter.
int32_t CGenericList::IncrementMark() {
    return IsEmpty() ? 0 : m_rep->IncrementMark();
}

int32_t CGenericList::DecrementMark() {
    return IsEmpty() ? 0 : m_rep->DecrementMark();
}

}  // namespace MTBase
