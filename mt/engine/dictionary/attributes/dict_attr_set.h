// CDictAttrSet: which attributes of its part of speech a word has.
//
// A 32-bit CBitMap: bit n set means the word has the attribute whose mask
// in AttrNameTable is 1 << n for the word's part of speech. Copies share
// the storage copy-on-write, as every CBitMap does.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/bit_map.h"

namespace MTBase {

class CDictAttrSet : public CBitMap {
  public:
    static constexpr uint32_t kBits = 32;

    // 32 bits, no storage: every bit reads 0.
    CDictAttrSet() : CBitMap(kBits) {}
    // Shares the other map's storage and takes its width.
    explicit CDictAttrSet(const CBitMap& other) : CBitMap(other) {}
    CDictAttrSet(const CDictAttrSet& other) : CBitMap(other) {}
    // Shares the other set's storage and takes its state.
    CDictAttrSet& operator=(const CDictAttrSet& other) {
        AssignWithState(other);
        return *this;
    }
    ~CDictAttrSet() override = default;

    // 32 bits holding v: bit n of the set is bit n of v.
    static CDictAttrSet ConstructFromBits(uint32_t v);

    // The four bytes of v, least significant first, become the set's bytes.
    void AssignBits32(uint32_t v);
    // The set's first 32 bits as a number (bit n = bit n of the set).
    uint32_t GetBits32() const;

    // True when the two sets have a bit in common.
    bool Intersects(const CDictAttrSet& other) const;
};

}  // namespace MTBase
