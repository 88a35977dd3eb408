// The kinds of source tokens: words, numbers and punctuation, told apart by
// the classes of their characters, and the test for currency amounts among
// words the lexicon does not know.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

// Character classes of the token table (Windows-1252 bytes).
enum TokenCharClass : uint8_t {
    kCharLetter = 1,  // letters, '$' and '_'
    kCharDigit = 2,
    kCharPunct = 3,
    kCharControl = 4,
    kCharEnd = 5,  // NUL
    kCharSpace = 7,
    kCharTab = 8,
    kCharHyphen = 10,
};

// The kinds ClassifyTokenText answers.
enum TokenKind : int32_t { kTokenWord = 0, kTokenNumber = 1, kTokenPunct = 2 };

// The class of one byte.
uint8_t GetTokenCharClass(uint8_t byte);

// A word when any character is a letter ("$25" and "US$25" are words), else
// a number when any is a digit ("3/4", "-12"), else punctuation when any is
// punctuation or a hyphen ("--"); a text of only blanks and controls, and
// the empty text, count as a word. Every byte of the string is looked at,
// NUL bytes included.
int32_t ClassifyTokenText(const MTBase::CStrDyn& text);

// Whether a token is a Spanish opening mark ("\xBF", "\xA1" in
// Windows-1252), which makes no node of the parse tree: the translation
// takes its marks from the closing ones.
bool IsInvertedMark(const MTBase::CStrDyn& text);

// Whether the NUL-terminated text reads as an amount other than zero: a
// leading "US$", "CAN$" or "AUS$" (case-sensitive) is skipped, then one
// '-' or '+'; then digits are read, skipping blanks, controls, bytes from
// 0x80 and '$', until any other character. "US$1 000", "$1.50" (the digits
// before the point) and "5th" are amounts; "$0.50", a text without digits
// and null are not. However many digits there are, the value read is never
// taken as zero once a digit other than 0 was seen.
bool ParseAmount(const char* text);
