// CIrNodeSet: a list of tuple lists (ir_node_list.h); CIrNodeSetRef: its
// counted handle. As a condition a set is the disjunction of its lists,
// each the conjunction of its tuples; the empty set is no condition at
// all (the neutral element of Product, and its own negation).
//
// A set holds at most 32,000 lists. Making room for n lists:
//   n over 32,000: "Too many tuple sets" to the trace hook, status 3050,
//   every list released and the storage freed;
//   n within the capacity: nothing;
//   else the storage grows to n + 8 or twice its capacity (ir_array.h)
//   and the lists move over, shared; when
//   memory runs out the status becomes 3000 and the set is emptied.
// Append and everything built on it stop at the first failed reserve (the
// status tells the caller).
//
// Lists are shared between sets; every change to a list goes through its
// handle's copy on write, so a list reached from two sets never changes
// under the other. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/rules/compiler/ir_node_list.h"

namespace MTBase {

inline constexpr uint32_t kIrNodeSetMax = 32000;
// Negate refuses a set whose lists give more combinations than this.
inline constexpr uint64_t kIrNegateMaxCombinations = uint64_t{1} << 20;

class CIrNodeSet : public CDynBody {
  public:
    CIrNodeSet() = default;
    CIrNodeSet(const CIrNodeSet&) = delete;
    CIrNodeSet& operator=(const CIrNodeSet&) = delete;
    ~CIrNodeSet() override = default;

    bool Reserve(uint32_t n);
    // Appends a shared copy of the list; nothing when no room was made.
    void Append(const CIrNodeListRef& list);
    // The list at i; an empty handle past the end.
    CIrNodeListRef GetAt(uint32_t i) const;
    // Replaces the list at i; appends when i is the count; nothing beyond.
    void SetAt(uint32_t i, const CIrNodeListRef& list);
    // Appends the tuple to every list; an empty set gets the one-tuple
    // list.
    void AddTupleToAll(const CIrNodeRef& tuple);
    // Appends every list of `other` (no duplicate check).
    void Union(const CIrNodeSet& other);
    // The conjunction with `other`: every list of this set joined with
    // every list of `other`, this set's lists outer, `other`'s inner. An
    // empty `other` changes nothing; an empty set takes `other`'s lists.
    void Product(const CIrNodeSet& other);
    // The first marked tuple's position over the lists in order.
    bool FindMarkedPosition(CTreePos& position) const;

    uint32_t GetCount() const { return items_.GetCount(); }
    // A new set sharing the lists; null when memory is short.
    CIrNodeSet* Clone() const;

  private:
    void Empty();

    CIrArray<CIrNodeListRef> items_;
};

class CIrNodeSetRef : public CObjectState {
  public:
    uint32_t Count() const { return set_.Get() ? set_.Get()->GetCount() : 0; }
    CIrNodeListRef GetAt(uint32_t i) const;
    CIrNodeSet* Get() const { return set_.Get(); }
    int32_t GetRefCount() const { return set_.GetRefCount(); }
    // A body of the handle's own (a new empty set when there was none);
    // null, with status 3000, when memory is short.
    CIrNodeSet* MakeUnique();
    void Release() { set_.Release(); }
    // The handle's status, else its body's.
    int32_t GetStatus() const;

    // The body's operations, after MakeUnique.
    void Append(const CIrNodeListRef& list);
    void AddTupleToAll(const CIrNodeRef& tuple);
    void Union(const CIrNodeSetRef& other);
    void ProductWith(const CIrNodeSetRef& other);
    bool FindMarkedPosition(CTreePos& position) const;

    // The negation in the same normal form (De Morgan): one list per
    // choice of one tuple from each old list, each tuple negated
    // (CIrNodeRef::Negate; actions kept), equal tuples once, and a list
    // left out when a list added before it is a subset of it. The empty
    // set stays empty; a set with an empty list becomes empty. Over 2^20
    // choices: "Too many tuple sets", status 3050, the set empty.
    void Negate();

    // SetMark / RemoveOptional of every list (ir_optional.cpp).
    void SetMark(const CTreePos& position, uint8_t mark);
    void RemoveOptional(const CTreePos& position);

  private:
    CDynHandle<CIrNodeSet> set_;
};

}  // namespace MTBase
