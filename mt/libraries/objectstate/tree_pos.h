// CTreePos: a dotted ordinal (1.2.3) numbering the nodes of a rule pattern.
//
// A plain value of 48 level bytes and a level count; copying copies the
// bytes and destroying does nothing. The default position is the root: one
// level of value 1 (also what an array of positions yields past its end).
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class CTreePos {
  public:
    static constexpr uint8_t kMaxLevels = 48;

    CTreePos() { ConstructRoot(); }

    // One level of value 1.
    void ConstructRoot() { SetSingle(1); }
    // The process-wide root position, built on first use and kept until exit.
    static const CTreePos& Root();

    uint8_t GetLevelCount() const { return count_; }
    // The level at `index`; 0 at or beyond the level count.
    uint8_t GetLevel(uint8_t index) const { return index < count_ ? levels_[index] : 0; }

    // Same level count and the same level bytes.
    bool Equals(const CTreePos& other) const;
    // Order: level bytes compared as unsigned numbers over the shorter count;
    // the first difference decides; a proper prefix is the lesser.
    bool LessOrEqual(const CTreePos& other) const;
    bool GreaterOrEqual(const CTreePos& other) const;

    // Drops the last level unless only one is left.
    void PopLevel();
    // Appends a level; ignored when 48 levels are present.
    void PushLevel(uint8_t value);
    // Adds 1 to the last level, modulo 256.
    void IncrementLast();
    // One level of `value`.
    void SetSingle(uint8_t value);
    // No levels (as a node reference: the node itself).
    void ClearLevels() { count_ = 0; }

    // The levels in decimal joined by "." (1.2.3); empty for no levels.
    CStrDyn Format() const;

  private:
    // <0, 0 or >0 as this position sorts before, with or after `other`.
    int Compare(const CTreePos& other) const;

    uint8_t levels_[kMaxLevels] = {};
    uint8_t count_ = 0;
};

}  // namespace MTBase
