/*
 * Keeps rule-set binaries and keyed rule lists in two ordered maps and answers the database calls
 * from them. Callers walk the keys, and the rule sets under a key, by passing back the last name
 * they got; an empty text ends the walk. The status set along with an answer tells an unknown name
 * from the end of a list. Edits raise the change count.
 */
#include "mt/engine/rules/testing/memory_rule_db.h"

#include <iterator>

namespace MTBase {
namespace {

std::string Key(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

}  // namespace

CBlockDyn CMemoryRuleDB::GetRuleSetBinary(const CStrDyn& ruleSet) {
    // Counted before the search, so asking for a binary that does not exist counts as a read too.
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

int32_t CMemoryRuleDB::AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, int32_t stage) {
    // Appends without looking for a duplicate, and the order of adding is the order in which the
    // list is walked. The stage is kept in one byte, so it must lie from 0 to 255.
    keyed_[Key(key)].emplace_back(ruleSet, static_cast<uint8_t>(stage));
    ++changes_;
    return 0;
}

int32_t CMemoryRuleDB::GetBinaryMode(const CStrDyn& ruleSet) {
    SetError(0);
    return binaries_.count(Key(ruleSet)) != 0 ? 101 : 100;
}

CStrDyn CMemoryRuleDB::GetFirstKey() {
    SetError(0);
    return keyed_.empty() ? CStrDyn() : CStrDyn(keyed_.begin()->first.c_str());
}

CStrDyn CMemoryRuleDB::GetNextKey(const CStrDyn& key) {
    SetError(0);
    // Finds the first key greater than the given one, which need not exist any more: with keys "a"
    // and "c", asking after "b" gives "c".
    const auto next = keyed_.upper_bound(Key(key));
    return next == keyed_.end() ? CStrDyn() : CStrDyn(next->first.c_str());
}

CStrDyn CMemoryRuleDB::GetFirstKeyedRuleSet(const CStrDyn& key) {
    return GetNextKeyedRuleSet(key, CStrDyn());
}

// The item after `ruleSet` (the first one for an empty name).
CStrDyn CMemoryRuleDB::GetNextKeyedRuleSet(const CStrDyn& key, const CStrDyn& ruleSet) {
    SetError(0);
    const auto found = keyed_.find(Key(key));
    if (found == keyed_.end()) return Nothing(kRuleDBNotFound);
    // For a list A, B: an empty name takes A at once, A takes B, and B runs off the end and gives
    // an empty text with status 0.
    bool take = ruleSet.GetLength() == 0;
    for (const CStrFlag& item : found->second) {
        if (take) return item.text;
        take = item.text.Equals(ruleSet);
    }
    return CStrDyn();
}

int32_t CMemoryRuleDB::GetKeyedRuleStage(const CStrDyn& ruleSet, const CStrDyn& key) {
    SetError(0);
    const auto found = keyed_.find(Key(key));
    if (found != keyed_.end()) {
        for (const CStrFlag& item : found->second) {
            if (item.text.Equals(ruleSet)) return item.flag;
        }
    }
    // Lies outside the 0 to 255 that a stored stage can have; the status stays 0.
    return 65535;
}

int32_t CMemoryRuleDB::RemoveKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key) {
    SetError(0);
    const auto found = keyed_.find(Key(key));
    if (found == keyed_.end()) {
        SetError(kRuleDBNotFound);
        return kRuleDBNotFound;
    }
    std::erase_if(found->second, [&](const CStrFlag& item) { return item.text.Equals(ruleSet); });
    // A key without rule sets is dropped, so that key walks do not meet it.
    if (found->second.empty()) keyed_.erase(found);
    ++changes_;
    return 0;
}

int32_t CMemoryRuleDB::RemoveKeyedRulesOf(const CStrDyn& ruleSet) {
    SetError(0);
    bool changed = false;
    for (auto it = keyed_.begin(); it != keyed_.end();) {
        changed |= std::erase_if(it->second, [&](const CStrFlag& item) {
                       return item.text.Equals(ruleSet);
                   }) != 0;
        // Erasing invalidates the iterator, so the loop moves on from the one that erase returns.
        it = it->second.empty() ? keyed_.erase(it) : std::next(it);
    }
    // One sweep is one change, however many lists it touched.
    if (changed) ++changes_;
    return 0;
}

}  // namespace MTBase
