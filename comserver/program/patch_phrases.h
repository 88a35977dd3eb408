// The patch phrases of a language pair as the translation path uses them:
// each phrase of the loaded user dictionaries with the placeholder that
// hides it from the engine and the translation that replaces the
// placeholder afterwards.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace comserver {

class PatchPhraseList;

struct PatchPhrase {
    std::u16string phrase;
    std::u16string placeholder;
    std::u16string translation;
};

// A pair's records in list order, indexed by the start of their phrases,
// made once when the table is built. Placeholders are those of
// MakePatchPhrasePlaceholder for each record's phrase and position.
class PatchPhraseTable {
  public:
    PatchPhraseTable() = default;
    explicit PatchPhraseTable(std::vector<PatchPhrase> records);

    size_t size() const { return m_records.size(); }
    const PatchPhrase& operator[](size_t i) const { return m_records[i]; }
    // The records whose non-empty phrase may begin at `at` of `text`: those
    // of one unit that is text[at], and those whose first two units are
    // text[at] and text[at + 1]. Their phrases are still to be compared.
    template <typename F>
    void ForEachCandidate(std::u16string_view text, size_t at, F f) const {
        const char16_t first = text[at];
        if (!m_firstUnits[first]) return;
        if (m_singleUnits[first]) Visit(first, f);
        if (at + 1 < text.size() && m_pairs[PairBit(first, text[at + 1])]) {
            Visit((uint32_t{first} << 16) | text[at + 1], f);
        }
    }

  private:
    static size_t PairBit(char16_t first, char16_t second) {
        return (size_t{first} * 0x9E37u ^ second) & 0xFFFFu;
    }
    template <typename F>
    void Visit(uint32_t key, F& f) const {
        const auto found = m_byStart.find(key);
        if (found == m_byStart.end()) return;
        for (const uint32_t i : found->second) f(i);
    }

    std::vector<PatchPhrase> m_records;
    // Quick refusals: the phrases' first units, the one-unit phrases' units,
    // and the first two units of the longer phrases by PairBit (a set bit
    // may be another pair's).
    std::bitset<65536> m_firstUnits;
    std::bitset<65536> m_singleUnits;
    std::bitset<65536> m_pairs;
    // By the phrase's first unit (one-unit phrases) or first two units
    // (first << 16 | second).
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_byStart;
};

// Each pair's table by pair key (source code + target code, "enfr"), built
// on first use and dropped when a list changes or a client asks for a
// reload. Used only under the engine lock.
using PatchPhraseCache = std::map<std::u16string, PatchPhraseTable>;

// "REP", then as many "x" as the phrase length minus the index's digit
// count minus 3 when that is positive, then the decimal index: a phrase
// long enough keeps its length ("REPxxxxxxx12" for twelve characters at
// index 12), a short one gets a longer placeholder ("REP0").
std::u16string MakePatchPhrasePlaceholder(size_t phraseLength, size_t index);

// The table of `lists`, list after list, phrase after phrase; the index of
// a placeholder is its record's position in the table.
PatchPhraseTable BuildPatchPhraseTable(const std::vector<std::unique_ptr<PatchPhraseList>>& lists);

// Replaces every occurrence of the table's non-empty phrases in `text` by
// their placeholders, longer phrases first (equal lengths in table order);
// text already inside an inserted placeholder is left alone. True when
// anything was replaced.
bool ProtectPatchPhrases(const PatchPhraseTable& table, std::u16string& text);

// Replaces every placeholder of the table in `text` by its translation in
// one pass from the left, the longest placeholder that matches at a place
// first ("REPxxx12" before "REPxxx1"); inserted translations are not
// searched again.
void RestorePatchPhrases(const PatchPhraseTable& table, std::u16string& text);

}  // namespace comserver
