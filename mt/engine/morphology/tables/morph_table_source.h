// The readable text form of a morphology table and its compiler.
//
// One statement per line; "#" at the start of a token starts a comment, so
// texts beginning with "#" are quoted. Texts are bare words or
// double-quoted ("\"" and "\\" escape inside quotes), Windows-1252.
//
//   language <code>                   the table's language (1000-1005):
//                                     each code has a head entry for every
//                                     category the language reads for its
//                                     part of speech (those not given have
//                                     no form); German rules are checked
//                                     for markers
//   kept <n>                          the header's kept value
//   pos <p> base <b> [categories <n>] [labels <text>]
//                                     part of speech p (0-21): base index b,
//                                     n head entries per code at least (so
//                                     no category up to n reads another
//                                     code's), label text (fields "|"-separated)
//   code <c> [map <i>=<v> ...]        morphology code c (1-254) of the last
//                                     pos: its index is c + base; map bytes
//                                     i (0-24) get v (the rest stay 0)
//   cat <n> none                      category n (1-24) of the last code has
//                                     no form (head 255)
//   cat <n> chain <pair> <r1> .. <r6> category n starts a chain: the pair
//                                     text and up to six column rules
//   + <pair> <r1> .. <r6>             the next record of the same chain
//   pattern <text> pos <s> code <r> length <n>
//                                     an attribute-pattern record
//
// A column is "_" for none, or a rule text optionally followed by "~" and
// its flags in decimal (default: 4, the two-part rule, when both the rule
// and the pair text hold a ","). A rule text ending in "{ " (quoted) serves
// generation only: analysis skips a rule whose text ends in a blank, and
// generation leaves the brace part out. In a German table "<G>" and "<A>"
// at the start of a rule write the ge- and adjective-ending markers; a
// German rule that begins with "G", or whose folded text begins with A or
// G (umlauts fold to AE, OE, UE) without being generation-only, is refused,
// because analysis would read it as a marker. Analysis turns a rule back into the pair
// text of the record it stands in. Categories not given read as empty
// (head 0). Equal texts share one pool entry and equal rules one record;
// chain record 255 is never the head of a category.
//
// The compiler refuses, naming the file and line: unknown statements,
// German rules read as markers they do not write,
// numbers out of range, a code whose index another code has, texts over
// 15 characters, label texts over 125, a pool over 4096 bytes, patterns
// over 11 characters, and counts the file cannot hold.
#pragma once

#include <string>

#include "mt/engine/morphology/tables/morph_table_file.h"

namespace MTBase {

// Compiles `source` (read from `fileName`, used in messages). False with
// "file:line: reason" in `error` when the source is refused.
bool CompileMorphTableSource(const std::string& source, const std::string& fileName,
                             CMorphTableFileData& out, std::string& error);

}  // namespace MTBase
