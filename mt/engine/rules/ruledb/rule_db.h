// CRuleDB: the rules database as the engine reads it: its two languages,
// its change count, the compiled binary of a rule set and the keyed rule
// sets of a key, with the database's status word.
//
// A database is made for one translation direction (source and target
// engine language codes). The change count grows by one with every record
// the database writes or deletes; the procedure-image cache keeps it as its
// generation, so a caller that sees it grow loads its images afresh.
//
// Status: 0 no error, else the code of the last failing operation. Every
// operation sets it as it goes; a caller reads it afterwards with GetError
// or TakeError (which also resets it). No operation throws.
//
// Enumerations are first/next pairs in byte order of the names (the next
// operation takes the previous result); they answer empty with status 0
// when there is none. Lookups by name leave status 3 when the name is
// missing. Names are significant to 40 characters; a name the store's key
// cannot carry exactly (empty, longer than 40 characters, or with leading or
// trailing blanks) is refused by every write with kRuleDBBadName.
//
// CRuleDBImp (rule_db_imp.h) is one database on disk; CRuleDBList
// (rule_db_list.h) a list of them. Not thread-safe: one caller at a time.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/block_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The status of a lookup whose record does not exist.
inline constexpr int32_t kRuleDBNotFound = 3;
// A group, rule-set or key name the 40-character key cannot carry exactly.
inline constexpr int32_t kRuleDBBadName = 90;
// NewKeyName found every candidate taken.
inline constexpr int32_t kRuleDBNoKeyName = 91;
// An image over 65,535 bytes, which a binary record cannot hold.
inline constexpr int32_t kRuleDBImageTooLarge = 92;

class CRuleDB {
  public:
    CRuleDB(int32_t sourceLanguage, int32_t targetLanguage)
        : sourceLanguage_(sourceLanguage), targetLanguage_(targetLanguage) {}
    CRuleDB(const CRuleDB&) = delete;
    CRuleDB& operator=(const CRuleDB&) = delete;
    virtual ~CRuleDB() = default;

    // Records written or deleted since the database was made (a list of
    // databases answers the sum over its members).
    virtual int32_t GetChangeCount() const = 0;
    virtual int32_t GetSourceLanguage() const { return sourceLanguage_; }
    virtual int32_t GetTargetLanguage() const { return targetLanguage_; }

    virtual void SetError(int32_t status) { status_ = status; }
    virtual bool HasError() const { return status_ != 0; }
    // The status, which becomes 0.
    virtual int32_t TakeError() {
        const int32_t status = status_;
        status_ = 0;
        return status;
    }
    virtual int32_t GetError() const { return status_; }

    // Groups: AddGroup writes (or replaces the description of) a group,
    // creating the database's files when they do not exist yet; DeleteGroup
    // deletes the group's rule sets (with their binaries and keyed items)
    // and then the group ("" deletes every rule set).
    virtual int32_t AddGroup(const CStrDyn& group, const CStrDyn& description) = 0;
    virtual int32_t DeleteGroup(const CStrDyn& group) = 0;
    virtual CStrDyn GetFirstGroup() = 0;
    virtual CStrDyn GetNextGroup(const CStrDyn& group) = 0;
    virtual CStrDyn GetGroupDescription(const CStrDyn& group) = 0;
    virtual bool HasGroup(const CStrDyn& group) = 0;

    // Rule sets: source text, group and procedure kind under the rule-set
    // name. A changed source drops the rule set's binary. Record locks
    // taken by LockRuleSet, AddRuleSetLocked and the confirming read of
    // ReplaceRuleSetSource / UpdateRuleSet stay until UnlockRuleSet.
    virtual bool HasRuleSet(const CStrDyn& ruleSet) = 0;
    virtual CStrDyn GetRuleSetSource(const CStrDyn& ruleSet) = 0;
    // 0, the status, or -1 when the name is not exactly a stored key.
    virtual int32_t ReplaceRuleSetSource(const CStrDyn& ruleSet, const CStrDyn& text) = 0;
    virtual CStrDyn GetRuleSetGroup(const CStrDyn& ruleSet) = 0;
    virtual int32_t UnlockRuleSet(const CStrDyn& ruleSet) = 0;
    virtual int32_t LockRuleSet(const CStrDyn& ruleSet) = 0;
    // "" lists every rule set; GetNextRuleSet answers empty when the given
    // rule set does not exist.
    virtual CStrDyn GetFirstRuleSet(const CStrDyn& group) = 0;
    virtual CStrDyn GetNextRuleSet(const CStrDyn& group, const CStrDyn& ruleSet) = 0;
    // The low 8 bits of the status; an existing rule set is replaced (group
    // included) and its binary dropped.
    virtual uint8_t AddRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                               int32_t kind) = 0;
    virtual uint8_t AddRuleSetLocked(const CStrDyn& group, const CStrDyn& ruleSet,
                                     const CStrDyn& text, int32_t kind) = 0;
    // Also removes the rule set's keyed items and binary.
    virtual int32_t DeleteRuleSet(const CStrDyn& ruleSet) = 0;

    // Compiling: 0 on success, -1 when the compiler reported an error
    // (GetCompileMessage, GetCompileErrorLine), else the status.
    virtual int32_t CompileRuleSet(const CStrDyn& ruleSet, bool flag) = 0;
    virtual int32_t CompileRuleText(const CStrDyn& ruleSet, const CStrDyn& text, bool flag) = 0;
    virtual CStrDyn GetCompileMessage() = 0;
    virtual int32_t GetCompileErrorLine() = 0;
    // 101 or 102 when the rule set has a binary, 100 when it has none,
    // 65535 on any other failure.
    virtual int32_t GetBinaryMode(const CStrDyn& ruleSet) = 0;
    // 0 when deleted, 3 when there was no binary.
    virtual int32_t DeleteRuleSetBinary(const CStrDyn& ruleSet) = 0;
    // Every rule set has a binary (true for a database without rule sets).
    virtual bool IsFullyCompiled() = 0;
    // The stored procedure-image record of a rule set (procedure_image.h);
    // empty when the rule set has no binary or does not exist (status 3)
    // or on error.
    virtual CBlockDyn GetRuleSetBinary(const CStrDyn& ruleSet) = 0;
    // -1 when missing or on error.
    virtual int32_t GetRuleSetKind(const CStrDyn& ruleSet) = 0;
    // 0 when written, the status on error, -1 when not written otherwise.
    virtual int32_t SetRuleSetKind(const CStrDyn& ruleSet, int32_t kind) = 0;
    // As ReplaceRuleSetSource, also setting the kind; the group stays.
    virtual int32_t UpdateRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                                  int32_t kind) = 0;

    // Keyed rules: under each key, the rule sets registered with a stage.
    virtual CStrDyn GetFirstKey() = 0;
    virtual CStrDyn GetNextKey(const CStrDyn& key) = 0;
    // Keys holding a rule set of the group, or the rule set itself.
    virtual CStrDyn FindFirstKeyOfGroup(const CStrDyn& group) = 0;
    virtual CStrDyn FindNextKeyOfGroup(const CStrDyn& group, const CStrDyn& key) = 0;
    virtual CStrDyn FindFirstKeyOfRuleSet(const CStrDyn& ruleSet) = 0;
    virtual CStrDyn FindNextKeyOfRuleSet(const CStrDyn& ruleSet, const CStrDyn& key) = 0;
    virtual CStrDyn GetFirstKeyedRuleSet(const CStrDyn& key) = 0;
    virtual CStrDyn GetNextKeyedRuleSet(const CStrDyn& key, const CStrDyn& ruleSet) = 0;
    // The rule sets registered under a key, each {rule-set name, stage (low
    // 8 bits)}, in the order they were registered; empty when the key is
    // missing (status 3) or on error. The caller owns the copy.
    virtual CArrayDyn<CStrFlag> GetKeyedRules(const CStrDyn& key) = 0;
    // 65535 when the key or the rule set under it is missing.
    virtual int32_t GetKeyedRuleStage(const CStrDyn& ruleSet, const CStrDyn& key) = 0;
    // Appends {rule set, stage} to the key's items (no check for a twin).
    virtual int32_t AddKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key, int32_t stage) = 0;
    // Removes every item of the rule set under the key; a key left without
    // items goes.
    virtual int32_t RemoveKeyedRule(const CStrDyn& ruleSet, const CStrDyn& key) = 0;
    virtual int32_t RemoveKeyedRulesOf(const CStrDyn& ruleSet) = 0;
    // A key name not yet used ("_key#" and eleven copies of one character);
    // empty with kRuleDBNoKeyName when every candidate is taken.
    virtual CStrDyn NewKeyName() = 0;
    virtual bool IsOpen() = 0;
    virtual bool IsModifiable() = 0;
    // A list takes the database as its last member (0, or 3000 when it
    // cannot grow); a single database answers -1 and ignores it.
    virtual int32_t AddDatabase(CRuleDB* database) {
        (void)database;
        return -1;
    }

  private:
    int32_t sourceLanguage_;
    int32_t targetLanguage_;
    int32_t status_ = 0;
};

}  // namespace MTBase
