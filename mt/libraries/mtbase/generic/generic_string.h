// CGenericString: a generic value holding a UTF-16 text.
//
// Strings are equal when their units are; they order by UTF-16 code units
// compared as unsigned numbers from the left, a proper prefix first (no
// case folding).
#pragma once

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/strings/match_mode.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CGenericStringRep : public TGenericBody<CGenericStringRep> {
  public:
    explicit CGenericStringRep(const CUniStr& text) : TGenericBody(kGenericString), m_text(text) {}

    CGenericBodyBase* Clone() const override;
    // Payload: the text's units (generic_binary.h).
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    bool IsEqualTo(const CGenericStringRep& other) const { return m_text.Equals(other.m_text); }
    bool IsLessThan(const CGenericStringRep& other) const {
        return m_text.Compare(other.m_text) == kMTCompareLess;
    }
    bool IsLessOrEqualTo(const CGenericStringRep& other) const {
        return m_text.Compare(other.m_text) != kMTCompareGreater;
    }

    const CUniStr& GetText() const { return m_text; }

  private:
    CUniStr m_text;
};

class CGenericString : public CGeneric {
  public:
    CGenericString() = default;
    // Takes a reference on `rep` (may be null).
    explicit CGenericString(CGenericStringRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a string is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CGenericStringRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CGenericStringRep>); }

    // A string value holding (a share of) `text`; CMemoryError when the body
    // cannot be allocated.
    static CGenericString ConstructFromText(const CUniStr& text);

    const CGenericStringRep* GetStringRep() const {
        return dynamic_cast<const CGenericStringRep*>(GetRep());
    }
    // The text; empty for the null string.
    CUniStr GetText() const;
};

}  // namespace MTBase
