// CAlignmentInfo: the alignment map of a segment, held by value in its
// alignment record: where each source and target unit starts in its text,
// and which source words belong to one word link (link groups).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"

namespace MTBase {

struct CIndexPair {
    int32_t first = -1;
    int32_t second = -1;
};

struct CKeyedIndexList {
    int32_t key = 0;
    CArrayDyn<int32_t> indexes;
};

struct CAlignmentInfo {
    CAlignmentInfo() = default;
    // Copies the six arrays in field order; check a copy with IsWholeCopyOf.
    CAlignmentInfo(const CAlignmentInfo& other) = default;
    CAlignmentInfo& operator=(const CAlignmentInfo& other) {
        Assign(other);
        return *this;
    }

    // Becomes a copy of other. When the copy cannot be made whole the map is
    // left as it was and the answer is false.
    bool Assign(const CAlignmentInfo& other);
    // True when every array (and every group's index list) has other's size
    // and state: nothing was lost copying.
    bool IsWholeCopyOf(const CAlignmentInfo& other) const;
    void Swap(CAlignmentInfo& other) noexcept;

    // Appends a copy of the group to linkGroups; false when it could not be
    // stored whole.
    bool AddKeyedList(const CKeyedIndexList& group);
    // Assigns to out the indexes of the first group in linkGroups with that
    // key; false (out unchanged) when there is none.
    bool GetKeyedList(int32_t key, CArrayDyn<int32_t>& out) const;

    CArrayDyn<int32_t> sourceUnitStarts;  // character offset of each source unit
    CArrayDyn<int32_t> targetUnitStarts;  // character offset of each target unit
    CArrayDyn<CIndexPair> pairs1;         // carried along; nothing adds to them
    CArrayDyn<CIndexPair> pairs2;
    CArrayDyn<CKeyedIndexList> linkGroups;   // word-link index -> its source words' links
    CArrayDyn<CKeyedIndexList> linkGroups2;  // carried along; nothing adds to it
};

}  // namespace MTBase
