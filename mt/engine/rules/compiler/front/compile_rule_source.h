// The rule compile driver: compiles the source of one rule set (the body
// of a procedure, without its header) into the stored record of its
// procedure image (procedure_image.h).
//
// CompileRuleSource(source, kind, flag, message, line):
//   1. Kind 17 gives the fixed empty procedure (name "qqq", one Return,
//      no patterns) whatever the source says; the parser does not run.
//   2. Otherwise the source is wrapped in a header by kind ("Procedure" for
//      10, 11 and unknown kinds, "DepthTraverse" 12, "RightReduce" 13,
//      "TopTraverse" 14, "VERBFRAME" 15, "REDUCESETXXX" 16, "BottomUp"
//      18), a blank, "XXXYYYZZZ", "()\n    {\n" in front and "\n}\n"
//      behind, escaped (EscapeRuleSource) and parsed (RuleParse).
//   3. A message beginning with "FromAPI :" names the rule set: the rest
//      is the name; a name beginning with "@?*%_" loses those five
//      characters and `flag` asks for the optimising emitter, any other
//      name lets `flag` write the listing files ("rulelist.txt" and
//      "propkeys.txt", appended to, in the listing folder); the message is
//      emptied. Any other message leaves the name as it was and `flag`
//      asks for the optimising emitter.
//   4. When the text declares another procedure kind (a Traverse setting:
//      the parse stops with "Type change"), the text is compiled once more
//      under a header of the declared kind.
// Result: the stored record, the message emptied and the line 0; or, on
// failure, an empty result with the message ("Out of Memory", the
// parser's error text, "Compile failed!" or "Error generating object
// code") and the line of the rule-set text where the parser stopped,
// counted from 0 (0 when unknown).
//
// One compile runs at a time in the process: CompileRuleSource holds
// RuleCompileMutex() throughout; a caller that reads the stage and keys
// the compile left (RuleParseStage, RuleParseKeys, rule_parse.h) takes
// the mutex around the compile and the reads.
#pragma once

#include <cstdint>
#include <mutex>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

CStrDyn CompileRuleSource(const CStrDyn& source, int32_t kind, bool flag, CStrDyn& message,
                          int32_t& line);

// The process-wide mutex of compiles (recursive: CompileRuleSource takes
// it again under a caller that holds it).
std::recursive_mutex& RuleCompileMutex();

// The folder of the listing files; "" (the default) means the current
// folder. Set once before compiling.
void SetRuleListingFolder(const CStrDyn& folder);

// The header keyword of a procedure kind (the table above).
const char* RuleHeaderKeyword(int32_t kind);

// The scanner's input: hands out the next at most `max` characters of the
// compile state's source into `buffer` and their number in `count` (0 at
// the end), first moving the rest of the previous block (after the
// header) to the consumed text.
void ReadRuleSourceBlock(char* buffer, int32_t& count, int32_t max);

}  // namespace MTBase
