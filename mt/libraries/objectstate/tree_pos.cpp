/*
 * Orders, edits and prints positions held as level bytes plus a count. The public comparisons all
 * go through Compare, and the editing methods touch only the last level or the count.
 */
#include "mt/libraries/objectstate/tree_pos.h"

namespace MTBase {

const CTreePos& CTreePos::Root() {
    static const CTreePos root;
    return root;
}

int CTreePos::Compare(const CTreePos& other) const {
    const uint8_t shorter = count_ < other.count_ ? count_ : other.count_;
    for (uint8_t i = 0; i < shorter; ++i) {
        if (levels_[i] != other.levels_[i]) return levels_[i] < other.levels_[i] ? -1 : 1;
    }
    // Only the sign matters: 1.2 against 1.2.3 gives 2 - 3 = -1, so the prefix sorts first.
    return static_cast<int>(count_) - static_cast<int>(other.count_);
}

bool CTreePos::Equals(const CTreePos& other) const {
    return Compare(other) == 0;
}

bool CTreePos::LessOrEqual(const CTreePos& other) const {
    return Compare(other) <= 0;
}

bool CTreePos::GreaterOrEqual(const CTreePos& other) const {
    return Compare(other) >= 0;
}

void CTreePos::PopLevel() {
    if (count_ > 1) --count_;
}

void CTreePos::PushLevel(uint8_t value) {
    if (count_ < kMaxLevels) levels_[count_++] = value;
}

void CTreePos::IncrementLast() {
    // There is no carry: 1.255 becomes 1.0.
    if (count_ > 0) ++levels_[count_ - 1];
}

void CTreePos::SetSingle(uint8_t value) {
    // Bytes of former deeper levels stay behind, but readers stop at count_.
    levels_[0] = value;
    count_ = 1;
}

CStrDyn CTreePos::Format() const {
    CStrDyn text;
    for (uint8_t i = 0; i < count_; ++i) {
        if (i > 0) text.AppendChar('.');
        text.Append(CStrDyn::ConstructFromLong(levels_[i]));
    }
    return text;
}

}  // namespace MTBase
