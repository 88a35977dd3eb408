// RuleParse: the rule-language parser. It reads the tokens of RuleLex
// (rule_lexer.h), checks them against the grammar (rule_grammar.y) and
// builds the compiler's intermediate rules into the compile state's
// procedure (rule_compile_state.h); each completed procedure definition
// leaves its byte-code image in the compile state (the last one wins).
//
// Result: 0 when the whole source was accepted; 1 when the parse stopped
// at an error (the compile state's error flag, line and text are set); 3000
// when no new procedure could be had after a completed one; another
// nonzero value is the status of the procedure under construction at its
// completion (3050 from its limits, ...). On a result other than 0 and 1
// the procedure is freed and the compile state holds none.
//
// An error message that ends with the parser's state text (": " and
// ParseErrorText of the state where the parser stopped) is written only
// when the error text is still empty, so a scanner's message stays.
//
// Limits, each an error naming it: 200 parser stack entries ("parser
// internal stack overflow"), 64 {ALL} markers and 64 open "/" levels of a
// production in a rule, 48 levels of a pattern position and 255 nodes on
// one level.
//
// Process-wide state; one parse at a time (compile_rule_source.h).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr int32_t kRuleParserMaxDepth = 200;
inline constexpr uint32_t kRuleMaxAllMarkers = 64;
inline constexpr uint32_t kRuleMaxProductionLevels = 64;

int32_t RuleParse();

// The settings of the last parse: the last "Stage = n;" (-1 none) and the
// last "Keys = "...";" (empty none).
int32_t RuleParseStage();
CStrDyn RuleParseKeys();

}  // namespace MTBase
