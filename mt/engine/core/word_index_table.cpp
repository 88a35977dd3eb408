/*
 * Looks up and renumbers the entries that tie words to units. Lookups scan for the first matching
 * entry, while the variants taking `positions` read a one-pass index made by FirstOfEach and scan
 * only for words outside it. MergeUnits edits entries in place and SplitWord swaps in a rebuilt
 * table; both use a word number as an array position, so they depend on entry k describing word k.
 * Either can make an index fetched earlier stale, so it has to be fetched again after them.
 */
#include "mt/engine/core/word_index_table.h"

#include <algorithm>

namespace MTBase {
namespace {

// For each key 0 to n - 1, the value of the first entry with that key (from
// the entry and its position); -1 for a key no entry has. Keys outside the range are passed over.
template <class KeyOf, class ValueOf>
std::vector<int32_t> FirstOfEach(const CWordIndexTable& table, size_t n, KeyOf keyOf,
                                 ValueOf valueOf) {
    std::vector<int32_t> values(n, -1);
    // Kept apart from `values` because a found value can itself be -1, when the first entry of a
    // unit carries word -1; testing `values` instead would let a later entry replace it.
    std::vector<bool> seen(n, false);
    for (uint32_t k = 0; k < table.GetSize(); ++k) {
        const CWordIndexEntry& entry = table.GetAt(k);
        const int32_t key = keyOf(entry);
        if (key < 0 || static_cast<size_t>(key) >= n || seen[static_cast<size_t>(key)]) continue;
        seen[static_cast<size_t>(key)] = true;
        values[static_cast<size_t>(key)] = valueOf(entry, static_cast<int32_t>(k));
    }
    return values;
}

}  // namespace

void CWordIndexTable::BuildFromList(const CStrTripleList& list) {
    RemoveAll();
    const int32_t count = static_cast<int32_t>(list.GetCount());
    for (int32_t i = 0; i < count; ++i) {
        // Stopping at the first failure keeps word, unit and position equal for the entries
        // already added; going on could leave a gap.
        if (!Add(i, i, 0, static_cast<int32_t>(list.GetFirstAt(i).GetLength()))) return;
    }
}

int32_t CWordIndexTable::PositionOfWord(int32_t word) const {
    for (uint32_t k = 0; k < GetSize(); ++k) {
        if (GetAt(k).word == word) return static_cast<int32_t>(k);
    }
    return -1;
}

// A -1 inside `positions` is final, but a word outside its range is scanned for. An empty vector
// therefore means a plain scan, which the overloads without `positions` rely on.
int32_t CWordIndexTable::PositionOfWord(const std::vector<int32_t>& positions, int32_t word) const {
    return word >= 0 && static_cast<size_t>(word) < positions.size()
               ? positions[static_cast<size_t>(word)]
               : PositionOfWord(word);
}

bool CWordIndexTable::FindWord(int32_t word, int32_t& unit, int32_t& offset,
                               int32_t& length) const {
    return FindWord(std::vector<int32_t>(), word, unit, offset, length);
}

bool CWordIndexTable::FindWord(const std::vector<int32_t>& positions, int32_t word, int32_t& unit,
                               int32_t& offset, int32_t& length) const {
    const int32_t k = PositionOfWord(positions, word);
    if (k < 0) return false;
    const CWordIndexEntry& entry = GetAt(static_cast<uint32_t>(k));
    unit = entry.unit;
    offset = entry.offset;
    length = entry.length;
    return true;
}

int32_t CWordIndexTable::FindWordAt(int32_t unit, int32_t offset) const {
    for (uint32_t k = 0; k < GetSize(); ++k) {
        const CWordIndexEntry& entry = GetAt(k);
        if (entry.unit == unit && entry.offset == offset) return entry.word;
    }
    return -1;
}

int32_t CWordIndexTable::GetUnitOfWord(int32_t word) const {
    return GetUnitOfWord(std::vector<int32_t>(), word);
}

int32_t CWordIndexTable::GetUnitOfWord(const std::vector<int32_t>& positions, int32_t word) const {
    const int32_t k = PositionOfWord(positions, word);
    return k >= 0 ? GetAt(static_cast<uint32_t>(k)).unit : -1;
}

int32_t CWordIndexTable::GetWordCount() const {
    int32_t largest = -1;
    for (uint32_t k = 0; k < GetSize(); ++k) {
        // Duplicates and gaps make this differ from the number of entries: words 0, 1, 2, 3, 3
        // give 4, not 5.
        if (GetAt(k).word > largest) largest = GetAt(k).word;
    }
    return largest + 1;
}

int32_t CWordIndexTable::GetUnitCount() const {
    int32_t largest = -1;
    for (uint32_t k = 0; k < GetSize(); ++k) {
        if (GetAt(k).unit > largest) largest = GetAt(k).unit;
    }
    return largest + 1;
}

std::vector<int32_t> CWordIndexTable::GetPositionsOfWords() const {
    return FirstOfEach(
        *this, GetSize(), [](const CWordIndexEntry& entry) { return entry.word; },
        [](const CWordIndexEntry&, int32_t position) { return position; });
}

std::vector<int32_t> CWordIndexTable::GetFirstWordsOfUnits() const {
    // An entry past offset 0 gets key -1 and is passed over, so a unit without a word at offset 0
    // keeps -1.
    return FirstOfEach(
        *this, static_cast<size_t>(GetUnitCount()),
        [](const CWordIndexEntry& entry) { return entry.offset == 0 ? entry.unit : -1; },
        [](const CWordIndexEntry& entry, int32_t) { return entry.word; });
}

void CWordIndexTable::MergeUnits(const CArrayDyn<CWordIndexEntry>& entries) {
    const uint32_t n = entries.GetSize();
    if (n < 2) return;
    int32_t lowest = entries.GetAt(0).word;
    for (uint32_t j = 1; j < n; ++j) {
        if (entries.GetAt(j).word < lowest) lowest = entries.GetAt(j).word;
    }
    // Without its entry the lowest word names no unit to merge into.
    const int32_t position = lowest >= 0 ? PositionOfWord(lowest) : -1;
    if (position < 0) return;
    const int32_t unit = GetAt(static_cast<uint32_t>(position)).unit;
    // Held in 64 bits so that adding j or n cannot wrap round to a low position.
    const uint64_t first = static_cast<uint32_t>(lowest);
    // The units the written positions held before: from `unit` to `highest`.
    int32_t highest = unit;
    for (uint32_t j = 0; j < n && first + j < GetSize(); ++j) {
        CWordIndexEntry* entry = ElementAt(static_cast<uint32_t>(first + j));
        // Must read the old unit before it is overwritten below. Merging words 2 and 3 of units 2
        // and 3 gives `unit` 2 and `highest` 3.
        highest = std::max(highest, entry->unit);
        entry->word = entries.GetAt(j).word;
        entry->unit = unit;
        entry->offset = entries.GetAt(j).offset;
        entry->length = entries.GetAt(j).length;
    }
    // A later word of a merged unit stays in it; the units after them close
    // the gap the merge left.
    for (uint64_t k = first + n; k < GetSize(); ++k) {
        CWordIndexEntry* entry = ElementAt(static_cast<uint32_t>(k));
        // With `unit` 2 and `highest` 3, a later unit 4 becomes 3 and 5 becomes 4. The comparison
        // expects units not to descend along the table, since any later unit up to `highest` is
        // taken as merged.
        entry->unit = entry->unit <= highest ? unit : entry->unit - (highest - unit);
    }
}

void CWordIndexTable::SplitWord(CArrayDyn<CWordIndexEntry>& entries) {
    const uint32_t n = entries.GetSize();
    if (n < 2) return;
    const int32_t unit = entries.GetAt(0).unit;
    int32_t inUnit = 0;
    int32_t split = -1;
    for (uint32_t k = 0; k < GetSize(); ++k) {
        const CWordIndexEntry& entry = GetAt(k);
        if (entry.unit != unit) continue;
        ++inUnit;
        if (split < 0 && entry.offset == 0) split = entry.word;
    }
    // A unit already holding several words is refused, as is one whose single word starts past
    // offset 0, which leaves `split` at -1.
    if (inUnit != 1 || split < 0) return;

    // The new table is built beside this one, so that a failed allocation
    // leaves the table as it was.
    const uint32_t c = static_cast<uint32_t>(split);
    const uint32_t before = c < GetSize() ? c : GetSize();
    CWordIndexTable rebuilt;
    // Room for all entries is reserved first, because the results of the Add calls below are not
    // checked. The caller's entries are still untouched if this fails.
    if (!rebuilt.Reserve(GetSize() + n)) {
        state = kObjectStateNoMemory;
        return;
    }
    for (uint32_t k = 0; k < before; ++k) rebuilt.Add(GetAt(k));
    for (uint32_t j = 0; j < n; ++j) {
        CWordIndexEntry* entry = entries.ElementAt(j);
        entry->word = split + static_cast<int32_t>(j);
        rebuilt.Add(*entry);
    }
    // Starts at c + 1 to drop the old entry of the split word. Only word numbers shift, by n - 1,
    // as the unit numbers stay valid.
    for (uint32_t k = c + 1; k < GetSize(); ++k) {
        CWordIndexEntry entry = GetAt(k);
        entry.word += static_cast<int32_t>(n - 1);
        rebuilt.Add(entry);
    }
    // Carries over the state this table had, so the exchange does not reset it.
    rebuilt.state = state;
    Swap(rebuilt);
}

}  // namespace MTBase
