// CIrNodeSetCursor: walks every tuple of a condition value's set, lists
// first to last, each list's tuples in order. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/rules/symbols/rule_symbol_info.h"

namespace MTBase {

class CIrNodeSetCursor : public CObjectState {
  public:
    // Over the value's ToSet, before the first tuple.
    explicit CIrNodeSetCursor(const CRuleSymbolInfo& value) : set_(value.ToSet()) {}

    // List index 0, before the first tuple.
    void Reset();
    // The next tuple into `out` (emptied first); false past the last.
    bool Next(CIrNodeRef& out);

  private:
    static constexpr uint32_t kBeforeFirst = 65535;

    CIrNodeSetRef set_;
    uint32_t list_ = 0;
    uint32_t tuple_ = kBeforeFirst;
};

}  // namespace MTBase
