// CAttrPatternMatcher: derives missing morphology codes and noun genders
// from the attribute-pattern records of a language's morphology table.
//
// A record (16 bytes, kept by the table) is:
//   0   length n of the pattern text (0 to 11)
//   1   11 bytes of pattern text (bytes past n carry no meaning)
//   12  selector: the part of speech the record applies to
//   13  result: the morphology code the record gives
//   14  ending length: the final characters of the word examined (1 to 13)
//   15  reserved
// A record whose text length or ending length is out of range matches
// nothing.
//
// Pattern text: an optional gender prefix ended by ":" (markers of
// GenderMarkerTable), then "!..." (the whole word), "-..." or "=..." (the
// word's ending; in all three "@c" a consonant, "@v" a vowel, "@l" any
// letter, other characters themselves), ">1" (a word shape of the language) or ">2S" (at
// least two vowel closings).
//
// The matcher shares the table (or borrows it, for the table's own use) and
// reads its records in place; it is used by one thread at a time.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/dictionary/attributes/dict_attr_set.h"
#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/morphology/tables/morph_table.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// One row of the gender-marker table; the row after the last has a blank
// marker.
struct GenderMarkerRow {
    char marker;
    uint8_t selector;
    uint32_t bits;
};
// M, F, N and Y for nouns, then the blank row.
std::span<const GenderMarkerRow> GenderMarkerTable();

// One record as stored.
struct AttrPatternRecord {
    uint8_t textLength;
    char text[11];
    uint8_t selector;
    uint8_t result;
    uint8_t endingLength;
    uint8_t reserved;
};
static_assert(sizeof(AttrPatternRecord) == kMorphAttrPatternSize);

inline constexpr uint8_t kNoMorphCode = 0xFF;
inline constexpr uint32_t kAttrMasculine = 0x800;
inline constexpr uint32_t kAttrFeminine = 0x1000;
inline constexpr uint32_t kAttrNeuter = 0x2000;
inline constexpr uint32_t kAttrBothGenders = 0x1000000;
// A noun line flagged so takes the masculine gender when it has none.
inline constexpr uint32_t kAttrMasculineDefault = 0x100000;

class CAttrPatternMatcher {
  public:
    CAttrPatternMatcher() = default;
    CAttrPatternMatcher(const CAttrPatternMatcher&) = delete;
    CAttrPatternMatcher& operator=(const CAttrPatternMatcher&) = delete;
    ~CAttrPatternMatcher() = default;

    int32_t GetStatus() const { return status_; }
    // Shares the table and takes its records (none without a body).
    void SetMorphTable(const CMorphTable& table);
    // Reads the records of a table body the caller keeps alive for the
    // matcher's lifetime (the table's own matcher); null: no records.
    void BorrowTable(const CMorphTableRep* body);
    uint32_t GetRecordCount() const { return count_; }

    // The result of the first record that fits the word (longer endings
    // first, table order within one length); 0xFF when none fits.
    uint8_t ClassifyWord(const CStrDyn& word, uint8_t selector, const CDictAttrSet& attrs) const;
    // Completes every line without a phrase: a guessed gender for a noun
    // without one (not for English), and a morphology code where it is 0
    // (the previous line's when it has the same part of speech and a code,
    // else ClassifyWord). Always true.
    bool FillNounAttributes(CDictionaryDataVirtual& data) const;

    static bool MatchEndingPattern(const CStrDyn& ending, const CStrDyn& pattern);
    bool MatchSyllablePattern(const CStrDyn& word) const;
    static bool MatchGenderMarkers(uint8_t selector, const CDictAttrSet& attrs,
                                   const CStrDyn& pattern);
    static uint32_t CountVowelClosings(const CStrDyn& word);
    // Spanish nouns ending in n, a or d become feminine, all others
    // masculine.
    static void GuessSpanishGender(CDictionaryDataVirtual& data, uint32_t line, int32_t language);

  private:
    const AttrPatternRecord* RecordAt(uint32_t i) const;

    int32_t status_ = 0;
    CMorphTable table_;
    const uint8_t* records_ = nullptr;
    uint32_t count_ = 0;
    int32_t language_ = 999;
};

}  // namespace MTBase
