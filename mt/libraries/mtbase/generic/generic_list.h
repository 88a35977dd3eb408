// CGenericList: generic lists made of cons cells.
//
// A cell holds a head, a tail (normally the next cell; anything else makes
// a dotted list) and a mark counter. The empty list is the null handle.
// Lists compare head by head in the generic order, then by their tails, so
// a proper prefix is smaller. Cells are not changed once built, except by
// the binary reader filling a cell it has just made and by callers of the
// cell's own setters, who must hold the only handle.
//
// Long lists are walked, compared and released in loops, never by
// recursion along the tails. The caller must not make a list its own tail.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/ref_count.h"

namespace MTBase {

class CGenericListRep : public TGenericBody<CGenericListRep> {
  public:
    CGenericListRep() : TGenericBody(kGenericList) {}
    CGenericListRep(const CGeneric& head, const CGeneric& tail)
        : TGenericBody(kGenericList), m_head(head), m_tail(tail) {}
    ~CGenericListRep() override;

    // The same as CopyList.
    CGenericBodyBase* Clone() const override;
    // Payload: int32 n, then the n heads before the first null head as
    // complete values (generic_binary.h); the cells are rebuilt from them.
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    EGenericOrder CompareTo(const CGenericListRep& other) const;
    bool IsEqualTo(const CGenericListRep& other) const;
    bool IsLessThan(const CGenericListRep& other) const { return IsBefore(other, false); }
    bool IsLessOrEqualTo(const CGenericListRep& other) const { return IsBefore(other, true); }

    // A new cell (count 0) with the same head and tail and mark 0; null when
    // it cannot be allocated.
    virtual CGenericListRep* CopyList() const;
    virtual const CGeneric& HeadRef() const { return m_head; }
    virtual CGeneric& HeadRef() { return m_head; }
    virtual const CGeneric& TailRef() const { return m_tail; }
    virtual CGeneric& TailRef() { return m_tail; }
    virtual void SetHead(const CGeneric& head) { m_head = head; }
    virtual void SetTail(const CGeneric& tail) { m_tail = tail; }
    virtual int32_t GetMark() const { return m_mark; }
    // Adds one; returns the new count.
    virtual int32_t IncrementMark() { return ++m_mark; }
    // Subtracts one unless the count is 0; returns the count after.
    virtual int32_t DecrementMark();

    // The cell `value` holds, or null when it holds something else.
    static CGenericListRep* AsCell(const CGeneric& value) {
        return dynamic_cast<CGenericListRep*>(value.GetRep());
    }

  private:
    // Less-than (or less-or-equal with `orEqual`): the first heads that
    // differ decide; else the tails.
    bool IsBefore(const CGenericListRep& other, bool orEqual) const;

    CGeneric m_head;
    CGeneric m_tail;
    int32_t m_mark = 0;
};

class CGenericList {
  public:
    CGenericList() = default;
    // Takes a reference on `rep` (may be null).
    explicit CGenericList(CGenericListRep* rep) : m_rep(rep) {}
    CGenericList(const CGenericList&) = default;
    CGenericList(CGenericList&&) = default;
    CGenericList& operator=(const CGenericList&) = default;
    CGenericList& operator=(CGenericList&&) = default;
    virtual ~CGenericList() = default;

    // A new cell holding `head` with `tail` as its tail; the empty list when
    // the cell cannot be allocated.
    static CGenericList ConstructCons(const CGeneric& head, const CGenericList& tail);
    // The list sharing `value`'s body when it is a list cell, else empty.
    static CGenericList ConstructFromGeneric(const CGeneric& value);

    bool IsEmpty() const { return m_rep.Get() == nullptr; }
    CGenericListRep* GetListRep() const { return m_rep.Get(); }
    void ReleaseBody() { m_rep.Reset(); }

    // The first cell's head and tail; a shared null value for the empty
    // list. Valid while this list holds its cell.
    const CGeneric& GetHead() const;
    const CGeneric& GetTail() const;
    // Elements from the first cell along the tails, up to (not including)
    // the first cell whose head is null; 0 for the empty list.
    int32_t GetCount() const;
    // The head of the cell `index` steps along the tails; a shared null
    // value past the end or for a negative index.
    const CGeneric& GetAt(int32_t index) const;
    // A new list of the heads of every cell in reverse order (null heads
    // included); a tail that is not a cell ends the walk.
    CGenericList Reverse() const;

    // Forward to the first cell; 0 for the empty list.
    virtual int32_t IncrementMark();
    virtual int32_t DecrementMark();

  private:
    CBodyHandle<CGenericListRep> m_rep;
};

}  // namespace MTBase
