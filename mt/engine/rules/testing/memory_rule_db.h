// CMemoryRuleDB: a rules database held in memory, for tests of the code
// that reads rules databases: rule-set binaries and keyed rule sets by
// name, a change count that grows with every change, and a count of the
// binaries read (to tell a cache hit from a load).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mt/engine/rules/ruledb/rule_db.h"

namespace MTBase {

class CMemoryRuleDB : public CRuleDB {
  public:
    CMemoryRuleDB(int32_t sourceLanguage, int32_t targetLanguage)
        : CRuleDB(sourceLanguage, targetLanguage) {}

    int32_t GetChangeCount() const override { return changes_; }
    CBlockDyn GetRuleSetBinary(const CStrDyn& ruleSet) override;
    CArrayDyn<CStrFlag> GetKeyedRules(const CStrDyn& key) override;

    // Each is one change: stores (or replaces) a binary, removes one (status
    // 3 when there was none, and no change), appends {rule set, stage} to a
    // key's list.
    void StoreRuleSetBinary(const CStrDyn& ruleSet, const CBlockDyn& binary);
    int32_t DeleteRuleSetBinary(const CStrDyn& ruleSet);
    void AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, uint8_t stage);

    // GetRuleSetBinary calls so far.
    int32_t GetBinaryReads() const { return binaryReads_; }

  private:
    std::map<std::string, CBlockDyn> binaries_;
    std::map<std::string, std::vector<CStrFlag>> keyed_;
    int32_t changes_ = 0;
    int32_t binaryReads_ = 0;
};

}  // namespace MTBase
