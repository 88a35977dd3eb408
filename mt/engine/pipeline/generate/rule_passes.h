// The passes in which the target clean-up tries a contraction row: the row
// as written, then with capitals. A row of kind 11 or 21 has three passes
// (as written; the first letter of its first text and result that is not a
// star capitalised; first, second and result in capitals); a row of kind
// 22 up to five (as written; first and result capitalised, unless one of
// them begins with a star; all four capitalised, unless first or result
// begins with a star or second with "%"; second and second result
// capitalised, unless second begins with "%"; all four in capitals). In
// every pass the result (kind 11: the second text) loses a leading star,
// and the last result (kinds 11 and 21: the result; kind 22: the second
// result) a trailing one.
//
// The passes of the built-in tables are prepared once, on first use, and
// are read-only afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "mt/engine/morphology/lexicon/word_tables.h"
#include "mt/libraries/objectstate/str_dyn.h"

// One side of a pair row in a pass: its text without the star that makes
// it a pattern (a leading one on the first side, a trailing one on the
// second), or "~w~" ("~W~" in capitals) standing for any unit.
struct CSidePattern {
    MTBase::CStrDyn core;
    bool starred = false;
    bool anyWord = false;
};

struct CRulePass {
    MTBase::CStrDyn first;
    MTBase::CStrDyn second;  // kind 11: empty
    MTBase::CStrDyn result;  // kind 11: the row's second text
    MTBase::CStrDyn secondResult;
    CSidePattern firstSide;
    CSidePattern secondSide;
    // Kind 21: neither side a pattern nor holding "~w~"; kind 22: neither
    // side starred.
    bool literal = false;
};

// The passes of a row, in order.
std::vector<CRulePass> PrepareRulePasses(const MTBase::CContractionRule& rule);

// The prepared passes of PunctuationContractionRules, row by row.
std::span<const std::vector<CRulePass>> PunctuationRulePasses();
// The prepared passes of the language's table rows, row by row (as many as
// the table holds; none for a language without a table).
std::span<const std::vector<CRulePass>> LanguageRulePasses(int32_t language);
