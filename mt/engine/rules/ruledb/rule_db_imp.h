// CRuleDBImp: one rules database on disk, a superfile of the keyed store
// (table_ct.h) with four tables, each a data and an index member:
//
//   rule groups       B.RUL!S.RGD / .RGI   CStructRuleGroup      key group
//   rule-set sources  B.RUL!S.RSD / .RSI   CStructRuleSetSource  key rule set
//   compiled binaries B.RUL!S.RBD / .RBI   CStructRuleSetBinary  key rule set
//   keyed rules       B.RUL!S.RKD / .RKI   CStructKeyedRules     key lookup key
//
// B is the base name: the name given, prefixed with the folder given when
// the name holds no folder ("\", "/" or ":"); S is its file-name part. The
// group table carries the header properties 66000 "version" and 66001
// "modifiable" (written at creation, never read back from a ".rul"
// superfile, so IsModifiable answers from the value the object was built
// with).
//
// Opening (the constructor): at B, else at the name in the alternative data
// folder (location kind 7), which then becomes B. Found at neither: status
// 0, not open, and the first AddGroup creates the superfile and its eight
// members at B. A group table found as plain files outside a superfile:
// status 0 and not open. Any other failure: its table status, not open.
//
// Every table operation takes its table's lock for its duration and leaves
// the first error it met as the status (table_ct.h lists the table
// statuses; 3 also when a table object is missing). The change count grows
// once per record written or deleted.
//
// Compiling (compile_rule_source.h) takes the source record last read or
// written for the kind and group: CompileRuleSet reads the rule set's own
// record first (a name may carry the leading marker "@?*%_", which is
// passed to the compiler in the message "FromAPI :<name>" and not stored);
// CompileRuleText uses whatever record was read or written last. A
// compile error answers -1 and stores nothing (the old binary stays); a
// success stores the image with mode 101, or 102 when the flag was set.
// After a successful CompileRuleSet whose source declared a stage above 0
// and a non-empty key list, the rule set's keyed rules are replaced by one
// per comma-separated field (blanks trimmed) at that stage; a field the
// keyed table refuses (empty, over 40 characters) is skipped without
// failing the compile.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/rules/ruledb/rule_db.h"
#include "mt/engine/rules/ruledb/rule_records.h"

namespace MTBase {

// The fields of a declared key list: split at every comma (empty fields
// kept), blanks trimmed at both ends; views into `keys`.
std::vector<std::string_view> SplitRuleKeyList(std::string_view keys);

class CRuleDBImp : public CRuleDB {
  public:
    static constexpr const char* kVersion = "Ostravine Linguistic Rules Version CT1.02";
    static constexpr int32_t kVersionProperty = 66000;
    static constexpr int32_t kModifiableProperty = 66001;

    CRuleDBImp(const CStrDyn& name, int32_t sourceLanguage, int32_t targetLanguage,
               const CStrDyn& folder);
    ~CRuleDBImp() override;

    // The value of the "modifiable" property the next databases are built
    // with ("" normally; "0" lets a test see a database that is not
    // modifiable).
    static void SetModifiableValueForTesting(const CStrDyn& value);

    // False only when neither the group table's data file nor its
    // superfile exists, in any letter case, at either base name the
    // constructor looks at: then the database built of `name` and `folder`
    // is certainly not open. Costs a few file checks, where building the
    // database costs several per table.
    static bool MayExist(const CStrDyn& name, const CStrDyn& folder);

    // The base name the tables were opened or created with.
    const CStrDyn& GetBaseName() const { return baseName_; }

    int32_t GetChangeCount() const override { return changeCount_; }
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
    bool IsOpen() override;
    bool IsModifiable() override;

    // Stores (or replaces) the binary of a rule set; false with the status
    // on error (kRuleDBBadName, kRuleDBImageTooLarge, a table status).
    bool StoreRuleSetBinary(const CStrDyn& group, const CStrDyn& ruleSet, const CBlockDyn& image,
                            int32_t kind, int32_t mode);
    // As GetRuleSetSource; the record stays in the source codec.
    CStrDyn ReadRuleSetSource(const CStrDyn& ruleSet);

  private:
    enum class KeyTest { kGroup, kRuleSet };

    void Open(const CStrDyn& name, const CStrDyn& folder);
    // Opens the group table at base name `base`; its status is taken.
    void OpenGroupTable(const CStrDyn& base);
    int32_t CreateFiles();
    CStrDyn MemberName(const char* extension) const;
    // Table i and codec i of the source, binary and keyed tables.
    std::unique_ptr<CTableCT>* MemberTable(int i);
    CStruct* MemberCodec(int i);
    CStrDyn PlainName(const char* extension) const;

    // The frame of a table operation: status 0 and the table's lock (false,
    // with the status, when it cannot be had); End releases it, the first
    // error winning.
    bool Begin(CTableCT* table);
    void End(CTableCT* table);
    // Moves the table's status into the database's.
    int32_t Take(CTableCT& table);
    // FindExact, answering true when the key found is exactly `name`
    // (status 3 otherwise).
    bool FindEqual(CTableCT& table, const CStrDyn& name);
    // Sets the codec's key to the current one and deletes the record.
    void DeleteCurrent(CTableCT& table, CStruct& codec);
    // Whether the table holds exactly `name` (status 0 when it does not).
    bool Has(CTableCT* table, const CStrDyn& name);
    // First and next key of a table in byte order.
    CStrDyn FirstKey(CTableCT* table);
    CStrDyn NextKey(CTableCT* table, const CStrDyn& after);
    // Keys from the current position on whose items pass the test.
    CStrDyn ScanKeys(KeyTest test, const CStrDyn& name);
    CStrDyn FindKeyFrom(KeyTest test, const CStrDyn& name, const CStrDyn* after);
    // The keyed record of `key` in the codec (the one held when it is that
    // key's); false with the status when there is none.
    bool LoadKeyed(const CStrDyn& key);
    uint8_t WriteRuleSet(const CStrDyn& group, const CStrDyn& ruleSet, const CStrDyn& text,
                         int32_t kind, bool lock);
    int32_t ReplaceSource(const CStrDyn& ruleSet, const CStrDyn& text, const int32_t* kind);
    // Status kRuleDBBadName; false.
    bool Refuse();
    // Compiles `text` with the kind of the source record held and stores
    // the image under `ruleSet` with its group: 0, -1 on a compile error,
    // else the status. The caller holds the compile mutex.
    int32_t CompileAndStore(const CStrDyn& ruleSet, const CStrDyn& text, bool flag);

    // Codecs before tables: a table uses its codec until it goes.
    CStructRuleGroup groupRecord_;
    CStructRuleSetSource sourceRecord_;
    CStructRuleSetBinary binaryRecord_;
    CStructKeyedRules keyedRecord_;
    bool keyedHeld_ = false;
    CTableProperties properties_;
    std::unique_ptr<CTableCT> groupTable_;
    std::unique_ptr<CTableCT> sourceTable_;
    std::unique_ptr<CTableCT> binaryTable_;
    std::unique_ptr<CTableCT> keyedTable_;
    CStrDyn baseName_;
    CStrDyn fileName_;
    CStrDyn compileMessage_;
    int32_t compileErrorLine_ = 0;
    int32_t changeCount_ = 0;
};

}  // namespace MTBase
