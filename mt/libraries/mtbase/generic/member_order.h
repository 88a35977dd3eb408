// The member-by-member order of bundles and sets.
#pragma once

#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/generic/mt_set.h"

namespace MTBase {

// Two member sequences walked pairwise in tree order: the first pair that
// is not equal decides; when every pair is equal, the sequence that runs
// out first is the smaller, and equal counts are equal. TPairOrder has a
// static Compare between two payloads giving an EGenericOrder.
template <class TPairOrder, class TPayload, class TCompare>
EGenericOrder MTCompareMembers(const MTSet<TPayload, TCompare>& mine,
                               const MTSet<TPayload, TCompare>& theirs) {
    auto a = mine.Begin();
    auto b = theirs.Begin();
    for (; a != mine.End() && b != theirs.End(); ++a, ++b) {
        const EGenericOrder pair = TPairOrder::Compare(*a, *b);
        if (pair != EGenericOrder::kEqual) return pair;
    }
    if (a != mine.End()) return EGenericOrder::kGreater;
    return b == theirs.End() ? EGenericOrder::kEqual : EGenericOrder::kLess;
}

inline bool MTOrderIsLessOrEqual(EGenericOrder order) {
    return order == EGenericOrder::kLess || order == EGenericOrder::kEqual;
}

}  // namespace MTBase
