// CGeneric: the handle of a generic value.
//
// One pointer to a CGenericBodyBase, or none: the null value. Copies share
// the body (locked count); the last handle destroys it. The typed handles
// (CSymbol, CGenericString, CGenericNumber, CGenericVariable, CAssociation,
// CAssociationBundle, CGenericSet) derive from CGeneric and hold a body of
// their class or none; CGenericList (generic_list.h) is a handle of its own.
//
// Order between two handles, in this order of tests:
//   ==, !=       same body (also both null): equal; one null: not equal;
//                different kind codes: not equal; else the bodies decide.
//   <, <=, >, >= same body: only <= and >= hold; null is below every value;
//                different kinds order by kind code; else the bodies decide.
// So every symbol is below every string, every string below every number,
// and so on by kind code.
//
// A handle may be copied and released on any thread; a body several threads
// hold must not be changed.
#pragma once

#include <cstdint>
#include <new>

#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CAssociationBundle;
class CGenericList;
class CGenericNumber;
class CGenericSet;
class CGenericString;
class CSymbol;
class CTreeNodeRep;
class CXFile;

class CGeneric {
  public:
    CGeneric() = default;
    // Takes a reference on `rep` (null gives the null value).
    explicit CGeneric(CGenericBodyBase* rep) : m_rep(rep) {}

    // Shares the body of `list` (the empty list gives the null value).
    static CGeneric ConstructFromList(const CGenericList& list);
    // The value Parse reads from `text`.
    static CGeneric ConstructFromText(const CUniStr& text);

    // Releases the current body and takes a reference on `rep` (may be null
    // or the current body).
    void SetRep(CGenericBodyBase* rep) { m_rep.Reset(rep); }
    CGenericBodyBase* GetRep() const { return m_rep.Get(); }
    bool IsNull() const { return m_rep.Get() == nullptr; }
    // True when another handle shares the body.
    bool IsShared() const { return m_rep.IsShared(); }
    // The kind code; kGenericNone for the null value.
    int32_t GetKind() const { return IsNull() ? kGenericNone : m_rep->GetKind(); }

    // Views: a handle sharing the body when the body is of the named class,
    // a null handle otherwise.
    CSymbol AsSymbol() const;
    CGenericString AsString() const;
    CGenericNumber AsNumber() const;
    CAssociationBundle AsBundle() const;
    CGenericSet AsSet() const;
    // The tree-node body itself (no reference taken: valid while this
    // handle holds it), null for any other value.
    CTreeNodeRep* AsTreeNode() const;

    bool IsEqual(const CGeneric& other) const { return MTGenericIsEqual(GetRep(), other.GetRep()); }
    bool operator==(const CGeneric& other) const { return IsEqual(other); }
    bool operator!=(const CGeneric& other) const { return !IsEqual(other); }
    bool operator<(const CGeneric& other) const {
        return MTGenericIsLess(GetRep(), other.GetRep());
    }
    bool operator<=(const CGeneric& other) const {
        return MTGenericIsLessOrEqual(GetRep(), other.GetRep());
    }
    bool operator>(const CGeneric& other) const {
        return MTGenericIsGreater(GetRep(), other.GetRep());
    }
    bool operator>=(const CGeneric& other) const {
        return MTGenericIsGreaterOrEqual(GetRep(), other.GetRep());
    }

    // Comparisons that skip the kind-code step (for tree nodes): same body
    // false; this null true (IsLessDirect) or false (IsGreaterDirect); other
    // null the opposite; else body IsLess, or not body IsLessOrEqual.
    bool IsLessDirect(const CGeneric& other) const;
    bool IsGreaterDirect(const CGeneric& other) const;

    // The compact and indented text forms; empty for the null value, which
    // ToIndentedTextOrNull gives as "*NULL*".
    CUniStr ToText() const;
    CUniStr ToIndentedText(uint32_t options) const;
    CUniStr ToIndentedTextOrNull(uint32_t options) const;

    // Replaces the value by the one value the generic stream text form gives
    // at the start of `text` (generic_text_reader.h); text after it is not
    // examined. A syntax error throws 10003 and leaves the value unchanged.
    void Parse(const CUniStr& text);

    // Replaces the value by one read from `stream` in the binary form
    // (generic_binary.h). A kind code without a binary form (a variable, a
    // tree node, an unknown code) or the null marker gives the null value.
    // A short or damaged stream throws CMTXFileException 11001; the handle
    // then keeps what was read so far.
    void ReadBinary(CXFile& stream);
    // Writes the value in the binary form; the null value as the null
    // marker (kind code 0 alone).
    void WriteBinary(CXFile& stream) const;

  protected:
    using BodyTest = bool (*)(const CGenericBodyBase* rep);
    template <class TRep>
    static bool IsBodyOf(const CGenericBodyBase* rep) {
        return rep == nullptr || dynamic_cast<const TRep*>(rep) != nullptr;
    }
    // Parse and ReadBinary for the typed handles: the value read replaces
    // this one only when `accepts` it; otherwise CMTSimpleException 10003
    // "Generic value of the wrong kind : " and the text (ParseKind) or
    // CMTXFileException 11001 "Read operation failed" (ReadBinaryKind), and
    // the handle keeps its value, as it does on any other failure.
    void ParseKind(const CUniStr& text, BodyTest accepts);
    void ReadBinaryKind(CXFile& stream, BodyTest accepts);

    // Copy on write for the typed handles: gives this handle a body of class
    // TRep that no other handle shares (a new empty one for a null handle or
    // a body of another class, a clone for a shared one) and returns it.
    // CMemoryError when a body cannot be allocated.
    template <class TRep>
    TRep* MakeUniqueRep() {
        auto* rep = dynamic_cast<TRep*>(GetRep());
        if (rep != nullptr && !IsShared()) return rep;
        CGenericBodyBase* fresh = rep != nullptr ? rep->Clone() : new (std::nothrow) TRep();
        if (fresh == nullptr) throw CMemoryError();
        SetRep(fresh);
        return static_cast<TRep*>(fresh);
    }

  private:
    CBodyHandle<CGenericBodyBase> m_rep;
};

}  // namespace MTBase
