// The rule listing ("rulelist.txt"): the source text of every rule as the
// parser adds it to the procedure, one entry per variant its optional
// nodes give (2^k entries for k optional nodes, at most 32,000).
//
// An entry is the rule-set name (apostrophes as byte 180), a blank, the
// rule's number right-aligned in three places, a tab, an apostrophe
// directly followed by the rule's first line, its further lines (lines of
// blanks left out, carriage returns before a line feed dropped), and a
// line holding only the closing apostrophe. The rule's text has its
// apostrophes written as byte 180 and the escapes of bytes above 127
// turned back into Latin-1 letters where the listing has one (table in
// rule_listing.cpp). Numbers run through a procedure and restart at 1 with
// its first rule.
#pragma once

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CRuleCompileState;
class CIrProcedure;

inline constexpr uint32_t kRuleListingMaxEntries = 32000;

// Takes the text the scanner read since the last rule up to this rule's
// end (the last ";" and its line end) from the compile state, and writes
// the entries to its rule listing file. Write errors are ignored.
void ListRule(CRuleCompileState& compile, CIrProcedure& procedure);

// The rule text as the listing writes it (apostrophes, escapes, closing
// braces).
CStrDyn CleanListingText(const CStrDyn& text);

}  // namespace MTBase
