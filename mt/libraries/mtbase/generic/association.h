// CAssociation: a generic value pairing a name (a symbol) with a value.
//
// Equal when the names are the same symbol (or both missing) and the values
// are equal. Order: by name first, a missing name below every name and
// names by entry index; under the same name the values decide in the
// generic order. (Letting the values decide whenever one name is missing
// would leave a nameless association neither below nor above two named
// ones that differ, and a set of such values would keep or drop members
// by the order they were inserted in.)
#pragma once

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CAssociationRep : public TGenericBody<CAssociationRep> {
  public:
    // Shares `name` and `value` (either may be null).
    CAssociationRep(const CSymbol& name, const CGeneric& value);

    CGenericBodyBase* Clone() const override;
    // Payload: the name, then the value, as complete values
    // (generic_binary.h); a name that is not a symbol reads as none.
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    EGenericOrder CompareTo(const CAssociationRep& other) const;
    bool IsEqualTo(const CAssociationRep& other) const;
    bool IsLessThan(const CAssociationRep& other) const;
    bool IsLessOrEqualTo(const CAssociationRep& other) const;

    const CSymbol& GetName() const { return m_name; }
    const CGeneric& GetValue() const { return m_value; }

  private:
    // 0 for the same name or both missing, else -1 or 1 by the names'
    // order, a missing name first.
    int CompareNames(const CAssociationRep& other) const;

    CSymbol m_name;
    CGeneric m_value;
};

class CAssociation : public CGeneric {
  public:
    CAssociation() = default;
    // Takes a reference on `rep` (may be null).
    explicit CAssociation(CAssociationRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a association is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CAssociationRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CAssociationRep>); }

    // An association sharing `name` and `value`; null when the body cannot
    // be allocated.
    static CAssociation Construct(const CSymbol& name, const CGeneric& value);
    // The same after interning `name` (10001 applies).
    static CAssociation ConstructFromText(const CUniStr& name, const CGeneric& value);

    const CAssociationRep* GetAssociationRep() const {
        return dynamic_cast<const CAssociationRep*>(GetRep());
    }
    // The name and the value; a shared null handle for the null association.
    const CSymbol& GetName() const;
    const CGeneric& GetValue() const;
};

}  // namespace MTBase
