/*
 * Creates, copies, reads and writes number bodies, and lets the handle read its value without a
 * null check.
 */
#include "mt/libraries/mtbase/generic/generic_number.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"

namespace MTBase {

CGenericBodyBase* CGenericNumberRep::Clone() const {
    return new (std::nothrow) CGenericNumberRep(m_value);
}

// Reads the payload only; the kind code that WriteBinary puts first must already have been
// consumed.
void CGenericNumberRep::ReadBinary(CXFile& stream) {
    m_value = MTGenericReadDouble(stream);
}

void CGenericNumberRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericNumber);
    MTGenericWriteDouble(stream, m_value);
}

CUniStr CGenericNumberRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CGenericNumberRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

CGenericNumber CGenericNumber::ConstructFromDouble(double value) {
    return CGenericNumber(new (std::nothrow) CGenericNumberRep(value));
}

// Exact for the whole range: 4294967295 needs 32 bits and a double holds 53.
CGenericNumber CGenericNumber::ConstructFromUnsigned(uint32_t value) {
    return ConstructFromDouble(static_cast<double>(value));
}

// A result of 0.0 may also mean a null handle; GetNumberRep tells the two apart.
double CGenericNumber::GetValue() const {
    const CGenericNumberRep* rep = GetNumberRep();
    return rep != nullptr ? rep->GetValue() : 0.0;
}

}  // namespace MTBase
