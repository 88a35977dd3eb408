// The member-by-member order of bundles and sets.
#pragma once

#include "mt/libraries/mtbase/generic/mt_set.h"

namespace MTBase {

// How two member sequences compare, walked pairwise in tree order.
enum class EMemberOrder {
    kLess,     // at the first unequal pair, this member is smaller
    kNotLess,  // at the first unequal pair, this member is not smaller
    kShorter,  // all pairs equal; this one runs out first
    kSame,     // all pairs equal, same count
    kLonger,   // all pairs equal; the other runs out first
};

// TPairOrder has static IsEqual and IsLess between two payloads.
template <class TPairOrder, class TPayload, class TCompare>
EMemberOrder MTCompareMembers(const MTSet<TPayload, TCompare>& mine,
                              const MTSet<TPayload, TCompare>& theirs) {
    auto a = mine.Begin();
    auto b = theirs.Begin();
    for (; a != mine.End() && b != theirs.End(); ++a, ++b) {
        if (!TPairOrder::IsEqual(*a, *b)) {
            return TPairOrder::IsLess(*a, *b) ? EMemberOrder::kLess : EMemberOrder::kNotLess;
        }
    }
    if (a != mine.End()) return EMemberOrder::kLonger;
    return b == theirs.End() ? EMemberOrder::kSame : EMemberOrder::kShorter;
}

inline bool MTMembersLess(EMemberOrder order) {
    return order == EMemberOrder::kLess || order == EMemberOrder::kShorter;
}

inline bool MTMembersLessOrEqual(EMemberOrder order) {
    return MTMembersLess(order) || order == EMemberOrder::kSame;
}

}  // namespace MTBase
