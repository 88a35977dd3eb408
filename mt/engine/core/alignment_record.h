// CAlignmentRecord: the record of one segment's alignment: how its source
// and target texts were cut into units and words, which source word became
// which target word (one CWordLink per source word), the antecedent tables
// that travel from segment to segment, and the alignment map.
//
// A handle {state, body} under the rules of CDynHandle (dyn_handle.h):
// copies share the body, every setter first makes it the handle's own (a
// clone shares the links, tables, lists and text and copies the word-index
// tables and the map), and the last handle frees it. Without a body the
// getters answer empty values. A failed allocation sets a state to 3000 and
// loses nothing already stored: a failed clone leaves this handle without a
// body (state 3000) and the other sharers untouched; a failed growth of the
// links or copy of a table or map keeps what the body held and sets the
// body's state to 3000. Negative link indexes read as empty links and are
// never written.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/core/alignment_info.h"
#include "mt/engine/core/antecedent_table.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/word_index_table.h"
#include "mt/engine/core/word_link.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_value.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The character ranges of one word link in the segment's texts; -1 start
// and length for a side that is missing.
struct CAlignmentRange {
    int32_t targetStart = -1;
    int32_t targetLength = -1;
    int32_t sourceStart = -1;
    int32_t sourceLength = -1;
};

struct CAlignmentRecordRep : CDynBody {
    CAlignmentRecordRep() = default;
    CAlignmentRecordRep(const CAlignmentRecordRep&) = delete;
    ~CAlignmentRecordRep() override;

    // A new body (count 1) with every member carried over, whether or not
    // the body has a link array; null when it, the link array or a copy of
    // a word-index table or the map cannot be allocated.
    CAlignmentRecordRep* Clone() const;
    // Makes room for n links: when there is less, a new array of n + 4
    // empty handles, or half as many again as there are when that is more
    // (so that links set one after another are copied a bounded number of
    // times), takes over the links in use. A failed allocation keeps
    // the links, sets the state to 3000 and answers false.
    bool ReserveWordLinks(uint32_t n);
    // True when a link with both word indexes set and flag bit 2 (unknown
    // word) has its target word in target unit `unit`, its source word in a
    // unit below the count of sourceUnits and its target word in a unit
    // below the count of targetUnits. A word missing from its table does
    // not count.
    bool HasFlaggedLinkToTargetUnit(int32_t unit) const;
    // HasFlaggedLinkToTargetUnit for every target unit below the count of
    // targetUnits, in one pass over the links.
    std::vector<bool> GetFlaggedTargetUnits() const;

    CAntecedentTable antecedents1;
    CAntecedentTable antecedents2;
    CWordLink* links = nullptr;  // linkCapacity handles, by source word index
    uint32_t linkCount = 0;      // links in use
    uint32_t linkCapacity = 0;
    CStrTripleList sourceUnits;  // one triple per source unit, first = its text
    CStrTripleList sourceWords;  // one pair per source word, first = its text
    CStrTripleList targetUnits;  // one triple per target unit, first = its text
    CStrTripleList targetWords;  // the generated target pieces
    CStrDyn text;
    CWordIndexTable sourceIndex;  // source words to source units
    CWordIndexTable targetIndex;  // target words to target units
    CAlignmentInfo alignment;
};

// Copying, Assign, Release and MakeUnique as for every CDynValue
// (dyn_value.h).
class CAlignmentRecord : public CDynValue<CAlignmentRecordRep> {
  public:
    // The four unit and word lists of a record.
    enum UnitList : int32_t { kSourceUnits, kSourceWords, kTargetUnits, kTargetWords };

    uint32_t GetWordLinkCount() const;
    // A counted copy of link i; an empty link when there is none.
    CWordLink GetWordLink(int32_t i) const;
    // Stores a shared copy of link at i, making room first; the count
    // becomes i + 1 when i is past it. False (nothing stored) for a negative
    // index or when no room could be made.
    bool SetWordLink(int32_t i, const CWordLink& link);

    // Counted copies; empty values without a body.
    CAntecedentTable GetAntecedentTable1() const;
    CAntecedentTable GetAntecedentTable2() const;
    CStrTripleList GetUnitList(UnitList which) const;
    CStrDyn GetText() const;
    // Copies; empty tables without a body.
    CWordIndexTable GetSourceIndexTable() const;
    CWordIndexTable GetTargetIndexTable() const;

    // The body's map, changed in place for every sharer (the server fills in
    // the target unit starts before it hands out copies of the record).
    // Without a body: an empty map that keeps nothing written to it, valid
    // until the next call.
    CAlignmentInfo& GetAlignmentInfo();

    // Each makes the body unique, then replaces the member: tables and lists
    // are shared, the word-index tables and the map copied. A copy that
    // cannot be made whole keeps the old member and sets the body's state to
    // 3000.
    void SetAntecedentTables(const CAntecedentTable& table1, const CAntecedentTable& table2);
    void SetUnitList(UnitList which, const CStrTripleList& list);
    void SetText(const CStrDyn& text);
    void SetSourceIndexTable(const CWordIndexTable& table);
    void SetTargetIndexTable(const CWordIndexTable& table);
    void SetAlignmentInfo(const CAlignmentInfo& info);
    // Makes the body unique, then appends a copy of the group to the map's
    // link groups in place (the map is not copied, so a run of appends
    // costs what the groups cost). A group that cannot be stored whole sets
    // the body's state to 3000.
    void AddLinkGroup(const CKeyedIndexList& group);

    // False without a body; see CAlignmentRecordRep.
    bool HasFlaggedLinkToTargetUnit(int32_t unit) const;
    std::vector<bool> GetFlaggedTargetUnits() const;

    // One range per link with both word indexes set, in link order. A side's
    // range is its word's unit start plus the word's offset, with the word's
    // length, when the word is in the side's index table and its unit below
    // the count of the side's unit list; `leadingSpaces` (characters trimmed
    // off the front of the source text) is added to source starts.
    CArrayDyn<CAlignmentRange> GetCharacterRanges(int32_t leadingSpaces) const;
};

}  // namespace MTBase
