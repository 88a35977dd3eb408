/*
 * Keeps distinct tree positions with a used and an optional flag, and numbers them in position
 * order. Sorting is put off: AddUnique clears sorted_, and the next IndexOf sorts again. Slot
 * numbers from IndexOf may therefore change once another position has been added.
 */
#include "mt/engine/rules/compiler/node_rack.h"

#include <algorithm>

namespace MTBase {
namespace {

// Far beyond any rule's pattern; the rack's growth stops at the array's
// 16-bit count.
constexpr uint32_t kRackMax = 0xFFFE;

}  // namespace

void CNodeRack::Clear() {
    entries_.Empty();
    sorted_ = 0;
}

void CNodeRack::AddUnique(const CTreePos& position, uint8_t optional) {
    // A position already present keeps its first optional flag; the new one is ignored.
    for (uint32_t i = 0; i < entries_.GetCount(); ++i)
        if (entries_[i].position.Equals(position)) return;
    const uint32_t count = entries_.GetCount();
    if (!entries_.Reserve(count + 1, kRackMax, "Too many rack entries", *this)) return;
    entries_[count] = Entry{position, 0, optional};
    entries_.SetCount(count + 1);
    sorted_ = 0;
}

void CNodeRack::Sort() {
    const uint32_t count = entries_.GetCount();
    if (count != 0)
        std::sort(&entries_[0], &entries_[0] + count, [](const Entry& a, const Entry& b) {
            // "Not b <= a" is a strict "a < b", false for equal positions, as std::sort requires.
            return !b.position.LessOrEqual(a.position);
        });
    sorted_ = 1;
}

uint32_t CNodeRack::IndexOf(const CTreePos& position) {
    // An empty rack answers 0 and not kNodeRackAbsent, which is why Contains tests the count
    // first.
    if (entries_.GetCount() == 0) return 0;
    if (sorted_ == 0) Sort();
    for (uint32_t i = 0; i < entries_.GetCount(); ++i)
        if (entries_[i].position.Equals(position)) return i;
    return kNodeRackAbsent;
}

bool CNodeRack::Contains(const CTreePos& position) {
    return entries_.GetCount() != 0 && IndexOf(position) != kNodeRackAbsent;
}

const CTreePos& CNodeRack::GetAt(uint32_t slot) const {
    return slot < entries_.GetCount() ? entries_[slot].position : CTreePos::Root();
}

void CNodeRack::SetUsed(uint32_t index, uint8_t flag) {
    if (index < entries_.GetCount()) entries_[index].used = flag;
}

uint8_t CNodeRack::GetUsed(uint32_t index) const {
    return index < entries_.GetCount() ? entries_[index].used : 0;
}

// Searches without sorting, so it leaves slot numbers as they are.
uint8_t CNodeRack::FindOptional(const CTreePos& position) const {
    for (uint32_t i = 0; i < entries_.GetCount(); ++i)
        if (entries_[i].position.Equals(position)) return entries_[i].optional;
    return 0;
}

}  // namespace MTBase
