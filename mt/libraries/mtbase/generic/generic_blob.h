// CGenericBlobRep: the blob value (kind 13), a shared byte buffer.
//
// Equal when both have no buffer or both have buffers of equal length and
// bytes; the four ordering tests always answer false, so a set holds at
// most one blob value. A clone shares the buffer. Binary form: the kind
// code alone (the bytes are not stored). Text: "#BLOB#" compact, "#BLOB "
// the byte count and " #" indented.
#pragma once

#include "mt/libraries/mtbase/generic/blob_rep.h"
#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"

namespace MTBase {

class CGenericBlobRep : public CGenericBodyBase {
  public:
    CGenericBlobRep() : CGenericBodyBase(kGenericBlob) {}
    explicit CGenericBlobRep(const CBlob& blob) : CGenericBodyBase(kGenericBlob), m_blob(blob) {}

    CGenericBodyBase* Clone() const override;
    bool IsEqual(const CGenericBodyBase& other) const override;
    bool IsLess(const CGenericBodyBase& other) const override;
    bool IsLessOrEqual(const CGenericBodyBase& other) const override;
    bool IsGreater(const CGenericBodyBase& other) const override;
    bool IsGreaterOrEqual(const CGenericBodyBase& other) const override;
    bool IsNotEqual(const CGenericBodyBase& other) const override { return !IsEqual(other); }
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    CBlob& BlobRef() { return m_blob; }
    const CBlob& BlobRef() const { return m_blob; }
    void SetBlob(const CBlob& blob) { m_blob = blob; }

  private:
    CBlob m_blob;
};

}  // namespace MTBase
