// Character classes and mirror images of UTF-16 code units.
//
// Each class is a fixed set of code-unit ranges, independent of any locale;
// the classes are disjoint except that letter-or-digit is exactly the union
// of letter and digit. Surrogates belong to no class.
#pragma once

namespace comserver {

// Letters, and the combining signs counted as letters (the Indic vowel
// signs among them), of the Basic Multilingual Plane of Unicode 3.1; the
// Latin-1 signs U+00A1-U+00BF are punctuation instead.
bool IsUnicodeLetter(char16_t c);
bool IsUnicodeLetterOrDigit(char16_t c);
// Every printable non-alphanumeric ASCII character (symbols included), the
// Latin-1 signs U+00A1-U+00BF, U+00D7, U+00F7 and the punctuation of other
// scripts.
bool IsUnicodePunctuation(char16_t c);
// Spaces and line breaks, U+200B included; U+0085 is a control.
bool IsUnicodeSpace(char16_t c);
bool IsUnicodeControl(char16_t c);
// Decimal digits of every script, and U+00B2, U+00B3, U+00B9 and the
// Ethiopic digits U+1369-U+1371.
bool IsUnicodeDigit(char16_t c);

// Whether `c` has a mirror image in right-to-left text ("(" and ")", "<"
// and ">" ...); when it has and `mirror` is given, the image is stored
// there, else `mirror` is left as it was.
bool GetMirroredChar(char16_t c, char16_t* mirror = nullptr);

}  // namespace comserver
