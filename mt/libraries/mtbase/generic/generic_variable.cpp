#include "mt/libraries/mtbase/generic/generic_variable.h"

#include <new>

namespace MTBase {

CGenericBodyBase* CGenericVariableRep::Clone() const {
    return CopyVariable();
}

CGenericVariableRep* CGenericVariableRep::CopyVariable() const {
    return new (std::nothrow) CGenericVariableRep(m_name);
}

CGenericVariable CGenericVariable::ConstructFromName(const CUniStr& name) {
    return CGenericVariable(new (std::nothrow) CGenericVariableRep(name));
}

}  // namespace MTBase
