// The text a rule-parse error message ends with, chosen by the parser
// state where the parse stopped.
//
// Every state of the generated parser whose first kernel item belongs to
// one of the grammar's nonterminals maps to the menu-text entry 390 + the
// nonterminal's place in the grammar (RuleSource 0, SourceStart 1 ...
// ValueOperand 75; cmake/RuleParserStates.cmake builds the table from the
// parser generator's report); the entry is read from section 9 of the menu
// text file.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr uint32_t kParseErrorFirstEntry = 390;
inline constexpr uint32_t kParseErrorLastEntry = 470;
inline constexpr uint32_t kParseErrorSection = 9;
inline constexpr int32_t kParseErrorNoEntry = -1;

// The menu-text entry of a parser state; kParseErrorNoEntry for a state
// without one and for a number that is no state.
int32_t ParseErrorEntry(uint32_t state);

// MenuTextLookup of the state's entry in section 9 ("***" when the file
// does not yield it); empty for a state without an entry.
CStrDyn ParseErrorText(uint32_t state);

// The number of parser states.
uint32_t RuleParserStateCount();

}  // namespace MTBase
