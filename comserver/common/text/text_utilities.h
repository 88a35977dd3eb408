// Small string operations of the engine driver and the options object.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace comserver {

// The pieces of `text` between the separators, each trimmed of spaces
// (U+0020 only) and left out when then empty. The piece after the last
// separator counts only when an earlier piece was kept. When no piece is
// kept, the list is the whole text, untrimmed: "  abc  " and ",abc" stay
// whole, and "" gives one empty element.
std::vector<std::u16string> SplitWide(std::u16string_view text, char16_t separator);

// Shields characters the engine must not see behind placeholder characters
// for the length of one engine call, and puts them back afterwards. The
// candidates "^", "$", "#", "@" and "&" are tried in this order, each at most
// once; a candidate that occurs in the text it is tried against is skipped
// for good. Owned by one thread.
class CharPlaceholders {
  public:
    // The placeholder of `c`: the one recorded earlier, else the next
    // candidate absent from `text`, else, when all five are spent, `c`
    // itself (left unprotected). The caller replaces `c` by it in the text
    // it hands to the engine.
    char16_t Protect(char16_t c, std::u16string_view text);

    // Replaces every recorded placeholder in `text` by its character, pair
    // by pair in the order recorded.
    void Restore(std::u16string& text) const;

  private:
    std::vector<std::pair<char16_t, char16_t>> m_pairs;  // character, placeholder
    int m_candidate = -1;                                // last candidate tried
};

// Fills numbered placeholders "<1>" to "<9>": the k-th argument replaces the
// placeholder numbered k wherever it stands, when each number occurs once.
// In general every "<" is a placeholder; scanning from the left (the scan
// resumes two units after each "<"), one whose digit d (the unit after it,
// "1" being 1) is at most the count seen so far goes to place d, moving later
// places on, else to the end; argument i fills place i. So '<1> and <1>'
// with "x" and "y" gives 'y and x'. A place without an argument stays text.
// A placeholder is its "<" and the two units after it, fewer when the next
// "<" or the end of the text comes sooner.
std::string FormatPlaceholders(std::string_view format, const std::vector<std::string>& arguments);

// A copy with every CR LF and every lone CR turned into LF.
std::u16string NormalizeLineEnds(std::u16string_view text);

// The index of the first occurrence of `sought` in `text`, ignoring the case
// of ASCII letters; -1 when absent or when either text is empty.
std::ptrdiff_t FindNoCase(std::string_view text, std::string_view sought);
std::ptrdiff_t FindNoCaseW(std::u16string_view text, std::u16string_view sought);

}  // namespace comserver
