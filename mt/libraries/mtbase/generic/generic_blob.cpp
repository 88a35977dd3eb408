/*
 * Implements the blob value's body: its equality, its two text forms and its binary form. Equality
 * is the one comparison that looks at content; the ordering tests take no account of either
 * operand.
 */
#include "mt/libraries/mtbase/generic/generic_blob.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"

namespace MTBase {

CGenericBodyBase* CGenericBlobRep::Clone() const {
    return new (std::nothrow) CGenericBlobRep(m_blob);
}

bool CGenericBlobRep::IsEqual(const CGenericBodyBase& other) const {
    const auto* blob = dynamic_cast<const CGenericBlobRep*>(&other);
    if (blob == nullptr) return false;
    const CBlobRep* mine = m_blob.GetRep();
    const CBlobRep* theirs = blob->m_blob.GetRep();
    // True here only when neither side has a buffer; a buffer of length 0 still differs from no
    // buffer.
    if (mine == nullptr || theirs == nullptr) return mine == theirs;
    return mine->IsEqual(*theirs);
}

bool CGenericBlobRep::IsLess(const CGenericBodyBase&) const {
    // With false both ways, CompareBody reports two unequal blobs as kUnordered.
    return false;
}
bool CGenericBlobRep::IsLessOrEqual(const CGenericBodyBase&) const {
    return false;
}
bool CGenericBlobRep::IsGreater(const CGenericBodyBase&) const {
    return false;
}
bool CGenericBlobRep::IsGreaterOrEqual(const CGenericBodyBase&) const {
    return false;
}

// WriteBinary stores no payload, so nothing may be consumed here, or the next value would be
// misread.
void CGenericBlobRep::ReadBinary(CXFile&) {}

void CGenericBlobRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericBlob);
}

CUniStr CGenericBlobRep::ToText() const {
    return CUniStr(u"#BLOB#");
}

CUniStr CGenericBlobRep::ToIndentedText(uint32_t) const {
    CUniStr text(u"#BLOB ");
    text.Append(MTGenericNumberText(m_blob.GetLength()));
    text.Append(CUniStr(u" #"));
    return text;
}

}  // namespace MTBase
