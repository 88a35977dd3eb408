// A rules database of one compiled rule set that never changes: every name
// reads the same stored record, and no key has keyed rule sets.
#pragma once

#include "mt/engine/rules/testing/memory_rule_db.h"

namespace bench {

class OneRuleSet : public MTBase::CMemoryRuleDB {
  public:
    explicit OneRuleSet(const MTBase::CBlockDyn& record)
        : CMemoryRuleDB(1000, 1001), record_(record) {}
    int32_t GetChangeCount() const override { return 7; }
    MTBase::CBlockDyn GetRuleSetBinary(const MTBase::CStrDyn&) override { return record_; }
    MTBase::CArrayDyn<MTBase::CStrFlag> GetKeyedRules(const MTBase::CStrDyn&) override {
        return MTBase::CArrayDyn<MTBase::CStrFlag>();
    }

  private:
    MTBase::CBlockDyn record_;
};

}  // namespace bench
