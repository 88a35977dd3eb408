// N-gram profiles: the stored profile of a language and the counts of an
// input text, with their text forms.
//
// Stored form (program resource of type "TRIG" named
// "kTriGramDataSet_<code>_cooked", names matched without regard to case):
// UTF-16LE text beginning with the mark FF FE; lines separated by one LF,
// the last without one; each line is the key, a TAB, the value and a TAB.
// Keys are n-grams of the normalised text (a space is a word boundary);
// the value is the language's top count × 100 / the n-gram's count, so 100
// for the most frequent n-gram, rising for rarer ones. The reader takes a
// value's leading integer ("84.03" reads as 84, no digits as 0), skips a
// line without two TABs and keeps the first of repeated keys.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

using NgramCounts = std::map<std::u16string, int32_t>;

// 60000 for single characters (length <= 1), else 30000: the cost of an
// n-gram the stored profile lacks.
int32_t MissingNgramPenalty(std::size_t length);
// The highest cost of an n-gram the stored profile holds: 40000 or 20000.
int32_t PresentNgramCap(std::size_t length);

// The text of the language's profile resource; empty when it is missing,
// shorter than 2 bytes or without the mark. An odd last byte is dropped.
std::u16string LoadTrigramResource(std::string_view code);

// Calls `line(key, value)` for each profile line holding two TABs.
void ReadProfileLines(std::u16string_view text,
                      const std::function<void(std::u16string_view, int32_t)>& line);

class LanguageProfile {
  public:
    LanguageProfile(std::string code, std::u16string_view text);

    const std::string& Code() const { return m_code; }
    const NgramCounts& Entries() const { return m_entries; }
    bool excluded = false;

    // How far `counts` lie from this profile: the count-weighted mean cost
    // per n-gram, divided by 100. 99999 (or 2000 per key when more) when the
    // counts or the profile are empty.
    float Distance(const NgramCounts& counts) const;

  private:
    std::string m_code;
    NgramCounts m_entries;
};

struct NgramEntry {
    std::u16string key;
    int32_t value;
    // "key\t<100 / value × 100, two decimals>\t\n".
    std::u16string ToText() const;
};

class NgramProfile {
  public:
    explicit NgramProfile(std::string code) : m_code(std::move(code)) {}

    const std::string& Code() const { return m_code; }
    const NgramCounts& Counts() const { return m_counts; }
    int64_t Total() const { return m_total; }
    bool Built() const { return m_built; }
    const std::vector<NgramEntry>& Ranked() const { return m_ranked; }

    // Adds `count` to the key; a key that is one space is ignored. Counts
    // stop at the largest int32 value.
    void Add(std::u16string_view key, int32_t count);
    // Adds the n-grams of `n` units at positions [from, to) with count 1
    // (positions whose n-gram would pass the text's end are left out), then
    // ranks when asked.
    void AddRange(std::u16string_view text, std::size_t from, std::size_t to, int n, bool rank);
    void AddAll(std::u16string_view text, int n, bool rank);
    // Clears the counts; the total stays.
    void ClearCounts() { m_counts.clear(); }
    // The 1000 most frequent n-grams (ties by key), each with the top count
    // × 100 / its count.
    void Rank();

    std::u16string RankedText();
    std::u16string CountsText() const;
    std::u16string StatisticsText() const;
    // Reads the counts form (or the stored form) back and ranks.
    void LoadCounts(std::u16string_view text);

  private:
    std::string m_code;
    NgramCounts m_counts;
    int64_t m_total = 0;
    bool m_built = false;
    std::vector<NgramEntry> m_ranked;
};

}  // namespace comserver
