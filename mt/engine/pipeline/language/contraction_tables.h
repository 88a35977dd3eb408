// The target-side contraction tables: per target language the rows that
// fuse two adjacent output words ("de" + "el" gives "del"), rewrite a first
// word before certain second words ("a" + "e*" gives "an") or touch up a
// single word, and the language-independent punctuation rows applied
// before them. The generation's appliers walk the rows in table order.
//
// Row syntax: a '*' at the end of a pattern stands for any rest of the
// word, one at the start for any beginning; in a result it stands for the
// same rest of the matched word. "%" as a whole second pattern matches a
// word that begins with a vowel and as a second result leaves the word as
// it is. A leading '`' is the French mute-h marker. "~w~" as a whole
// pattern matches any word, which then replaces "~w~" in the result.
//
// Every table is built once, on first use, and is read-only afterwards;
// references stay valid until the library is unloaded. Texts are
// Windows-1252. Rows are kept exactly as the language data has them,
// duplicates included.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/morphology/lexicon/word_tables.h"
#include "mt/libraries/objectstate/str_dyn.h"

// Row kinds besides MTBase::kContractionFusion (21, two units fused into
// one).
inline constexpr int32_t kContractionWord = 11;     // one unit rewritten
inline constexpr int32_t kContractionRewrite = 22;  // the first and second unit rewritten
// The language of the punctuation rows and of the default record.
inline constexpr int32_t kContractionNoLanguage = 999;

// The number of rows of the language's table: 8, 17, 41, 57, 198 for
// 1000-1004, the stored Portuguese count for 1005, 0 for any other code.
int32_t GetContractionCount(int32_t language);

// Row `index` of the language's table. An index outside the table, and any
// language outside 1000-1005, gives the default record {999, 11, all texts
// empty, classes 0}.
const MTBase::CContractionRule& GetContractionRule(int32_t language, int32_t index);

// The default record GetContractionRule gives outside the tables.
const MTBase::CContractionRule& DefaultContractionRule();

// The nine punctuation rows (language 999, kind 21, no class), applied
// before every language's rows: "." + "." and "," + "." give ".", "," +
// "," gives ",", "," + "?", "!", ";", ":" give the second, "." + "." again,
// and "," + ")" gives ")".
std::span<const MTBase::CContractionRule> PunctuationContractionRules();

// True exactly for French (1003) when `first`, accents folded and
// upper-cased, is "VIEUX" and `second`, folded the same way, ends with "S"
// or is "ET": "vieux" keeps its form there (no "vieil" before a plural or
// "et").
bool CheckFrenchVieux(int32_t language, const MTBase::CStrDyn& first,
                      const MTBase::CStrDyn& second);
