// The parts of the test component libraries. These libraries link nothing
// of the support layer: they use the symbols of the program that loads
// them, as every component library must.
#pragma once

#include "mt/libraries/mtbase/component/component.h"

namespace plugin {

// A body that tells which library made it ("alpha:Shared").
class CTestBody : public MTBase::CComponentBodyBase {
  public:
    explicit CTestBody(const char16_t* madeBy) : m_madeBy(madeBy) {}
    MTBase::CUniStr GetComponentClassName() const override { return MTBase::CUniStr(m_madeBy); }

  private:
    const char16_t* m_madeBy;
};

class CTestFactory : public MTBase::CComponentInterface {
  public:
    CTestFactory(const char16_t* className, const char16_t* madeBy)
        : m_className(className), m_madeBy(madeBy) {}
    MTBase::CUniStr GetClassName() const override { return MTBase::CUniStr(m_className); }
    void CreateBody(MTBase::CComponent& out) override { out.SetRep(new CTestBody(m_madeBy)); }

  private:
    const char16_t* m_className;
    const char16_t* m_madeBy;
};

}  // namespace plugin
