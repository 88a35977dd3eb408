// The scanner as the generated parser calls it (rule_grammar.y): the
// token's value, the parser stack's depth and its top state.
#pragma once

#include <cstdint>

#include "mt/engine/rules/symbols/rule_symbol_info.h"

namespace MTBase::RuleFront {

// RuleLex with a negative token (an illegal character) made 0, the end of
// the input; at kRuleParserMaxDepth stack entries the stack-overflow error
// and ScannerFailure instead.
int yylex(CRuleSymbolInfo* value, int32_t depth, int32_t state);

}  // namespace MTBase::RuleFront
