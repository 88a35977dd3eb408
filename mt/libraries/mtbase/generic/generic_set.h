// CGenericSet: a generic value holding distinct values in the generic order
// (null first, then by kind code, then by the bodies' order).
//
// A value equal to a member is not added again. Sets compare member by
// member in order; when one runs out first it is the smaller. The null
// handle is the empty set; changes go through the handle, which first
// gives itself a private body (MakeUnique).
#pragma once

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/generic/mt_set.h"

namespace MTBase {

struct CGenericValueLess {
    static bool Less(const CGeneric& a, const CGeneric& b) { return a < b; }
};

class CGenericSetRep : public TGenericBody<CGenericSetRep> {
  public:
    using Members = MTSet<CGeneric, CGenericValueLess>;

    CGenericSetRep() : TGenericBody(kGenericSet) {}
    // Copies of `members` (payloads shared); CMemoryError when a node
    // cannot be allocated.
    explicit CGenericSetRep(const Members& members);

    // A new body with the same (shared) members; null when it cannot be
    // allocated.
    CGenericBodyBase* Clone() const override;
    // Payload: int32 member count, then every member as a complete value
    // (generic_binary.h).
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    EGenericOrder CompareTo(const CGenericSetRep& other) const;
    bool IsEqualTo(const CGenericSetRep& other) const;
    bool IsLessThan(const CGenericSetRep& other) const;
    bool IsLessOrEqualTo(const CGenericSetRep& other) const;

    const Members& GetMembers() const { return m_members; }
    // Adds `value` unless an equal member is present. The body must not be
    // shared.
    void Insert(const CGeneric& value) { m_members.Insert(value); }

  private:
    Members m_members;
};

class CGenericSet : public CGeneric {
  public:
    // Walks the members in order, read-only; valid while the body is
    // neither changed nor released.
    class Iterator {
      public:
        Iterator() = default;
        explicit Iterator(CGenericSetRep::Members::Iterator at) : m_at(at) {}

        const CGeneric& operator*() const { return *m_at; }
        const CGeneric* operator->() const { return &*m_at; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

      private:
        CGenericSetRep::Members::Iterator m_at;
    };

    CGenericSet() = default;
    // Takes a reference on `rep` (may be null).
    explicit CGenericSet(CGenericSetRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a set is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CGenericSetRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CGenericSetRep>); }

    const CGenericSetRep* GetSetRep() const {
        return dynamic_cast<const CGenericSetRep*>(GetRep());
    }

    Iterator Begin() const;
    Iterator End() const;
    // True when a member equals `value` in the generic order.
    bool Contains(const CGeneric& value) const;

    // Gives the handle a body no other handle shares (a new empty one for a
    // null handle). CMemoryError when a body cannot be allocated.
    void MakeUnique();
    // Adds `value` (may be null) unless an equal member is present.
    void Insert(const CGeneric& value);
};

}  // namespace MTBase
