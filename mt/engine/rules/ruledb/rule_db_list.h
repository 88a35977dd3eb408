// CRuleDBList: several rules databases behind the one CRuleDB interface, in
// order (the system database first, the user's last). It owns them.
//
// Reads look through the members in order; enumerations answer the
// smallest non-empty answer of any member; an operation on a rule set goes
// to the first member that holds it (a new rule set: the first that holds
// its group); new groups, compiled texts and new key names go to the last
// member. An operation that finds no member to go to answers its fallback
// (-1, 255 for AddRuleSet, 65535 for GetKeyedRuleStage, empty) and touches
// no status.
//
// Status: SetError sets the list's own word, which HasError, GetError and
// TakeError do not read: they answer (and TakeError clears) the members'.
#pragma once

#include <cstdint>

#include "mt/engine/rules/ruledb/rule_db.h"

namespace MTBase {

class CRuleDBList : public CRuleDB {
  public:
    CRuleDBList(int32_t sourceLanguage, int32_t targetLanguage)
        : CRuleDB(sourceLanguage, targetLanguage) {}
    ~CRuleDBList() override;

    int32_t GetChangeCount() const override;
    bool HasError() const override;
    int32_t TakeError() override;
    int32_t GetError() const override;
    int32_t AddGroup(const CStrDyn& group, const CStrDyn& description) override;
    int32_t DeleteGroup(const CStrDyn& group) override;
    CStrDyn GetFirstGroup() override;
    CStrDyn GetNextGroup(const CStrDyn& group) override;
    CStrDyn GetGroupDescription(const CStrDyn& group) override;
    bool HasGroup(const CStrDyn& group) override;
    bool HasRuleSet(const CStrDyn& ruleSet) override;
    CStrDyn GetRuleSetSource(const CStrDyn& ruleSet) override;
    int32_t ReplaceRuleSetSource(const CStrDyn& ruleSet, const CStrDyn& text) override;
    CStrDyn GetRuleSetGroup(const CStrDyn& ruleSet) override;
    int32_t UnlockRuleSet(const CStrDyn& ruleSet) override;
    int32_t LockRuleSet(const CStrDyn& ruleSet) override;
    CStrDyn GetFirstRuleSet(const CStrDyn& group) override;
    CStrDyn GetNextRuleSet(const CStrDyn& group, const CStrDyn& ruleSet) override;
    uint8_t AddRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                       int32_t kind) override;
    uint8_t AddRuleSetLocked(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                             int32_t kind) override;
    int32_t DeleteRuleSet(const CStrDyn& ruleSet) override;
    int32_t CompileRuleSet(const CStrDyn& ruleSet, bool flag) override;
    int32_t CompileRuleText(const CStrDyn& ruleSet, const CStrDyn& text, bool flag) override;
    CStrDyn GetCompileMessage() override { return compileMessage_; }
    int32_t GetCompileErrorLine() override { return compileErrorLine_; }
    int32_t GetBinaryMode(const CStrDyn& ruleSet) override;
    int32_t DeleteRuleSetBinary(const CStrDyn& ruleSet) override;
    bool IsFullyCompiled() override;
    CBlockDyn GetRuleSetBinary(const CStrDyn& ruleSet) override;
    int32_t GetRuleSetKind(const CStrDyn& ruleSet) override;
    int32_t SetRuleSetKind(const CStrDyn& ruleSet, int32_t kind) override;
    int32_t UpdateRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                          int32_t kind) override;
    CStrDyn GetFirstKey() override;
    CStrDyn GetNextKey(const CStrDyn& key) override;
    CStrDyn FindFirstKeyOfGroup(const CStrDyn& group) override;
    CStrDyn FindNextKeyOfGroup(const CStrDyn& group, const CStrDyn& key) override;
    CStrDyn FindFirstKeyOfRuleSet(const CStrDyn& ruleSet) override;
    CStrDyn FindNextKeyOfRuleSet(const CStrDyn& ruleSet, const CStrDyn& key) override;
    CStrDyn GetFirstKeyedRuleSet(const CStrDyn& key) override;
    CStrDyn GetNextKeyedRuleSet(const CStrDyn& key, const CStrDyn& ruleSet) override;
    CArrayDyn<CStrFlag> GetKeyedRules(const CStrDyn& key) override;
    int32_t GetKeyedRuleStage(const CStrDyn& ruleSet, const CStrDyn& key) override;
    int32_t AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, int32_t stage) override;
    int32_t RemoveKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key) override;
    int32_t RemoveKeyedRulesOf(const CStrDyn& ruleSet) override;
    CStrDyn NewKeyName() override;
    bool IsOpen() override { return true; }
    bool IsModifiable() override { return true; }
    // Appends a member, which the list then owns: 0, or 3000 when the list
    // cannot grow (the database then stays the caller's).
    int32_t AddDatabase(CRuleDB* database) override;

  private:
    // The smallest non-empty answer of the members, in byte order.
    template <typename Ask>
    CStrDyn Smallest(Ask ask);
    template <typename Ask>
    CStrDyn FirstNonEmpty(Ask ask);
    // The first member holding the rule set (or the group); null when none.
    CRuleDB* HolderOf(const CStrDyn& ruleSet);
    CRuleDB* HolderOfGroup(const CStrDyn& group);
    CRuleDB* Last() const;

    CArrayDyn<CRuleDB*> members_;
    CStrDyn compileMessage_;
    int32_t compileErrorLine_ = 0;
};

}  // namespace MTBase
