// Builders of tuples, rules and code views for the emitters' tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/ir_test_values.h"
#include "mt/engine/rules/image/procedure_image.h"

namespace MTBase::IrTest {

// Sets no constant; a test that needs one adds it through the procedure's operand tables.
inline CIrNodeRef Tuple(uint8_t opcode, int16_t attrClass, const CTreePos& at) {
    CIrNodeRef tuple;
    tuple.SetOpcode(opcode);
    tuple.SetClass(attrClass);
    tuple.SetPrimaryPosition(at);
    return tuple;
}

// Alternatives are appended in the order given, and without actions the rule gets an empty list.
// The rule's number stays 0, which means unknown.
inline CIrPatternItem Rule(std::initializer_list<CIrNodeListRef> alternatives,
                           const CIrNodeListRef& actions = CIrNodeListRef()) {
    CIrPatternItem rule;
    for (const CIrNodeListRef& alternative : alternatives) rule.condition.Append(alternative);
    rule.actions = actions;
    return rule;
}

// Copies the bytes, so the result stays valid after the image is gone.
inline std::vector<uint8_t> Code(const CProcedureImage& image) {
    return std::vector<uint8_t>(image.GetCode(), image.GetCode() + image.GetCodeLength());
}

}  // namespace MTBase::IrTest
