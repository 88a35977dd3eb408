// A rules database holding one rule set, "main", whose binary is a given
// record; the other operations answer as a list without members does.
#pragma once

#include "mt/engine/rules/ruledb/rule_db_list.h"

namespace fuzz {

class OneRuleSetDB : public MTBase::CRuleDBList {
  public:
    explicit OneRuleSetDB(const MTBase::CBlockDyn& record) : CRuleDBList(0, 1), record_(record) {}
    int32_t GetChangeCount() const override { return 1; }
    MTBase::CBlockDyn GetRuleSetBinary(const MTBase::CStrDyn& ruleSet) override {
        return ruleSet.Equals("main") ? record_ : MTBase::CBlockDyn();
    }
    MTBase::CArrayDyn<MTBase::CStrFlag> GetKeyedRules(const MTBase::CStrDyn& /*key*/) override {
        return MTBase::CArrayDyn<MTBase::CStrFlag>();
    }

  private:
    MTBase::CBlockDyn record_;
};

}  // namespace fuzz
