// Reads the lexer generator's serialized tables ("flex -Cfe
// --tables-file") and the rules of its source into a CDfaTable.
//
// The serialized file is big-endian: a header (magic 0xF13C57B1, u32
// header size, u32 total size, u16 flags, version and name as
// NUL-terminated strings, padded to the header size), then tables, each
// u16 id, u16 flags (1, 2 or 4: entries of 8, 16 or 32 signed bits),
// u32 rows (0 for a one-dimensional table), u32 entries per row, the
// entries and padding to a multiple of 8 bytes. Full tables with
// equivalence classes hold ACCEPT (id 1), EC (id 5, 256 entries) and NXT
// (id 8): from state s on a byte of class c the automaton goes to
// NXT[s][c] when that is positive and stops otherwise; column 0 is the
// end-of-buffer class. Rule numbers above the source's rules (the
// generator's own default and end-of-buffer rules) accept nothing here.
//
// Rules of the source (between the first two "%%" lines): one rule a line,
// a pattern up to the first blank outside quotes and brackets, then an
// action; "return NAME;" gives the token NAME, any other action skips the
// text. Indented lines, comments and empty lines are not rules. Start
// conditions and "|" actions are refused.
#pragma once

#include <string>

#include "platform/lr_parser/dfa_table.h"
#include "platform/lr_parser/lr_table.h"

namespace surface_tables {

// Throws std::runtime_error naming the file (and line for the source).
lr_parser::CDfaTable ReadFlexTables(const std::string& tables, const std::string& tablesName,
                                    const std::string& lexerSource, const std::string& sourceName,
                                    const lr_parser::CLrTable& parser);

}  // namespace surface_tables
