// Comparing a browse's search text with the headwords the engine walks
// through: accents folded by a fixed Latin-1 table, letter case ignored for
// ASCII and Latin-1 letters only. Nothing here depends on a locale.
#pragma once

#include <string>
#include <string_view>

namespace comserver {

// `text` with the accented Latin-1 letters of the table below replaced by
// their plain lower-case letter; every other character stays as it is
// (among them the lower-case letters the table lacks: ã å æ ë ì ò õ ø ù û
// ý ÿ ð).
//   a: U+00C0-U+00C6, à á â ä    c: Ç ç    d: Ð þ
//   e: U+00C8-U+00CB, è é ê      i: U+00CC-U+00CF, í î ï
//   n: Ñ ñ                       o: U+00D2-U+00D6, Ø, ó ô ö
//   u: U+00D9-U+00DC, ú ü        y: Ý
std::u16string FoldAccents(std::u16string_view text);

// Folds both texts, then compares at most as many characters as `a` has,
// case ignored: the sign of the first difference, a text that ends first
// being the smaller. Zero when `b` starts with `a`, accents and case aside.
int CompareFoldedPrefix(std::u16string_view a, std::u16string_view b);

}  // namespace comserver
