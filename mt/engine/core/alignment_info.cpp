#include "mt/engine/core/alignment_info.h"

namespace MTBase {
namespace {

template <class T>
bool SameShape(const CArrayDyn<T>& copy, const CArrayDyn<T>& original) {
    return copy.GetSize() == original.GetSize() && copy.state == original.state;
}

bool SameGroups(const CArrayDyn<CKeyedIndexList>& copy,
                const CArrayDyn<CKeyedIndexList>& original) {
    if (!SameShape(copy, original)) return false;
    for (uint32_t i = 0; i < copy.GetSize(); ++i) {
        if (!SameShape(copy.GetAt(i).indexes, original.GetAt(i).indexes)) return false;
    }
    return true;
}

}  // namespace

bool CAlignmentInfo::Assign(const CAlignmentInfo& other) {
    if (this == &other) return true;
    CAlignmentInfo copy(other);
    if (!copy.IsWholeCopyOf(other)) return false;
    Swap(copy);
    return true;
}

bool CAlignmentInfo::IsWholeCopyOf(const CAlignmentInfo& other) const {
    return SameShape(sourceUnitStarts, other.sourceUnitStarts) &&
           SameShape(targetUnitStarts, other.targetUnitStarts) && SameShape(pairs1, other.pairs1) &&
           SameShape(pairs2, other.pairs2) && SameGroups(linkGroups, other.linkGroups) &&
           SameGroups(linkGroups2, other.linkGroups2);
}

void CAlignmentInfo::Swap(CAlignmentInfo& other) noexcept {
    sourceUnitStarts.Swap(other.sourceUnitStarts);
    targetUnitStarts.Swap(other.targetUnitStarts);
    pairs1.Swap(other.pairs1);
    pairs2.Swap(other.pairs2);
    linkGroups.Swap(other.linkGroups);
    linkGroups2.Swap(other.linkGroups2);
}

bool CAlignmentInfo::AddKeyedList(const CKeyedIndexList& group) {
    if (!linkGroups.Add(group)) return false;
    const CKeyedIndexList& added = linkGroups.GetAt(linkGroups.GetSize() - 1);
    if (SameShape(added.indexes, group.indexes)) return true;
    linkGroups.RemoveAt(linkGroups.GetSize() - 1);
    return false;
}

bool CAlignmentInfo::GetKeyedList(int32_t key, CArrayDyn<int32_t>& out) const {
    for (uint32_t i = 0; i < linkGroups.GetSize(); ++i) {
        if (linkGroups.GetAt(i).key == key) {
            out = linkGroups.GetAt(i).indexes;
            return true;
        }
    }
    return false;
}

}  // namespace MTBase
