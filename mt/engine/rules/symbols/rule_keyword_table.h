// The built-in names of the rule language.
#pragma once

namespace MTBase {

// Registers the built-in names in RuleSymbolTable() (rule_symbol_table.h),
// once per process: every later call returns at once. A later registration
// of a name replaces an earlier one, so each fixed name wins over an equal
// part-of-speech name and "Question" ends as attribute 18. The
// part-of-speech names are the two texts of BuildPartOfSpeechDescriptor in
// the default interface language, read from the menu text file.
void InitRuleKeywordTable();

// Tests only: lets the next InitRuleKeywordTable register again.
void ResetRuleKeywordTableOnceFlag();

}  // namespace MTBase
