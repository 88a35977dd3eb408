#include "mt/engine/rules/testing/memory_rule_db.h"

namespace MTBase {
namespace {

std::string Key(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

}  // namespace

CBlockDyn CMemoryRuleDB::GetRuleSetBinary(const CStrDyn& ruleSet) {
    ++binaryReads_;
    SetError(0);
    const auto found = binaries_.find(Key(ruleSet));
    if (found == binaries_.end()) {
        SetError(kRuleDBNotFound);
        return CBlockDyn();
    }
    return found->second;
}

CArrayDyn<CStrFlag> CMemoryRuleDB::GetKeyedRules(const CStrDyn& key) {
    SetError(0);
    CArrayDyn<CStrFlag> list;
    const auto found = keyed_.find(Key(key));
    if (found == keyed_.end()) {
        SetError(kRuleDBNotFound);
        return list;
    }
    for (const CStrFlag& item : found->second) list.Add(item);
    return list;
}

void CMemoryRuleDB::StoreRuleSetBinary(const CStrDyn& ruleSet, const CBlockDyn& binary) {
    binaries_[Key(ruleSet)] = binary;
    ++changes_;
}

int32_t CMemoryRuleDB::DeleteRuleSetBinary(const CStrDyn& ruleSet) {
    if (binaries_.erase(Key(ruleSet)) == 0) return kRuleDBNotFound;
    ++changes_;
    return 0;
}

void CMemoryRuleDB::AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, uint8_t stage) {
    keyed_[Key(key)].emplace_back(ruleSet, stage);
    ++changes_;
}

}  // namespace MTBase
