// RuleCodeName: the rule compiler's own names of attribute codes, of
// attribute-value codes and of morphology forms, as its listings and
// property-key lines print them. These texts differ from the engine's
// trace names (rule_code_names.h) on purpose and are kept apart. A pure
// mapping over fixed tables; safe from any thread.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// Kind 1: attributes (0-78) and attribute values (1000-1101).
inline constexpr int32_t kRuleCodeAttribute = 1;
// Kind 3: morphology forms (0-71).
inline constexpr int32_t kRuleCodeMorphologyForm = 3;

// The name of `code` in the section of `kind`; empty for a code without a
// name and for any other kind.
CStrDyn RuleCodeName(int32_t code, int32_t kind);

}  // namespace MTBase
