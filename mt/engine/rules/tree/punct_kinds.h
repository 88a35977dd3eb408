// The punctuation kinds of punctuation tokens: a fixed table of {text,
// kind} rows (the codes are RulePunct in mt/engine/core/rule_keywords.h).
//
// Rows are searched in order and compared byte for byte. They hold the
// single punctuation characters (the kind is the character's code as a
// signed byte) and typographic forms (kinds 1-7), then the same texts with a
// dash before or after them or a tilde before them, as the tokeniser joins
// them. Kind 8 (RulePunct::P_Euro) has no row: the euro sign is a currency
// sign of kind 36 like "$". Texts are Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mt/libraries/objectstate/str_dyn.h"

struct CPunctKindRow {
    const char* text;
    int32_t kind;
};

// The 145 rows in search order.
std::span<const CPunctKindRow> PunctKindTable();
// The kind of the first row whose text is `text`; 0 when none is.
int32_t PunctKindOf(const MTBase::CStrDyn& text);
// The text of the first row of `kind`; empty for 0 or a kind without a row.
MTBase::CStrDyn PunctKindText(int32_t kind);
