/*
 * Keeps distinct generic values in order, and stores and compares them as one value. Reading and
 * inserting both go through the member set's Insert, which maintains order and uniqueness, and the
 * comparison operators all rest on CompareTo. Changes made through the handle first obtain a
 * private body, while lookups and iteration use the current one.
 */
#include "mt/libraries/mtbase/generic/generic_set.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/generic/member_order.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

struct CSetPairOrder {
    static EGenericOrder Compare(const CGeneric& a, const CGeneric& b) {
        return MTGenericCompare(a.GetRep(), b.GetRep());
    }
};

}  // namespace

CGenericSetRep::CGenericSetRep(const Members& members) : TGenericBody(kGenericSet) {
    m_members.CopyFrom(members);
}

CGenericBodyBase* CGenericSetRep::Clone() const {
    // The nothrow form covers only the body itself; copying the members can still throw
    // CMemoryError. Catching it leaves callers one failure to check, a null result.
    try {
        return new (std::nothrow) CGenericSetRep(m_members);
    } catch (const CMemoryError&) {
        return nullptr;
    }
}

void CGenericSetRep::ReadBinary(CXFile& stream) {
    // Each member takes at least its kind code.
    const int32_t count = MTGenericReadCount(stream, 4);
    for (int32_t i = 0; i < count; ++i) {
        CGeneric member;
        member.ReadBinary(stream);
        // The stored order is not relied on: 3, 1, 3 in the stream becomes the set 1, 3.
        m_members.Insert(member);
    }
}

void CGenericSetRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericSet);
    MTGenericWriteInt32(stream, m_members.GetCount());
    for (auto it = m_members.Begin(); it != m_members.End(); ++it) it->WriteBinary(stream);
}

CUniStr CGenericSetRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CGenericSetRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

EGenericOrder CGenericSetRep::CompareTo(const CGenericSetRep& other) const {
    return MTCompareMembers<CSetPairOrder>(m_members, other.m_members);
}

bool CGenericSetRep::IsEqualTo(const CGenericSetRep& other) const {
    return CompareTo(other) == EGenericOrder::kEqual;
}

bool CGenericSetRep::IsLessThan(const CGenericSetRep& other) const {
    return CompareTo(other) == EGenericOrder::kLess;
}

bool CGenericSetRep::IsLessOrEqualTo(const CGenericSetRep& other) const {
    return MTOrderIsLessOrEqual(CompareTo(other));
}

// For a null handle Begin and End both give a default iterator; these compare equal, so a loop
// runs zero times.
CGenericSet::Iterator CGenericSet::Begin() const {
    const CGenericSetRep* rep = GetSetRep();
    return rep != nullptr ? Iterator(rep->GetMembers().Begin()) : Iterator();
}

CGenericSet::Iterator CGenericSet::End() const {
    const CGenericSetRep* rep = GetSetRep();
    return rep != nullptr ? Iterator(rep->GetMembers().End()) : Iterator();
}

bool CGenericSet::Contains(const CGeneric& value) const {
    const CGenericSetRep* rep = GetSetRep();
    return rep != nullptr && rep->GetMembers().Find(value) != rep->GetMembers().End();
}

void CGenericSet::MakeUnique() {
    MakeUniqueRep<CGenericSetRep>();
}

void CGenericSet::Insert(const CGeneric& value) {
    // The private body comes first, so handles that shared the old one keep their members. This
    // happens even if `value` turns out to be present already.
    MakeUniqueRep<CGenericSetRep>()->Insert(value);
}

}  // namespace MTBase
