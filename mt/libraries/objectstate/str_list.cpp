/*
 * Holds the strings in one owned array, with a count and a capacity. Add is the way in: it filters
 * duplicates for a unique list, has Reserve grow the array, then stores at the end. Reserve
 * reports no failure itself; callers see it in the capacity.
 */
#include "mt/libraries/objectstate/str_list.h"

#include <algorithm>
#include <new>

namespace MTBase {

CStrDyn CStrList::GetAt(uint32_t i) const {
    return i < count_ ? strings_[i] : CStrDyn();
}

bool CStrList::Contains(const CStrDyn& s) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (strings_[i].Equals(s)) return true;
    }
    return false;
}

void CStrList::Reserve(uint32_t n) {
    if (capacity_ >= n) return;
    // Summed in 64 bits so that a huge n cannot wrap to a small capacity. The first Add asks for 1
    // and gets 6, so the array next grows at the seventh string.
    const uint64_t wanted = uint64_t{n} + 5;
    CStrDyn* grown = wanted <= UINT32_MAX ? new (std::nothrow) CStrDyn[wanted] : nullptr;
    if (grown == nullptr) {
        strings_.reset();
        count_ = 0;
        capacity_ = 0;
        return;
    }
    for (uint32_t i = 0; i < count_; ++i) grown[i] = strings_[i];
    strings_.reset(grown);
    capacity_ = static_cast<uint32_t>(wanted);
}

void CStrList::Add(const CStrDyn& s) {
    if (unique_ && Contains(s)) return;
    if (count_ == UINT32_MAX) return;
    Reserve(count_ + 1);
    // After a failed Reserve both numbers are 0, so this drops s instead of writing through a null
    // array.
    if (capacity_ <= count_) return;
    strings_[count_++] = s;
}

bool CStrList::SortDescending() {
    try {
        std::sort(strings_.get(), strings_.get() + count_, [](const CStrDyn& a, const CStrDyn& b) {
            return a.Compare(b, kStrDynExact) == kStrDynLess;
        });
        std::reverse(strings_.get(), strings_.get() + count_);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace MTBase
