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
// The operations that browse, edit and compile rule sets follow
// GetKeyedRules in the interface as the database classes add them. Not
// thread-safe: one caller at a time.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/block_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// The status of a lookup whose record does not exist.
inline constexpr int32_t kRuleDBNotFound = 3;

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

    // The stored procedure-image record of a rule set (procedure_image.h);
    // empty when the rule set has no binary or does not exist (status 3)
    // or on error.
    virtual CBlockDyn GetRuleSetBinary(const CStrDyn& ruleSet) = 0;
    // The rule sets registered under a key, each {rule-set name, stage},
    // in the order they were registered; empty when the key is missing
    // (status 3) or on error.
    // The caller owns the copy.
    virtual CArrayDyn<CStrFlag> GetKeyedRules(const CStrDyn& key) = 0;

  private:
    int32_t sourceLanguage_;
    int32_t targetLanguage_;
    int32_t status_ = 0;
};

}  // namespace MTBase
