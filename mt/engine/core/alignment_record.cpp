#include "mt/engine/core/alignment_record.h"

#include <algorithm>
#include <new>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {
namespace {

// An array of n empty link handles on the object-state heap; null when it
// cannot be allocated.
CWordLink* NewLinks(uint32_t n) {
    void* raw = DynHeapAlloc(uint64_t{n} * sizeof(CWordLink));
    if (raw == nullptr) return nullptr;
    CWordLink* links = static_cast<CWordLink*>(raw);
    for (uint32_t i = 0; i < n; ++i) new (links + i) CWordLink();
    return links;
}

void DeleteLinks(CWordLink* links, uint32_t n) {
    if (links == nullptr) return;
    for (uint32_t i = 0; i < n; ++i) links[i].~CWordLink();
    DynHeapFree(links);
}

// Copies a word-index table into `to` without losing `to` when the copy
// cannot be made whole.
bool CopyTable(CWordIndexTable& to, const CWordIndexTable& from) {
    CWordIndexTable copy(from);
    if (copy.GetSize() != from.GetSize() || copy.state != from.state) return false;
    to.Swap(copy);
    return true;
}

// TRep: CAlignmentRecordRep, const or not.
template <class TRep>
auto& ListOf(TRep& rep, CAlignmentRecord::UnitList which) {
    switch (which) {
        case CAlignmentRecord::kSourceUnits:
            return rep.sourceUnits;
        case CAlignmentRecord::kSourceWords:
            return rep.sourceWords;
        case CAlignmentRecord::kTargetUnits:
            return rep.targetUnits;
        case CAlignmentRecord::kTargetWords:
            break;
    }
    return rep.targetWords;
}

// The range of `word` in one side's text: {start, length}, or {-1, -1} when
// the word is not in the table or its unit is not below unitCount.
struct SideRange {
    int32_t start = -1;
    int32_t length = -1;
};

SideRange RangeOf(int32_t word, const CWordIndexTable& table, uint32_t unitCount,
                  const CArrayDyn<int32_t>& unitStarts, int32_t shift) {
    int32_t unit = -1;
    int32_t offset = 0;
    int32_t length = 0;
    if (!table.FindWord(word, unit, offset, length) || unit < 0 ||
        static_cast<uint32_t>(unit) >= unitCount) {
        return SideRange();
    }
    return SideRange{unitStarts.GetAt(static_cast<uint32_t>(unit)) + offset + shift, length};
}

}  // namespace

CAlignmentRecordRep::~CAlignmentRecordRep() {
    DeleteLinks(links, linkCapacity);
}

bool CAlignmentRecordRep::ReserveWordLinks(uint32_t n) {
    if (links != nullptr && linkCapacity >= n) return true;
    const uint64_t capacity = std::max(uint64_t{n} + 4, uint64_t{linkCapacity} * 3 / 2);
    CWordLink* grown = capacity <= UINT32_MAX ? NewLinks(static_cast<uint32_t>(capacity)) : nullptr;
    if (grown == nullptr) {
        state = kObjectStateNoMemory;
        return false;
    }
    for (uint32_t i = 0; i < linkCount; ++i) grown[i] = links[i];
    DeleteLinks(links, linkCapacity);
    links = grown;
    linkCapacity = static_cast<uint32_t>(capacity);
    return true;
}

CAlignmentRecordRep* CAlignmentRecordRep::Clone() const {
    CAlignmentRecordRep* clone = new (std::nothrow) CAlignmentRecordRep;
    if (clone == nullptr) return nullptr;
    if (links != nullptr) {
        if (!clone->ReserveWordLinks(linkCount)) {
            delete clone;
            return nullptr;
        }
        for (uint32_t i = 0; i < linkCount; ++i) clone->links[i] = links[i];
        clone->linkCount = linkCount;
    }
    clone->antecedents1 = antecedents1;
    clone->antecedents2 = antecedents2;
    clone->sourceUnits = sourceUnits;
    clone->sourceWords = sourceWords;
    clone->targetUnits = targetUnits;
    clone->targetWords = targetWords;
    clone->text = text;
    if (!CopyTable(clone->sourceIndex, sourceIndex) ||
        !CopyTable(clone->targetIndex, targetIndex) || !clone->alignment.Assign(alignment)) {
        delete clone;
        return nullptr;
    }
    clone->state = state;
    return clone;
}

bool CAlignmentRecordRep::HasFlaggedLinkToTargetUnit(int32_t unit) const {
    const std::vector<bool> flagged = GetFlaggedTargetUnits();
    return unit >= 0 && static_cast<size_t>(unit) < flagged.size() &&
           flagged[static_cast<size_t>(unit)];
}

std::vector<bool> CAlignmentRecordRep::GetFlaggedTargetUnits() const {
    std::vector<bool> flagged(targetUnits.GetCount(), false);
    const std::vector<int32_t> sourcePositions = sourceIndex.GetPositionsOfWords();
    const std::vector<int32_t> targetPositions = targetIndex.GetPositionsOfWords();
    for (uint32_t i = 0; i < linkCount; ++i) {
        const CWordLinkRep* link = links[i].GetRep();
        if (link == nullptr || link->sourceIndex < 0 || link->targetIndex < 0 ||
            (link->flags & kWordLinkUnknownWord) == 0) {
            continue;
        }
        const int32_t sourceUnit = sourceIndex.GetUnitOfWord(sourcePositions, link->sourceIndex);
        const int32_t targetUnit = targetIndex.GetUnitOfWord(targetPositions, link->targetIndex);
        if (sourceUnit < 0 || static_cast<uint32_t>(sourceUnit) >= sourceUnits.GetCount() ||
            targetUnit < 0 || static_cast<size_t>(targetUnit) >= flagged.size()) {
            continue;
        }
        flagged[static_cast<size_t>(targetUnit)] = true;
    }
    return flagged;
}

uint32_t CAlignmentRecord::GetWordLinkCount() const {
    return GetRep() != nullptr ? GetRep()->linkCount : 0;
}

CWordLink CAlignmentRecord::GetWordLink(int32_t i) const {
    const CAlignmentRecordRep* rep = GetRep();
    if (rep == nullptr || rep->links == nullptr || i < 0 ||
        static_cast<uint32_t>(i) >= rep->linkCount) {
        return CWordLink();
    }
    return rep->links[i];
}

bool CAlignmentRecord::SetWordLink(int32_t i, const CWordLink& link) {
    if (i < 0) return false;
    CAlignmentRecordRep* rep = MutableRep();
    const uint32_t index = static_cast<uint32_t>(i);
    if (rep == nullptr || !rep->ReserveWordLinks(index + 1)) return false;
    rep->links[index] = link;
    if (index >= rep->linkCount) rep->linkCount = index + 1;
    return true;
}

CAntecedentTable CAlignmentRecord::GetAntecedentTable1() const {
    return GetRep() != nullptr ? GetRep()->antecedents1 : CAntecedentTable();
}

CAntecedentTable CAlignmentRecord::GetAntecedentTable2() const {
    return GetRep() != nullptr ? GetRep()->antecedents2 : CAntecedentTable();
}

CStrTripleList CAlignmentRecord::GetUnitList(UnitList which) const {
    return GetRep() != nullptr ? ListOf(*GetRep(), which) : CStrTripleList();
}

CStrDyn CAlignmentRecord::GetText() const {
    return GetRep() != nullptr ? GetRep()->text : CStrDyn();
}

CWordIndexTable CAlignmentRecord::GetSourceIndexTable() const {
    return GetRep() != nullptr ? GetRep()->sourceIndex : CWordIndexTable();
}

CWordIndexTable CAlignmentRecord::GetTargetIndexTable() const {
    return GetRep() != nullptr ? GetRep()->targetIndex : CWordIndexTable();
}

CAlignmentInfo& CAlignmentRecord::GetAlignmentInfo() {
    if (CAlignmentRecordRep* rep = SharedRep()) return rep->alignment;
    static CAlignmentInfo detached;
    CAlignmentInfo empty;
    detached.Swap(empty);
    return detached;
}

void CAlignmentRecord::SetAntecedentTables(const CAntecedentTable& table1,
                                           const CAntecedentTable& table2) {
    if (CAlignmentRecordRep* rep = MutableRep()) {
        rep->antecedents1 = table1;
        rep->antecedents2 = table2;
    }
}

void CAlignmentRecord::SetUnitList(UnitList which, const CStrTripleList& list) {
    if (CAlignmentRecordRep* rep = MutableRep()) ListOf(*rep, which) = list;
}

void CAlignmentRecord::SetText(const CStrDyn& text) {
    if (CAlignmentRecordRep* rep = MutableRep()) rep->text = text;
}

void CAlignmentRecord::SetSourceIndexTable(const CWordIndexTable& table) {
    CAlignmentRecordRep* rep = MutableRep();
    if (rep != nullptr && !CopyTable(rep->sourceIndex, table)) rep->state = kObjectStateNoMemory;
}

void CAlignmentRecord::SetTargetIndexTable(const CWordIndexTable& table) {
    CAlignmentRecordRep* rep = MutableRep();
    if (rep != nullptr && !CopyTable(rep->targetIndex, table)) rep->state = kObjectStateNoMemory;
}

void CAlignmentRecord::SetAlignmentInfo(const CAlignmentInfo& info) {
    CAlignmentRecordRep* rep = MutableRep();
    if (rep != nullptr && !rep->alignment.Assign(info)) rep->state = kObjectStateNoMemory;
}

void CAlignmentRecord::AddLinkGroup(const CKeyedIndexList& group) {
    CAlignmentRecordRep* rep = MutableRep();
    if (rep != nullptr && !rep->alignment.AddKeyedList(group)) rep->state = kObjectStateNoMemory;
}

bool CAlignmentRecord::HasFlaggedLinkToTargetUnit(int32_t unit) const {
    return GetRep() != nullptr && GetRep()->HasFlaggedLinkToTargetUnit(unit);
}

std::vector<bool> CAlignmentRecord::GetFlaggedTargetUnits() const {
    return GetRep() != nullptr ? GetRep()->GetFlaggedTargetUnits() : std::vector<bool>();
}

CArrayDyn<CAlignmentRange> CAlignmentRecord::GetCharacterRanges(int32_t leadingSpaces) const {
    CArrayDyn<CAlignmentRange> ranges;
    const CAlignmentRecordRep* rep = GetRep();
    if (rep == nullptr) return ranges;
    const CAlignmentInfo& map = rep->alignment;
    for (uint32_t i = 0; i < rep->linkCount; ++i) {
        const int32_t source = rep->links[i].GetSourceIndex();
        const int32_t target = rep->links[i].GetTargetIndex();
        if (source < 0 || target < 0) continue;
        const SideRange s = RangeOf(source, rep->sourceIndex, rep->sourceUnits.GetCount(),
                                    map.sourceUnitStarts, leadingSpaces);
        const SideRange t =
            RangeOf(target, rep->targetIndex, rep->targetUnits.GetCount(), map.targetUnitStarts, 0);
        if (!ranges.Add(CAlignmentRange{t.start, t.length, s.start, s.length})) break;
    }
    return ranges;
}

}  // namespace MTBase
