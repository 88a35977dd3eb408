// What the generated scanner (rule_lexer.l) calls: its input, its actions
// and its failure path. Included only by the generated scanner and by
// rule_lexer.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mt/engine/core/rule_keywords.h"

namespace MTBase {

// Reads at most `max` characters (never more than kRuleLexBlock) from the
// compile driver's source; 0 at the end.
size_t RuleLexInput(char* buffer, size_t max);
// Runs before every action: refuses an overlong token and notes how far
// the scan has come.
void RuleLexBeforeAction(const char* text, size_t length);
// Never returns: ends the scan with ScannerFailure (rule_lexer.cpp).
[[noreturn]] void RuleLexFatal(const char* detail);

int32_t RuleLexNumber(const char* text, size_t length);
int32_t RuleLexString(const char* text, size_t length);
int32_t RuleLexName(const char* text, size_t length);
int32_t RuleLexIllegal();
void RuleLexNewLine();

// The generated scanner's entry and its reset (defined in rule_lexer.l).
int32_t RuleLexNext();
void RuleLexRestart();

}  // namespace MTBase

#define YY_INPUT(buffer, result, max) (result) = MTBase::RuleLexInput((buffer), (max))
#define YY_USER_ACTION MTBase::RuleLexBeforeAction(yytext, yyleng);
#define YY_FATAL_ERROR(message) MTBase::RuleLexFatal(message)
#define YY_NO_UNISTD_H 1
