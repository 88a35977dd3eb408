// Reads the generator's XML report of an LALR(1) grammar ("bison --xml")
// into a CLrTable and names its productions.
//
// The report gives the rules (number, left-hand side, right-hand symbols),
// the terminals and nonterminals with their symbol numbers, and per state
// its shifts, gotos, explicit errors and enabled reductions ("$default" for
// the default reduction, "accept" for rule 0). Terminal numbers are the
// symbol numbers; a nonterminal's number is its symbol number less the
// number of terminals.
#pragma once

#include <map>
#include <string>

#include "platform/lr_parser/lr_table.h"

namespace surface_tables {

struct CBisonGrammar {
    lr_parser::CLrTable table;
    // "<lhs>_<n>" (the n-th rule of that left-hand side, from 1) to the
    // rule number, for every rule but 0.
    std::map<std::string, int> productions;
};

// Throws std::runtime_error with "file:line: what" on a malformed report.
CBisonGrammar ReadBisonReport(const std::string& xml, const std::string& fileName);

}  // namespace surface_tables
