// Test support: a stand-in for the server's surface parser, which cuts a
// sentence into the token triples {text, format data, kind tag} the
// sentence builder reads.
//
// Tokens are cut at blanks. A markup tag "<...>" is one token of kind
// "AngleBracketTag". Opening punctuation ( [ { and the inverted marks, and
// closing punctuation . , ; : ! ? ) ] } are detached from the ends of a
// word (inside it they stay: "1.50", "U.S", "and/or"), except that a word
// of at most three characters starting with a capital keeps its full stop
// when more text follows ("Dr. Smith"). Quotes at the ends
// become the parser's markers: '"' opening a word "\"-", closing one "-\"";
// '\'' opening a word "'-", closing one "-'"; inside a word it stays.
// Format data and kind tags of other tokens are empty.
#pragma once

#include <string_view>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"

namespace MTBase::testing {

// The tokens of a Windows-1252 sentence. When `record` is given, its map's
// first array becomes one start offset per token.
CStrTripleList CutTokens(std::string_view text, CAlignmentRecord* record = nullptr);

// Makes `offsets` the record's token start offsets (the first array of its
// alignment map).
void SetTokenOffsets(CAlignmentRecord& record, const CArrayDyn<int32_t>& offsets);

}  // namespace MTBase::testing
