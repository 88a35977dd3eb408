/*
 * Replaces accented Latin-1 letters by plain ones through a 64-entry table filled at compile time,
 * and compares two texts on that folded form. FoldAccents applies the table alone, so ASCII
 * capitals keep their case. CompareFoldedPrefix also lowers each character, and folds it before
 * that, because the table is keyed on the original accented characters.
 */
#include "comserver/program/dictionary_access/accent_folding.h"

#include <array>

namespace comserver {

namespace {

// The folded letter of U+00C0 + i, or 0 where the character stays.
constexpr std::array<char16_t, 64> kLatin1Folds = [] {
    std::array<char16_t, 64> folds{};
    auto set = [&](char16_t from, char16_t to, char16_t letter) {
        for (char16_t c = from; c <= to; ++c) folds[c - 0xC0] = letter;
    };
    set(0xC0, 0xC6, u'a');
    set(0xE0, 0xE2, u'a');
    set(0xE4, 0xE4, u'a');
    set(0xC7, 0xC7, u'c');
    set(0xE7, 0xE7, u'c');
    set(0xD0, 0xD0, u'd');
    set(0xFE, 0xFE, u'd');
    set(0xC8, 0xCB, u'e');
    set(0xE8, 0xEA, u'e');
    set(0xCC, 0xCF, u'i');
    set(0xED, 0xEF, u'i');
    set(0xD1, 0xD1, u'n');
    set(0xF1, 0xF1, u'n');
    set(0xD2, 0xD6, u'o');
    set(0xD8, 0xD8, u'o');
    set(0xF3, 0xF4, u'o');
    set(0xF6, 0xF6, u'o');
    set(0xD9, 0xDC, u'u');
    set(0xFA, 0xFA, u'u');
    set(0xFC, 0xFC, u'u');
    set(0xDD, 0xDD, u'y');
    return folds;
}();

char16_t FoldAccent(char16_t c) {
    if (c < 0xC0 || c > 0xFF) return c;
    const char16_t folded = kLatin1Folds[c - 0xC0];
    // Zero marks a character without a fold: ã (U+00E3) sits at index 35, which no range sets, so
    // it comes back unchanged.
    return folded ? folded : c;
}

// The lower-case letter of an ASCII or Latin-1 capital; any other
// character as it is.
char16_t LowerLatin1(char16_t c) {
    // U+00D7 is the multiplication sign, which lies amid the capitals but has no lower-case
    // partner 0x20 above it.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

}  // namespace

std::u16string FoldAccents(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) c = FoldAccent(c);
    return folded;
}

int CompareFoldedPrefix(std::u16string_view a, std::u16string_view b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (i == b.size()) return 1;
        const char16_t x = LowerLatin1(FoldAccent(a[i]));
        const char16_t y = LowerLatin1(FoldAccent(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace comserver
