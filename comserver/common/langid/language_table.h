// The languages the identifier knows: code, English name, whether letters
// are folded to lower case before n-grams are taken, and the n-gram length
// (3, word boundaries included, or 1 for single characters).
#pragma once

#include <span>
#include <string_view>

namespace comserver {

struct LanguageInfo {
    std::string_view name;  // lower case; also names the folding locale
    bool foldCase;
    int ngramLength;
};

struct LanguageRow {
    std::string_view code;
    LanguageInfo info;
};

class LanguageNameTable {
  public:
    // The 18 rows in code order.
    static std::span<const LanguageRow> Rows();
    // The row of `code`, or null.
    static const LanguageInfo* Find(std::string_view code);
};

// The n-gram length of `code`, 3 when the table has no row for it.
int NgramLengthOf(std::string_view code);

}  // namespace comserver
