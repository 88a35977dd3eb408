// CGenericVariable: a generic value naming a variable.
//
// Variables compare by their names as strings do (code-unit order). They
// have no binary form: writing one throws 10002 "illegal operation".
#pragma once

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/strings/match_mode.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CGenericVariableRep : public TGenericBody<CGenericVariableRep> {
  public:
    explicit CGenericVariableRep(const CUniStr& name)
        : TGenericBody(kGenericVariable), m_name(name) {}

    // The same as CopyVariable.
    CGenericBodyBase* Clone() const override;
    // A new variable body (count 0) with the same name; null when it cannot
    // be allocated.
    virtual CGenericVariableRep* CopyVariable() const;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    bool IsEqualTo(const CGenericVariableRep& other) const { return m_name.Equals(other.m_name); }
    bool IsLessThan(const CGenericVariableRep& other) const {
        return m_name.Compare(other.m_name) == kMTCompareLess;
    }
    bool IsLessOrEqualTo(const CGenericVariableRep& other) const {
        return m_name.Compare(other.m_name) != kMTCompareGreater;
    }

    const CUniStr& GetName() const { return m_name; }

  private:
    CUniStr m_name;
};

class CGenericVariable : public CGeneric {
  public:
    CGenericVariable() = default;
    // Takes a reference on `rep` (may be null).
    explicit CGenericVariable(CGenericVariableRep* rep) : CGeneric(rep) {}

    // As CGeneric's, but only the null value or a variable is taken; any
    // other value throws (10003, 11001) and the handle keeps its value.
    void Parse(const CUniStr& text) { ParseKind(text, &IsBodyOf<CGenericVariableRep>); }
    void ReadBinary(CXFile& stream) { ReadBinaryKind(stream, &IsBodyOf<CGenericVariableRep>); }

    // A variable holding `name` unchanged; null when the body cannot be
    // allocated.
    static CGenericVariable ConstructFromName(const CUniStr& name);

    const CGenericVariableRep* GetVariableRep() const {
        return dynamic_cast<const CGenericVariableRep*>(GetRep());
    }
};

}  // namespace MTBase
