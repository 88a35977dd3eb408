// CWordIndexTable: where each word of one side of a segment lies, as an
// array whose entry at position k describes word k: its unit (the piece of
// text it came from), its character offset within the unit and its length.
// One unit may hold several words.
//
// An array of the object-state layer (array_dyn.h): reads past the end give
// the default entry {-1, -1, 0, 0}; a failed allocation sets the state to
// 3000. Word and unit numbers compare as signed numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/core/str_triple_list.h"
#include "mt/libraries/objectstate/array_dyn.h"

namespace MTBase {

struct CWordIndexEntry {
    int32_t word = -1;
    int32_t unit = -1;
    int32_t offset = 0;  // characters from the start of the unit
    int32_t length = 0;  // characters
};

class CWordIndexTable : public CArrayDyn<CWordIndexEntry> {
  public:
    CWordIndexTable() = default;
    // A copy without the other's error sink.
    CWordIndexTable(const CWordIndexTable& other) : CArrayDyn() { Assign(other); }
    CWordIndexTable& operator=(const CWordIndexTable& other) {
        Assign(other);
        return *this;
    }

    using CArrayDyn::Add;
    bool Add(int32_t word, int32_t unit, int32_t offset, int32_t length) {
        return CArrayDyn::Add(CWordIndexEntry{word, unit, offset, length});
    }

    // Empties the table, then gives triple i of the list the entry {i, i, 0,
    // length of the triple's first string}: one word per unit.
    void BuildFromList(const CStrTripleList& list);

    // Copies unit, offset and length of the first entry of `word`; leaves
    // them unchanged when there is none. False when there is none.
    bool FindWord(int32_t word, int32_t& unit, int32_t& offset, int32_t& length) const;
    // The word of the first entry at that unit and offset; -1 when none.
    int32_t FindWordAt(int32_t unit, int32_t offset) const;
    // The unit of the first entry of `word`; -1 when none.
    int32_t GetUnitOfWord(int32_t word) const;
    // The largest word (unit) number in the table plus one; 0 when empty.
    int32_t GetWordCount() const;
    int32_t GetUnitCount() const;
    // For callers asking about many words: the position of every word below
    // the table's size, in one pass (entry w is the position of word w's
    // first entry, -1 when it has none). FindWord and GetUnitOfWord through
    // such an answer for this table give what they give without it.
    std::vector<int32_t> GetPositionsOfWords() const;
    bool FindWord(const std::vector<int32_t>& positions, int32_t word, int32_t& unit,
                  int32_t& offset, int32_t& length) const;
    int32_t GetUnitOfWord(const std::vector<int32_t>& positions, int32_t word) const;
    // FindWordAt(u, 0) for every unit u below GetUnitCount(), in one pass.
    std::vector<int32_t> GetFirstWordsOfUnits() const;

    // Joins the n words of `entries` (n >= 2) into the unit of the lowest of
    // them: positions a to a + n - 1 (a the lowest word, which must be in
    // the table) take word, offset and length from the entries in order and
    // that unit. The units those positions held, from that unit up to the
    // highest of them, become that one unit: a later entry in one of them
    // joins it, and every later entry above them drops by their number
    // minus one (n - 1 when each of the n words had a unit of its own).
    // Positions past the end are not written. Nothing happens for fewer than
    // two entries or when the lowest word is not in the table.
    void MergeUnits(const CArrayDyn<CWordIndexEntry>& entries);
    // Splits the one word c of unit entries[0].unit (n >= 2 entries) into
    // the words c to c + n - 1: entries[j].word becomes c + j (the caller's
    // entries are updated), the entries replace word c with the unit,
    // offset and length the caller gave, and every later word is renumbered
    // up by n - 1. Nothing happens for fewer than two entries, or when the
    // unit is not in the table, holds more than one word, or its word does
    // not start at offset 0. When the new table cannot be allocated the
    // table is kept and the state becomes 3000.
    void SplitWord(CArrayDyn<CWordIndexEntry>& entries);

  private:
    // The position of the first entry of `word`; -1 when none.
    int32_t PositionOfWord(int32_t word) const;
    // The same through an answer of GetPositionsOfWords.
    int32_t PositionOfWord(const std::vector<int32_t>& positions, int32_t word) const;
};

}  // namespace MTBase
