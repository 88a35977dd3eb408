/*
 * Keeps a set of named values ordered by the index of each name's symbol, with at most one member
 * per symbol. The body's Store is the path by which both stream reading and the handle's Set add
 * members, so it upholds that rule. The handle's changing methods obtain their body through
 * MakeUniqueRep before writing, while its reading methods accept a null bundle and give null or
 * empty results.
 */
#include "mt/libraries/mtbase/generic/association_bundle.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/generic/member_order.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

// The symbol index decides first and the value only breaks a tie: index 3 comes before index 5
// whatever their values.
struct CBundlePairOrder {
    static EGenericOrder Compare(const CBundleMember& a, const CBundleMember& b) {
        if (a.index != b.index) {
            return a.index < b.index ? EGenericOrder::kLess : EGenericOrder::kGreater;
        }
        return MTGenericCompare(a.value.GetRep(), b.value.GetRep());
    }
};

}  // namespace

CAssociationBundleRep::CAssociationBundleRep(const Members& members)
    : TGenericBody(kGenericBundle) {
    m_members.CopyFrom(members);
}

CGenericBodyBase* CAssociationBundleRep::Clone() const {
    try {
        // Two kinds of failure end in null: nothrow covers the body itself, and the catch covers a
        // CMemoryError thrown while its constructor copies the members.
        return new (std::nothrow) CAssociationBundleRep(m_members);
    } catch (const CMemoryError&) {
        return nullptr;
    }
}

void CAssociationBundleRep::ReadBinary(CXFile& stream) {
    // Each member takes at least two kind codes.
    const int32_t count = MTGenericReadCount(stream, 8);
    for (int32_t i = 0; i < count; ++i) {
        CSymbol name;
        CGeneric value;
        name.ReadBinary(stream);  // a name that is not a symbol is refused
        value.ReadBinary(stream);
        // Going through Store means that a name repeated in the stream keeps its last value and a
        // missing name is dropped, so fewer than `count` members may result.
        Store(name, value);
    }
}

void CAssociationBundleRep::WriteBinary(CXFile& stream) const {
    // ReadBinary begins at the count, so this kind code has to be consumed before it runs.
    MTGenericWriteInt32(stream, kGenericBundle);
    MTGenericWriteInt32(stream, m_members.GetCount());
    for (auto it = m_members.Begin(); it != m_members.End(); ++it) {
        it->name.WriteBinary(stream);
        it->value.WriteBinary(stream);
    }
}

CUniStr CAssociationBundleRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CAssociationBundleRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

EGenericOrder CAssociationBundleRep::CompareTo(const CAssociationBundleRep& other) const {
    return MTCompareMembers<CBundlePairOrder>(m_members, other.m_members);
}

bool CAssociationBundleRep::IsEqualTo(const CAssociationBundleRep& other) const {
    // Equality and both order tests derive from CompareTo, so they cannot disagree about names or
    // values.
    return CompareTo(other) == EGenericOrder::kEqual;
}

bool CAssociationBundleRep::IsLessThan(const CAssociationBundleRep& other) const {
    return CompareTo(other) == EGenericOrder::kLess;
}

bool CAssociationBundleRep::IsLessOrEqualTo(const CAssociationBundleRep& other) const {
    return MTOrderIsLessOrEqual(CompareTo(other));
}

// The result points into m_members, so use it before the bundle changes. A null name finds
// nothing.
const CBundleMember* CAssociationBundleRep::Find(const CSymbol& name) const {
    const CSymbolRep* symbol = name.GetSymbolRep();
    if (symbol == nullptr) return nullptr;
    auto it = m_members.Find(symbol->GetIndex());
    return it != m_members.End() ? &*it : nullptr;
}

void CAssociationBundleRep::Store(const CSymbol& name, const CGeneric& value) {
    const CSymbolRep* symbol = name.GetSymbolRep();
    if (symbol == nullptr) return;
    auto it = m_members.Find(symbol->GetIndex());
    if (it != m_members.End()) {
        it->value = value;  // same index, same place in the order
        return;
    }
    // The index is stored beside the name because the order and Find work on it; it must be that
    // name's own index.
    m_members.Insert(CBundleMember{name, value, symbol->GetIndex()});
}

void CAssociationBundleRep::Erase(const CSymbol& name) {
    const CSymbolRep* symbol = name.GetSymbolRep();
    if (symbol != nullptr) m_members.Erase(m_members.Find(symbol->GetIndex()));
}

CAssociation CAssociationBundle::Iterator::GetAssociation() const {
    // Builds a new association on each call, sharing the name and value. It is null when the body
    // cannot be allocated.
    return CAssociation::Construct(m_at->name, m_at->value);
}

CAssociationBundle::Iterator CAssociationBundle::Begin() const {
    const CAssociationBundleRep* rep = GetBundleRep();
    // A null bundle gives a default Iterator here and in End, so the two ends still pair up.
    return rep != nullptr ? Iterator(rep->GetMembers().Begin()) : Iterator();
}

CAssociationBundle::Iterator CAssociationBundle::End() const {
    const CAssociationBundleRep* rep = GetBundleRep();
    return rep != nullptr ? Iterator(rep->GetMembers().End()) : Iterator();
}

CGeneric CAssociationBundle::Lookup(const CSymbol& name) const {
    const CAssociationBundleRep* rep = GetBundleRep();
    const CBundleMember* member = rep != nullptr ? rep->Find(name) : nullptr;
    // Null comes back both for an absent name and for a stored null value; Contains tells them
    // apart.
    return member != nullptr ? member->value : CGeneric();
}

CGeneric CAssociationBundle::LookupName(const CUniStr& name) const {
    return Lookup(CSymbol::ConstructFromUniStr(name));
}

CGeneric CAssociationBundle::LookupName(const char16_t* name) const {
    return Lookup(CSymbol::ConstructFromWide(name));
}

bool CAssociationBundle::Contains(const CSymbol& name) const {
    const CAssociationBundleRep* rep = GetBundleRep();
    return rep != nullptr && rep->Find(name) != nullptr;
}

void CAssociationBundle::MakeUnique() {
    MakeUniqueRep<CAssociationBundleRep>();
}

void CAssociationBundle::Set(const CSymbol& name, const CGeneric& value) {
    // Tested before MakeUniqueRep, so a call that would store nothing does not touch the body.
    if (name.GetSymbolRep() == nullptr) return;
    MakeUniqueRep<CAssociationBundleRep>()->Store(name, value);
}

void CAssociationBundle::SetNull(const CSymbol& name) {
    // The name stays a member with a null value, so Contains still reports it; this is not an
    // erase.
    Set(name, CGeneric());
}

void CAssociationBundle::SetPath(const CGenericList& path, const CSymbol& name,
                                 const CGeneric& value) {
    if (GetBundleRep() == nullptr) return;
    // The end of the recursion: the path is used up, so the value belongs in this bundle.
    if (path.IsEmpty()) {
        Set(name, value);
        return;
    }
    const CSymbol step = path.GetHead().AsSymbol();
    // `inner` is a separate handle, so changing it does not by itself update this bundle. For path
    // (a, b) and name n, the call takes bundle a, recurses with (b), takes bundle b there, and
    // sets n with an empty path.
    CAssociationBundle inner = Lookup(step).AsBundle();
    inner.SetPath(CGenericList::ConstructFromGeneric(path.GetTail()), name, value);
    // Stores the changed inner bundle back under its name; without this the change would be lost.
    // On return from the recursion b is put back into a, then a into this bundle.
    Set(step, inner);
}

}  // namespace MTBase
