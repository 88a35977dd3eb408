/*
 * Moves a 32-bit number in and out of the bit map's bytes with explicit shifts, so the machine's
 * byte order plays no part, and tests two sets for overlap.
 */
#include "mt/engine/dictionary/attributes/dict_attr_set.h"

namespace MTBase {

CDictAttrSet CDictAttrSet::ConstructFromBits(uint32_t v) {
    CDictAttrSet set;
    set.AssignBits32(v);
    return set;
}

void CDictAttrSet::AssignBits32(uint32_t v) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    SetBytes(bytes, 4);
}

uint32_t CDictAttrSet::GetBits32() const {
    // Starting from zero makes any byte that the copy leaves unwritten count as no bits.
    uint8_t bytes[4] = {0, 0, 0, 0};
    CopyBytesTo(bytes, 4);
    return bytes[0] | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

bool CDictAttrSet::Intersects(const CDictAttrSet& other) const {
    // AndWith changes the set it is called on, so the intersection is taken in a copy.
    CDictAttrSet common(*this);
    common.AndWith(other);
    return !common.IsAllZero();
}

}  // namespace MTBase
