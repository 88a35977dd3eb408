// The rule-language scanner: cuts the text that the compile driver hands
// out (ReadRuleSourceBlock, compile_rule_source.h) into the tokens of the
// rule parser. Rules, in priority order (the longest match wins, then the
// earlier rule); state INITIAL unless stated:
//   blanks, tabs, carriage returns           skipped
//   < > . ! = == != ==> ( ) , ; / \ + { } [ ] : && ||   punctuation tokens
//   digits                                   a number (Constant), its value
//   "..." without newline; \" and \\ inside  a String, its value the text
//                                            between the quotes unescaped
//                                            (UnescapeRuleText)
//   newline                                  counts a line
//   letter, then letters, digits, _          a name (LexRuleIdentifier)
//   // to a newline                          a comment; counts a line
//   /* ... */                                a comment (state COMMENT);
//                                            its newlines count lines
//   any other character                      "Error in lex\n" to the trace
//                                            hook; the result -4711
// Lines are counted in the compile state's current line.
//
// A token (skipped ones included) of more than 255 characters fails with
// "scanner input buffer overflowed", a newline and the start of the token;
// any internal failure of the scanner gives "scanner internal error" and
// the same detail. A failure replaces the compile state's error text and
// RuleLex answers ScannerFailure (355).
//
// All state is process-wide and serves one compile at a time.
#pragma once

#include <cstdint>

#include "mt/engine/rules/symbols/rule_symbol_info.h"

namespace MTBase {

inline constexpr int32_t kRuleLexIllegal = -4711;
inline constexpr uint32_t kRuleLexMaxToken = 255;
// The scanner asks the source reader for at most this many characters.
inline constexpr int32_t kRuleLexBlock = 128;

// The next token (RuleToken numbers; 0 at the end of the input). Numbers,
// strings and names leave their value in `value`; other tokens leave it
// unchanged.
int32_t RuleLex(CRuleSymbolInfo& value);

// Starts a fresh scan: the current line becomes 0, the state INITIAL and
// nothing is buffered.
void ResetRuleLexer();

// The action of a name: its value from the symbol table (an unknown name
// is entered as an identifier) into `value`, and its token.
int32_t LexRuleIdentifier(const char* text, uint32_t length, CRuleSymbolInfo& value);

}  // namespace MTBase
