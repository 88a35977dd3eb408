/*
 * Makes variable bodies and hands both text forms to the shared generic writer, which prints a
 * variable as its bare name.
 */
#include "mt/libraries/mtbase/generic/generic_variable.h"

#include <new>

#include "mt/libraries/mtbase/generic/generic_text_writer.h"

namespace MTBase {

// Goes through the virtual CopyVariable, so a subclass overriding that also changes what Clone
// returns.
CGenericBodyBase* CGenericVariableRep::Clone() const {
    return CopyVariable();
}

CGenericVariableRep* CGenericVariableRep::CopyVariable() const {
    return new (std::nothrow) CGenericVariableRep(m_name);
}

CUniStr CGenericVariableRep::ToText() const {
    return MTGenericBodyToText(*this);
}

CUniStr CGenericVariableRep::ToIndentedText(uint32_t options) const {
    return MTGenericBodyToIndentedText(*this, options);
}

CGenericVariable CGenericVariable::ConstructFromName(const CUniStr& name) {
    return CGenericVariable(new (std::nothrow) CGenericVariableRep(name));
}

}  // namespace MTBase
