// The trace names of the rule codes (rule_keywords.h), as rule traces,
// procedure listings and node debug texts print them. Pure mappings over
// fixed tables; safe from any thread.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The node-type trace name; "Unknown" for a code without one (the string
// and auxiliary nodes, 56 and 57, have none). Group type 141 prints as
// "Particle".
CStrDyn RuleNodeTypeName(int32_t code);
// The attribute trace name; empty for a code without one. Attribute 19
// prints as "Particle" and 46 as "Human".
CStrDyn RuleAttributeName(int32_t code);
// The attribute-value trace name; empty for a code without one. 1006,
// 1007 and 1050 print without "MOOD_", 1013 and 1014 without "SX_".
CStrDyn RuleAttributeValueName(int32_t code);
// "InflectWord" for 300; every other intrinsic id prints empty.
CStrDyn RuleIntrinsicName(int32_t code);

}  // namespace MTBase
