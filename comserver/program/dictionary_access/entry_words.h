// Small text operations of browsing and entry editing: head-word marks in
// phrases, hexadecimal digits and the texts of dictionary ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace comserver {

// The value of one character read as a digit: its low eight bits as a
// signed byte b; "a"-"z" give b - 87, "A"-"Z" b - 55, any other b - 48. For
// a hexadecimal digit this is its ordinary value.
int HexDigitValue(char16_t c);

// The digits of `text` from first to last, each step multiplying by 16 and
// adding HexDigitValue; the arithmetic wraps at 32 bits.
int32_t HexDigitsToInt(std::u16string_view text);

// True for a non-empty text of 0-9, A-F and a-f only.
bool IsHexDigits(std::u16string_view text);

// The phrase's words (split at blanks, SplitWide) joined by single blanks,
// "*" written directly behind every word equal to `headword`; a phrase of
// fewer than two words unchanged. "take off", "take" gives "take* off".
std::u16string MarkHeadwordInPhrase(std::u16string_view phrase, std::u16string_view headword);

// `text` without any "*".
std::u16string StripAsterisks(std::u16string_view text);

// The reverse of MarkHeadwordInPhrase: a text of two or more words comes
// back joined by single blanks with the "*" of each marked word (two or
// more characters ending in "*") dropped; *headWord gets the last marked
// word. A text of fewer than two words comes back unchanged, *headWord
// empty.
std::u16string StripHeadMarker(std::u16string_view text, std::u16string* headWord);

// The attribute word of a gender name: "Both" gives "BothGenders", any
// other name itself.
std::u16string GenderAttributeWord(std::u16string_view gender);

// A dictionary id as the engine's "domain=" value: "0x" and six
// hexadecimal digits (26 gives "0x00001a"), but 0 gives "00000000".
std::u16string FormatDomainId(int32_t id);

// A number as a pattern code: "0x" and eight hexadecimal digits (26 gives
// "0x0000001a").
std::u16string FormatPatternCode(int32_t value);

}  // namespace comserver
