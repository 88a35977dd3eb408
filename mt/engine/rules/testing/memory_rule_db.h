// CMemoryRuleDB: a rules database held in memory, for tests of the code
// that reads rules databases: rule-set binaries and keyed rule sets by
// name, a change count that grows with every change, and a count of the
// binaries read (to tell a cache hit from a load). It holds no groups or
// rule-set sources: those operations answer as an empty database would
// (empty, false, status 3) and their writes are refused with -1 / 255.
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
    int32_t DeleteRuleSetBinary(const CStrDyn& ruleSet) override;
    int32_t AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, int32_t stage) override;

    int32_t AddGroup(const CStrDyn&, const CStrDyn&) override { return -1; }
    int32_t DeleteGroup(const CStrDyn&) override { return kRuleDBNotFound; }
    CStrDyn GetFirstGroup() override { return Nothing(0); }
    CStrDyn GetNextGroup(const CStrDyn&) override { return Nothing(0); }
    CStrDyn GetGroupDescription(const CStrDyn&) override { return Nothing(kRuleDBNotFound); }
    bool HasGroup(const CStrDyn&) override { return false; }
    bool HasRuleSet(const CStrDyn&) override { return false; }
    CStrDyn GetRuleSetSource(const CStrDyn&) override { return Nothing(kRuleDBNotFound); }
    int32_t ReplaceRuleSetSource(const CStrDyn&, const CStrDyn&) override { return -1; }
    CStrDyn GetRuleSetGroup(const CStrDyn&) override { return Nothing(kRuleDBNotFound); }
    int32_t UnlockRuleSet(const CStrDyn&) override { return kRuleDBNotFound; }
    int32_t LockRuleSet(const CStrDyn&) override { return kRuleDBNotFound; }
    CStrDyn GetFirstRuleSet(const CStrDyn&) override { return Nothing(0); }
    CStrDyn GetNextRuleSet(const CStrDyn&, const CStrDyn&) override { return Nothing(0); }
    uint8_t AddRuleSet(const CStrDyn&, const CStrDyn&, const CStrDyn&, int32_t) override {
        return 255;
    }
    uint8_t AddRuleSetLocked(const CStrDyn&, const CStrDyn&, const CStrDyn&, int32_t) override {
        return 255;
    }
    int32_t DeleteRuleSet(const CStrDyn&) override { return kRuleDBNotFound; }
    int32_t CompileRuleSet(const CStrDyn&, bool) override { return -1; }
    int32_t CompileRuleText(const CStrDyn&, const CStrDyn&, bool) override { return -1; }
    CStrDyn GetCompileMessage() override { return CStrDyn(); }
    int32_t GetCompileErrorLine() override { return 0; }
    int32_t GetBinaryMode(const CStrDyn& ruleSet) override;
    bool IsFullyCompiled() override { return true; }
    int32_t GetRuleSetKind(const CStrDyn&) override { return -1; }
    int32_t SetRuleSetKind(const CStrDyn&, int32_t) override { return -1; }
    int32_t UpdateRuleSet(const CStrDyn&, const CStrDyn&, const CStrDyn&, int32_t) override {
        return -1;
    }
    CStrDyn GetFirstKey() override;
    CStrDyn GetNextKey(const CStrDyn& key) override;
    CStrDyn FindFirstKeyOfGroup(const CStrDyn&) override { return Nothing(0); }
    CStrDyn FindNextKeyOfGroup(const CStrDyn&, const CStrDyn&) override { return Nothing(0); }
    CStrDyn FindFirstKeyOfRuleSet(const CStrDyn&) override { return Nothing(0); }
    CStrDyn FindNextKeyOfRuleSet(const CStrDyn&, const CStrDyn&) override { return Nothing(0); }
    CStrDyn GetFirstKeyedRuleSet(const CStrDyn& key) override;
    CStrDyn GetNextKeyedRuleSet(const CStrDyn& key, const CStrDyn& ruleSet) override;
    int32_t GetKeyedRuleStage(const CStrDyn& ruleSet, const CStrDyn& key) override;
    int32_t RemoveKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key) override;
    int32_t RemoveKeyedRulesOf(const CStrDyn& ruleSet) override;
    CStrDyn NewKeyName() override { return Nothing(kRuleDBNoKeyName); }
    bool IsOpen() override { return true; }
    bool IsModifiable() override { return true; }

    // GetRuleSetBinary calls so far.
    int32_t GetBinaryReads() const { return binaryReads_; }

  private:
    // Empty text with the status given.
    CStrDyn Nothing(int32_t status) {
        SetError(status);
        return CStrDyn();
    }

    std::map<std::string, CBlockDyn> binaries_;
    std::map<std::string, std::vector<CStrFlag>> keyed_;
    int32_t changes_ = 0;
    int32_t binaryReads_ = 0;
};

}  // namespace MTBase
