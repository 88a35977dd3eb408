// CIrNodeList: a list of tuples (ir_node.h) of the rule compiler;
// CIrNodeListRef: the counted handle through which its passes share lists.
//
// A list holds at most 48,000 tuples. Making room for n tuples:
//   n over 48,000: "Too many tuples" to the trace hook (DynTraceMessage),
//   status 3050, every tuple released and the storage freed;
//   n within the capacity: nothing;
//   else the storage grows to n + 8 or twice its capacity, whichever is
//   more (so a first append makes room for 9)
//   and the tuples move over, shared; when memory runs out the status
//   becomes 3000 and the list is emptied the same way.
// After 3050 or 3000 the list holds nothing. The status stays until the
// list is released.
//
// The list keeps shared copies of the handles it is given; the caller's
// handles stay the caller's. A list handle without a body is the empty
// list; MakeUnique gives it a private body before a change (a copy when
// shared, status 3000 on the handle when memory is short). Not
// thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/rules/compiler/ir_array.h"
#include "mt/engine/rules/compiler/ir_node.h"
#include "mt/libraries/objectstate/dyn_handle.h"

namespace MTBase {

inline constexpr uint32_t kIrNodeListMax = 48000;
inline constexpr int32_t kIrNodeListTooMany = kIrTooMany;
inline constexpr int32_t kIrNodeListPastEnd = 3002;

class CIrNodeList : public CDynBody {
  public:
    CIrNodeList() = default;
    CIrNodeList(const CIrNodeList&) = delete;
    CIrNodeList& operator=(const CIrNodeList&) = delete;
    ~CIrNodeList() override = default;

    // Makes room for n tuples (above); false when the list was emptied.
    bool Reserve(uint32_t n);
    // Makes room for one more and appends a shared copy of the tuple;
    // nothing when no room could be made.
    void Append(const CIrNodeRef& tuple);
    // Appends a copy of every tuple of `other` (which may be this list),
    // in order.
    void AppendAll(const CIrNodeList& other);
    // A shared copy of tuple i; past the end the empty tuple and status
    // 3002.
    CIrNodeRef GetAt(uint32_t i);
    // Replaces tuple i; nothing past the end.
    void SetAt(uint32_t i, const CIrNodeRef& tuple);

    uint32_t GetCount() const { return items_.GetCount(); }
    uint32_t GetCapacity() const { return items_.GetCapacity(); }

    // A new list sharing every tuple, status 0 and a count of 1; null when
    // memory is short.
    CIrNodeList* Clone() const;

  private:
    CIrArray<CIrNodeRef> items_;
};

class CIrNodeListRef : public CObjectState {
  public:
    // The tuples in the list; 0 without a body.
    uint32_t Count() const { return list_.Get() ? list_.Get()->GetCount() : 0; }
    // The list's GetAt; the empty tuple without a body.
    CIrNodeRef GetAt(uint32_t i) const;
    // The body made the handle's own (a new empty list when there was
    // none); null, with status 3000, when memory is short.
    CIrNodeList* MakeUnique();
    // The body; null for the empty list.
    CIrNodeList* Get() const { return list_.Get(); }
    int32_t GetRefCount() const { return list_.GetRefCount(); }
    // Drops this handle's reference; the last one releases every tuple
    // and frees the list. The handle is empty afterwards.
    void Release() { list_.Release(); }
    // The handle's status, else its body's (3050 once the list passed
    // 48,000 tuples).
    int32_t GetStatus() const {
        return state != 0 || list_.Get() == nullptr ? state : list_.Get()->state;
    }

    // The changes below make the body unique first and do nothing when
    // that fails (status 3000 on the handle).
    void Append(const CIrNodeRef& tuple);
    // Every tuple of `other` (which may be this list), in order.
    void AppendAll(const CIrNodeListRef& other);
    // Appends unless an equal tuple is present.
    void AppendUnique(const CIrNodeRef& tuple);
    void SetAt(uint32_t i, const CIrNodeRef& tuple);

    // Queries.
    // An equal tuple (CIrNodeRef::Equals) is in the list.
    bool Contains(const CIrNodeRef& tuple) const;
    // The primary position of the first tuple with a non-zero optional
    // mark; false when there is none.
    bool FindMarkedPosition(CTreePos& position) const;
    // Same count and equal tuples index by index.
    bool Equals(const CIrNodeListRef& other) const;
    // The sum of the tuples' hashes.
    int32_t HashSum() const;
    // True when this list is empty; false when `other` is; otherwise every
    // tuple of this list has an equal one in `other`.
    bool IsSubsetOf(const CIrNodeListRef& other) const;
    // This list becomes `tuple` and the tuples it implies, in the order
    // found (ir_tuple_contradicts.h).
    void Closure(const CIrNodeRef& tuple);

    // Optional-node expansion (ir_optional.cpp).
    // Every tuple at `position` gets `mark`.
    void SetMark(const CTreePos& position, uint8_t mark);
    // The list without the optional node at `position`: its tuples (and,
    // after one of them is a MoveNode, everything up to the next
    // EndOfOptional) dropped, its parent's ChildCount lowered by one and
    // the positions of its later siblings and of the nodes below it moved
    // one place to the left.
    void RemoveOptional(const CTreePos& position);

  private:
    CDynHandle<CIrNodeList> list_;
};

}  // namespace MTBase
