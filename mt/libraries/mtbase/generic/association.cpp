/*
 * Implements a name and value pair, its storage, text forms and ordering. The four comparison
 * methods all start with CompareNames and turn to the values only when it gives 0, which keeps
 * them consistent with one another. The handle methods wrap a body that may be null, so the
 * getters answer for the null association too.
 */
#include "mt/libraries/mtbase/generic/association.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"

namespace MTBase {

CAssociationRep::CAssociationRep(const CSymbol& name, const CGeneric& value)
    : TGenericBody(kGenericAssociation), m_name(name), m_value(value) {}

CGenericBodyBase* CAssociationRep::Clone() const {
    // The copy shares the name and value handles instead of copying what they refer to; it is null
    // when memory runs out.
    return new (std::nothrow) CAssociationRep(m_name, m_value);
}

void CAssociationRep::ReadBinary(CXFile& stream) {
    // Read into a local first, so m_name keeps its old value if reading the name throws.
    CSymbol name;
    name.ReadBinary(stream);  // a name that is not a symbol is refused
    m_name = name;
    m_value.ReadBinary(stream);
}

void CAssociationRep::WriteBinary(CXFile& stream) const {
    // The kind code goes first, but ReadBinary starts at the name, so the code must already have
    // been consumed when it is called.
    MTGenericWriteInt32(stream, kGenericAssociation);
    m_name.WriteBinary(stream);
    m_value.WriteBinary(stream);
}

CUniStr CAssociationRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CAssociationRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

int CAssociationRep::CompareNames(const CAssociationRep& other) const {
    const CSymbolRep* mine = m_name.GetSymbolRep();
    const CSymbolRep* theirs = other.m_name.GetSymbolRep();
    // Pointer equality also settles the case where both names are missing, so below at most one is
    // null.
    if (mine == theirs) return 0;
    // A missing name lies below every name, as null lies below every value.
    if (mine == nullptr) return -1;
    if (theirs == nullptr) return 1;
    if (mine->IsSameSymbol(*theirs)) return 0;
    return mine->IsSymbolLess(*theirs) ? -1 : 1;
}

EGenericOrder CAssociationRep::CompareTo(const CAssociationRep& other) const {
    const int names = CompareNames(other);
    if (names != 0) return names < 0 ? EGenericOrder::kLess : EGenericOrder::kGreater;
    return MTGenericCompare(m_value.GetRep(), other.m_value.GetRep());
}

bool CAssociationRep::IsEqualTo(const CAssociationRep& other) const {
    return CompareNames(other) == 0 && m_value == other.m_value;
}

bool CAssociationRep::IsLessThan(const CAssociationRep& other) const {
    const int names = CompareNames(other);
    // The values count only under equal names: a pair with a lower name is less whatever its
    // value.
    return names != 0 ? names < 0 : m_value < other.m_value;
}

bool CAssociationRep::IsLessOrEqualTo(const CAssociationRep& other) const {
    const int names = CompareNames(other);
    return names != 0 ? names < 0 : m_value <= other.m_value;
}

CAssociation CAssociation::Construct(const CSymbol& name, const CGeneric& value) {
    return CAssociation(new (std::nothrow) CAssociationRep(name, value));
}

CAssociation CAssociation::ConstructFromText(const CUniStr& name, const CGeneric& value) {
    return Construct(CSymbol::ConstructFromUniStr(name), value);
}

const CSymbol& CAssociation::GetName() const {
    // The getter returns a reference, so the null handle must outlive the call; a local one would
    // dangle.
    static const CSymbol kNullName;
    const CAssociationRep* rep = GetAssociationRep();
    return rep != nullptr ? rep->GetName() : kNullName;
}

const CGeneric& CAssociation::GetValue() const {
    static const CGeneric kNullValue;
    const CAssociationRep* rep = GetAssociationRep();
    return rep != nullptr ? rep->GetValue() : kNullValue;
}

}  // namespace MTBase
