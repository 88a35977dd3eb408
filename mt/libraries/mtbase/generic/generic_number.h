// CGenericNumber: a generic value holding a 64-bit IEEE double.
//
// Numbers are equal and ordered as doubles, except that NaN, which no
// double order places, is equal to every NaN and above every other number:
// sets and bundles keep their members in this order, which must place
// every value.
#pragma once

#include <cmath>
#include <cstdint>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"

namespace MTBase {

class CGenericNumberRep : public TGenericBody<CGenericNumberRep> {
  public:
    explicit CGenericNumberRep(double value) : TGenericBody(kGenericNumber), m_value(value) {}

    CGenericBodyBase* Clone() const override;
    // Payload: the 8 bytes of the double (generic_binary.h).
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    bool IsEqualTo(const CGenericNumberRep& other) const {
        return m_value == other.m_value || (std::isnan(m_value) && std::isnan(other.m_value));
    }
    bool IsLessThan(const CGenericNumberRep& other) const {
        return std::isnan(other.m_value) ? !std::isnan(m_value) : m_value < other.m_value;
    }
    bool IsLessOrEqualTo(const CGenericNumberRep& other) const {
        return std::isnan(other.m_value) || m_value <= other.m_value;
    }

    double GetValue() const { return m_value; }

  private:
    double m_value;
};

class CGenericNumber : public CGeneric {
  public:
    CGenericNumber() = default;
    // Takes a reference on `rep` (may be null).
    explicit CGenericNumber(CGenericNumberRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a number is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CGenericNumberRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CGenericNumberRep>); }

    // The handle stays null when the body cannot be allocated.
    static CGenericNumber ConstructFromDouble(double value);
    static CGenericNumber ConstructFromUnsigned(uint32_t value);

    const CGenericNumberRep* GetNumberRep() const {
        return dynamic_cast<const CGenericNumberRep*>(GetRep());
    }
    // The value; 0.0 for the null number.
    double GetValue() const;
};

}  // namespace MTBase
