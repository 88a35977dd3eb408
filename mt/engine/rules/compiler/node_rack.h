// CNodeRack: the table of a rule's pattern positions. Positions are
// unique; once sorted (CTreePos order: level by level, a prefix before its
// extensions) the index of a position is its rack slot, the number the
// byte code uses for the node. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/rules/compiler/ir_array.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/tree_pos.h"

namespace MTBase {

inline constexpr uint32_t kNodeRackAbsent = 0xFFFF;

class CNodeRack : public CObjectState {
  public:
    struct Entry {
        CTreePos position;
        uint8_t used = 0;
        uint8_t optional = 0;
    };

    void Clear();
    // Nothing when an equal position is present; else appends {position,
    // unused, optional} (growth as ir_array.h; memory short: status 3000 and the
    // rack emptied) and clears the sorted flag.
    void AddUnique(const CTreePos& position, uint8_t optional);
    void Sort();
    // The slot of the position (sorting first when needed); 0xFFFF when
    // absent, 0 when the rack is empty.
    uint32_t IndexOf(const CTreePos& position);
    bool Contains(const CTreePos& position);
    // The position at a slot; {1} past the end.
    const CTreePos& GetAt(uint32_t slot) const;
    void SetUsed(uint32_t index, uint8_t flag);
    uint8_t GetUsed(uint32_t index) const;
    // The optional flag of the equal position; 0 when absent.
    uint8_t FindOptional(const CTreePos& position) const;
    uint32_t GetCount() const { return entries_.GetCount(); }

  private:
    CIrArray<Entry> entries_;
    uint8_t sorted_ = 0;
};

}  // namespace MTBase
