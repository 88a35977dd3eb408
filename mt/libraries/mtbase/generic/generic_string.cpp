/*
 * Gives the string value its copy, binary and text forms, plus the handle's way in and out.
 * WriteBinary puts the kind code before the units while ReadBinary takes units alone, so the code
 * must already be consumed when a body is asked to read.
 */
#include "mt/libraries/mtbase/generic/generic_string.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {

// Returns null when memory runs out, where ConstructFromText throws.
CGenericBodyBase* CGenericStringRep::Clone() const {
    return new (std::nothrow) CGenericStringRep(m_text);
}

void CGenericStringRep::ReadBinary(CXFile& stream) {
    m_text = MTGenericReadUnits(stream);
}

void CGenericStringRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericString);
    MTGenericWriteUnits(stream, m_text);
}

CUniStr CGenericStringRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CGenericStringRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

CGenericString CGenericString::ConstructFromText(const CUniStr& text) {
    auto* rep = new (std::nothrow) CGenericStringRep(text);
    // The nothrow new reports failure as null, which becomes the library's own exception here.
    if (rep == nullptr) throw CMemoryError();
    return CGenericString(rep);
}

CUniStr CGenericString::GetText() const {
    const CGenericStringRep* rep = GetStringRep();
    return rep != nullptr ? rep->GetText() : CUniStr();
}

}  // namespace MTBase
