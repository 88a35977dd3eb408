// CAssociationBundle: a generic value mapping names (symbols) to values.
//
// A bundle holds each name once, ordered by the name's entry index, that is
// in the order the names were first interned. A value may be null; the name
// then still counts as a member. Bundles compare member by member in that
// order (name index, then value in the generic order); when one runs out
// first it is the smaller.
//
// The null handle is the empty bundle. Changes go through the handle, which
// first gives itself a private body (MakeUnique), so a change through one
// handle is never seen through another.
#pragma once

#include <cstdint>

#include "mt/libraries/mtbase/generic/association.h"
#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/generic/mt_set.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CGenericList;

// One member; `name` always holds a symbol, `index` is its entry index.
struct CBundleMember {
    CSymbol name;
    CGeneric value;
    uint32_t index;
};

struct CBundleMemberLess {
    static bool Less(const CBundleMember& a, const CBundleMember& b) { return a.index < b.index; }
    static bool Less(const CBundleMember& a, uint32_t b) { return a.index < b; }
    static bool Less(uint32_t a, const CBundleMember& b) { return a < b.index; }
};

class CAssociationBundleRep : public TGenericBody<CAssociationBundleRep> {
  public:
    using Members = MTSet<CBundleMember, CBundleMemberLess>;

    CAssociationBundleRep() : TGenericBody(kGenericBundle) {}
    // Copies of `members` (payloads shared); CMemoryError when a node
    // cannot be allocated.
    explicit CAssociationBundleRep(const Members& members);

    // A new body with the same names and shared values; null when it
    // cannot be allocated.
    CGenericBodyBase* Clone() const override;
    // Payload: int32 member count, then per member the name and the value
    // as complete values (generic_binary.h).
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    EGenericOrder CompareTo(const CAssociationBundleRep& other) const;
    bool IsEqualTo(const CAssociationBundleRep& other) const;
    bool IsLessThan(const CAssociationBundleRep& other) const;
    bool IsLessOrEqualTo(const CAssociationBundleRep& other) const;

    const Members& GetMembers() const { return m_members; }
    // The member named `name`, or null.
    const CBundleMember* Find(const CSymbol& name) const;
    // Stores `value` under `name`, replacing a member of that name; nothing
    // for a null name. The body must not be shared.
    void Store(const CSymbol& name, const CGeneric& value);
    // Removes the member named `name`, if present. The body must not be
    // shared.
    void Erase(const CSymbol& name);

  private:
    Members m_members;
};

class CAssociationBundle : public CGeneric {
  public:
    // Walks the members in name order; valid while the body is neither
    // changed nor released.
    class Iterator {
      public:
        Iterator() = default;
        explicit Iterator(CAssociationBundleRep::Members::Iterator at) : m_at(at) {}

        // A new association (name, value) for the member stood on.
        CAssociation GetAssociation() const;
        const CSymbol& GetName() const { return m_at->name; }
        const CGeneric& GetValue() const { return m_at->value; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

      private:
        CAssociationBundleRep::Members::Iterator m_at;
    };

    CAssociationBundle() = default;
    // Takes a reference on `rep` (may be null).
    explicit CAssociationBundle(CAssociationBundleRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a bundle is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CAssociationBundleRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CAssociationBundleRep>); }

    const CAssociationBundleRep* GetBundleRep() const {
        return dynamic_cast<const CAssociationBundleRep*>(GetRep());
    }

    Iterator Begin() const;
    Iterator End() const;

    // The value stored under `name`; null when the name is absent or null.
    CGeneric Lookup(const CSymbol& name) const;
    // Interns `name` (10001 applies), then looks it up.
    CGeneric LookupName(const CUniStr& name) const;
    CGeneric LookupName(const char16_t* name) const;
    bool Contains(const CSymbol& name) const;

    // Gives the handle a body no other handle shares (a new empty one for a
    // null handle). CMemoryError when a body cannot be allocated.
    void MakeUnique();
    // Stores `value` (may be null) under `name`, replacing the member of
    // that name; nothing for a null name.
    void Set(const CSymbol& name, const CGeneric& value);
    void SetNull(const CSymbol& name);
    // Stores `value` under `name` in the bundle reached by following `path`
    // (a list of symbols) from this one, storing each changed bundle back
    // under its name. Nothing on a null bundle; an empty path is Set. A
    // path step that names no bundle leaves a null value under that step's
    // name and stores nothing below it.
    void SetPath(const CGenericList& path, const CSymbol& name, const CGeneric& value);
};

}  // namespace MTBase
