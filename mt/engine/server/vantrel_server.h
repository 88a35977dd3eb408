// The translation server: the multi-session facade of the engine library.
//
// The engine component creates one server (CreateVantrelServer), opens
// sessions on it and calls its operations with the session handle first.
// It calls only through the interface classes CMTAPIL1, CMTAPIL11 and
// CLevel2Base, whose virtual operations form one table in a fixed order
// (the order is part of the interface): CMTAPIL1 holds operations 0-29 and
// the virtual destructor (30), CMTAPIL11 operations 31-40, CLevel2Base
// operations 41-151.
//
// Handles: a handle is the index of its session record; it is valid when
// 0 <= h < the session count (a released record still answers). With an
// invalid handle an operation does nothing and answers its default (-1 for
// integer queries, 0 for counts and flags, empty texts and lists) without
// setting an error. Operations whose work is not built yet answer that
// default for every handle.
//
// Texts cross the interface as UTF-16 (CWStrDyn) and are Windows-1252
// inside: a character the code page lacks becomes ".".
//
// Errors of a session are kept as its last error (GetLastError reads and
// clears it): 10 an interface language that is not an engine language.
//
// The server takes no lock: the component calls it one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/attributes/name_table_texts.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/server/session/server_session.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/attr_descriptor_lists.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/dict_entry.h"
#include "mt/libraries/objectstate/dict_info.h"
#include "mt/libraries/objectstate/lru_cache.h"
#include "mt/libraries/objectstate/node_path.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/wstr_dyn.h"

// What TranslateText answers, with no error set, for a sentence the engine
// stopped before finishing.
inline constexpr char16_t kUnfinishedTranslation[] =
    u"*** Engine was unable to finish translation ***";

// Level 1: operations 0-29, then the virtual destructor.
namespace MTBase {
class CCommandLineWordmate;
class CInflectionDef;
}  // namespace MTBase
class CPhysicalRule;

class CMTAPIL1 {
  public:
    virtual void Shutdown() = 0;
    virtual int32_t OpenSession() = 0;
    virtual int32_t CloneSession(int32_t h) = 0;
    virtual void ReleaseSession(int32_t h) = 0;
    virtual MTBase::CWStrDyn GetEngineName(int32_t language) = 0;
    virtual MTBase::CWStrDyn GetCopyright(int32_t language) = 0;
    virtual MTBase::CWStrDyn GetVersion() = 0;
    virtual int32_t GetApiLevel() = 0;
    virtual int32_t GetLanguagePairCount() = 0;
    virtual int32_t GetPairSourceLanguage(int32_t i) = 0;
    virtual int32_t GetPairTargetLanguage(int32_t i) = 0;
    virtual int32_t FindLanguagePair(int32_t source, int32_t target) = 0;
    virtual MTBase::CWStrDyn GetLanguageName(int32_t language, int32_t inLanguage) = 0;
    virtual int32_t QueryStringValue(const MTBase::CWStrDyn& text) = 0;
    virtual void SetSessionUiLanguage(int32_t h, int32_t languageId) = 0;
    virtual int32_t GetSessionUiLanguage(int32_t h) = 0;
    virtual void SetSessionLanguagePair(int32_t h, int32_t i) = 0;
    virtual int32_t GetSessionSourceLanguage(int32_t h) = 0;
    virtual int32_t GetSessionTargetLanguage(int32_t h) = 0;
    virtual int32_t GetOptionCount(int32_t h) = 0;
    virtual MTBase::CWStrDyn GetOptionName(int32_t h, int32_t i) = 0;
    virtual int32_t GetOptionValueCount(int32_t h, int32_t i) = 0;
    virtual MTBase::CWStrDyn GetOptionValueName(int32_t h, int32_t i, int32_t v) = 0;
    virtual MTBase::CWStrDyn GetOptionCurrentValueName(int32_t h, int32_t i) = 0;
    virtual int32_t GetOptionValue(int32_t h, int32_t i) = 0;
    virtual void SetOptionValueByName(int32_t h, int32_t i, const MTBase::CWStrDyn& valueName) = 0;
    virtual void SetOptionValue(int32_t h, int32_t i, int32_t v) = 0;
    virtual MTBase::CWStrDyn TranslateText(int32_t h, const MTBase::CWStrDyn& text) = 0;
    virtual int32_t CheckAbbreviation(int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual int32_t GetLastError(int32_t h) = 0;
    virtual ~CMTAPIL1() = default;
};

// Level 1.1: operations 31-40.
class CMTAPIL11 : public CMTAPIL1 {
  public:
    virtual int32_t Reserved31(int32_t h, const MTBase::CWStrDyn& first,
                               const MTBase::CWStrDyn& second) = 0;
    virtual int32_t Reserved32(int32_t value) = 0;
    virtual int32_t Reserved33(int32_t value) = 0;
    virtual int32_t GetSessionReservedA(int32_t h) = 0;
    virtual int32_t GetSessionReservedB(int32_t h) = 0;
    virtual int32_t Reserved36(int32_t h, const MTBase::CWStrDyn& text) = 0;
    virtual int32_t Reserved37() = 0;
    virtual int32_t CheckSessionString(int32_t h, const MTBase::CWStrDyn& text) = 0;
    virtual void SetProgressCallback(void* callback, void* context) = 0;
    virtual int32_t GetOptionFlag(int32_t h, int32_t i) = 0;
};

// Level 2: operations 41-151.
class CLevel2Base : public CMTAPIL11 {
  public:
    virtual int32_t AddGroup(int32_t h, const MTBase::CWStrDyn& group) = 0;
    virtual int32_t DeleteGroup(int32_t h, const MTBase::CWStrDyn& group) = 0;
    virtual MTBase::CWStrDyn GetFirstGroup(int32_t h) = 0;
    virtual MTBase::CWStrDyn GetNextGroup(int32_t h, const MTBase::CWStrDyn& group) = 0;
    virtual bool HasGroup(int32_t h, const MTBase::CWStrDyn& group) = 0;
    virtual bool HasRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual MTBase::CWStrDyn GetRuleSetSource(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t ReplaceRuleSetSource(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                         const MTBase::CWStrDyn& source) = 0;
    virtual MTBase::CWStrDyn GetRuleSetGroup(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t LockRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t UnlockRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t UpdateRuleSet(int32_t h, const MTBase::CWStrDyn& group,
                                  const MTBase::CWStrDyn& ruleSet, const MTBase::CWStrDyn& source,
                                  int32_t kind) = 0;
    virtual MTBase::CWStrDyn GetFirstRuleSet(int32_t h, const MTBase::CWStrDyn& group) = 0;
    virtual MTBase::CWStrDyn GetNextRuleSet(int32_t h, const MTBase::CWStrDyn& group,
                                            const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t AddRuleSet(int32_t h, const MTBase::CWStrDyn& group,
                               const MTBase::CWStrDyn& ruleSet, const MTBase::CWStrDyn& source,
                               int32_t kind) = 0;
    virtual int32_t DeleteRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t AddRuleSetLocked(int32_t h, const MTBase::CWStrDyn& group,
                                     const MTBase::CWStrDyn& ruleSet,
                                     const MTBase::CWStrDyn& source, int32_t kind) = 0;
    virtual int32_t CompileRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet, int32_t flag) = 0;
    virtual int32_t CompileRuleText(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                    const MTBase::CWStrDyn& source, int32_t flag) = 0;
    virtual MTBase::CWStrDyn GetCompileMessage(int32_t h) = 0;
    virtual int32_t GetCompileErrorLine(int32_t h) = 0;
    virtual int32_t GetBinaryMode(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual bool IsFullyCompiled(int32_t h) = 0;
    virtual int32_t GetRuleSetKind(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t SetRuleSetKind(int32_t h, const MTBase::CWStrDyn& ruleSet, int32_t kind) = 0;
    virtual MTBase::CWStrDyn GetFirstKey(int32_t h) = 0;
    virtual MTBase::CWStrDyn GetNextKey(int32_t h, const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn FindFirstKeyOfGroup(int32_t h, const MTBase::CWStrDyn& group) = 0;
    virtual MTBase::CWStrDyn FindNextKeyOfGroup(int32_t h, const MTBase::CWStrDyn& group,
                                                const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn FindFirstKeyOfRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual MTBase::CWStrDyn FindNextKeyOfRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                                  const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn GetFirstKeyedRuleSet(int32_t h, const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn GetNextKeyedRuleSet(int32_t h, const MTBase::CWStrDyn& key,
                                                 const MTBase::CWStrDyn& ruleSet) = 0;
    virtual int32_t GetKeyedRuleStage(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                      const MTBase::CWStrDyn& key) = 0;
    virtual int32_t AddKeyedRule(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                 const MTBase::CWStrDyn& key, int32_t stage) = 0;
    virtual int32_t RemoveKeyedRule(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                    const MTBase::CWStrDyn& key) = 0;
    virtual int32_t RemoveKeyedRulesOf(int32_t h, const MTBase::CWStrDyn& ruleSet) = 0;
    virtual MTBase::CWStrDyn NewKeyName(int32_t h) = 0;
    virtual void SetSessionInput(int32_t h, MTBase::CStrTripleList* input,
                                 MTBase::CAlignmentRecord* alignment, const CTreeNode& tree) = 0;
    virtual int32_t RunTranslation(int32_t h) = 0;
    virtual void GetSessionOutput(int32_t h, MTBase::CStrTripleList* out) = 0;
    virtual void GetSessionAlignment(int32_t h, MTBase::CAlignmentRecord* out) = 0;
    virtual MTBase::CArrayDyn<MTBase::CTranslationSlot> LookupWord(
        int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual MTBase::CArrayDyn<MTBase::CTranslationSlot> LookupWordInfo(
        int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual MTBase::CWStrDyn LookupWordTranslations(int32_t h,
                                                    const MTBase::CTranslationSlot& unit) = 0;
    virtual MTBase::CArrayDyn<MTBase::CStrDyn> GetPartOfSpeechNames(int32_t h) = 0;
    virtual int32_t PrepareSteppedRun(int32_t h) = 0;
    virtual void SetBreakRuleSet(int32_t h, const MTBase::CWStrDyn& name) = 0;
    virtual MTBase::CWStrDyn GetBreakRuleSet(int32_t h) = 0;
    virtual int32_t StepRun(int32_t h, int32_t command) = 0;
    virtual MTBase::CWStrDyn GetStepTrace(int32_t h) = 0;
    virtual MTBase::CWStrDyn GetStepRuleSet(int32_t h) = 0;
    virtual CTreeNode GetStepTree(int32_t h) = 0;
    virtual MTBase::CNodePath GetStepNode(int32_t h) = 0;
    virtual MTBase::CNodePath GetStepOperand(int32_t h) = 0;
    virtual void EndSteppedRun(int32_t h) = 0;
    virtual void SetSessionUserData(int32_t h, void* userData) = 0;
    virtual uint8_t GetLanguageFlag(int32_t languageId) = 0;
    virtual int32_t GetPartOfSpeechCount() = 0;
    virtual MTBase::CStrPair GetAttributeDescriptor(int32_t h, int32_t partOfSpeech) = 0;
    virtual int32_t GetAttributeCount(int32_t h, int32_t partOfSpeech) = 0;
    virtual MTBase::CStrIntFlag GetAttribute(int32_t h, int32_t partOfSpeech, int32_t i) = 0;
    virtual bool IsPartOfSpeechForSource(int32_t h, int32_t partOfSpeech) = 0;
    virtual int32_t GetAttributeValueCount(int32_t h, const MTBase::CWStrDyn& attribute,
                                           int32_t partOfSpeech, int32_t selector) = 0;
    virtual MTBase::CStrFlag GetAttributeValue(int32_t h, const MTBase::CWStrDyn& attribute,
                                               int32_t partOfSpeech, int32_t selector,
                                               int32_t i) = 0;
    // The pattern code the source lexicon derives for the word with the
    // gender of `selector`; 0xFF when no pattern fits, 0 for a bad handle.
    virtual uint8_t CheckAttribute(int32_t h, const MTBase::CWStrDyn& word, int32_t partOfSpeech,
                                   int32_t selector) = 0;
    virtual int32_t GetAttributeValueNameCount(int32_t h, const MTBase::CWStrDyn& word,
                                               int32_t partOfSpeech, int32_t a, int32_t b) = 0;
    virtual MTBase::CWStrDyn GetAttributeValueName(int32_t h, const MTBase::CWStrDyn& word,
                                                   int32_t partOfSpeech, int32_t a, int32_t b,
                                                   int32_t i) = 0;
    virtual int32_t GetDictionaryCount(int32_t h) = 0;
    virtual MTBase::CDictInfo GetDictionaryInfo(int32_t h, int32_t i) = 0;
    virtual int32_t AttachUserDictionary(int32_t h, const MTBase::CWStrDyn& name, bool alternative,
                                         const MTBase::CWStrDyn& description) = 0;
    virtual MTBase::CArrayDyn<MTBase::CIntPair> GetDictionaryOrder(int32_t h) = 0;
    virtual int32_t SetDictionaryOrder(int32_t h,
                                       const MTBase::CArrayDyn<MTBase::CIntPair>& order) = 0;
    virtual int32_t Reserved114(int32_t h, const MTBase::CWStrDyn& text) = 0;
    virtual bool HasEntry(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CDictEntryList GetEntries(int32_t h, int32_t dictionary,
                                              const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CDictEntryList GetEntriesAlt(int32_t h, int32_t dictionary,
                                                 const MTBase::CWStrDyn& key) = 0;
    virtual int32_t AddEntryRecord(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                                   const MTBase::CDictEntryList& entries) = 0;
    virtual int32_t AddEntryRecordAlt(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                                      const MTBase::CDictEntryList& entries) = 0;
    virtual int32_t ReplaceEntryRecord(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                                       const MTBase::CDictEntryList& entries) = 0;
    virtual int32_t DeleteEntry(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) = 0;
    virtual int32_t RemoveWord(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn GetEntryTexts(int32_t h, int32_t dictionary,
                                           const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn GetEntryTextsAlt(int32_t h, int32_t dictionary,
                                              const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn GetEntryText(int32_t h, const MTBase::CWStrDyn& key) = 0;
    virtual MTBase::CWStrDyn BrowseDictionary(int32_t h, const MTBase::CWStrDyn& key) = 0;
    virtual bool IsKnownWord(int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual MTBase::CWStrDyn NormaliseHeadword(int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual MTBase::CWStrDyn FindBaseForm(int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual MTBase::CWStrDyn FindBaseFormFull(int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual MTBase::CArrayDyn<MTBase::CWStrDyn> GetAbbreviations(int32_t h) = 0;
    virtual MTBase::CWStrDyn GetFirstAbbreviation(int32_t h) = 0;
    virtual MTBase::CWStrDyn FindAbbreviationPartner(int32_t h, const MTBase::CWStrDyn& word) = 0;
    virtual int32_t GetInflectionCount(int32_t h, int32_t key) = 0;
    virtual MTBase::CStrDyn GetInflectionName(int32_t h, int32_t key, int32_t n) = 0;
    virtual int32_t GetInflectionValue(int32_t h, int32_t key, int32_t secondKey) = 0;
    virtual MTBase::CStrDyn GetInflectionForm(int32_t h, int32_t key, int32_t secondKey,
                                              int32_t n) = 0;
    virtual void Inflect(int32_t h, MTBase::CWordInfo& word, int32_t a, int32_t b, int32_t c) = 0;
    virtual void InitializeEngine(const MTBase::CWStrDyn& unused) = 0;
    virtual MTBase::CWStrDyn GetSessionProperty(int32_t h, const MTBase::CWStrDyn& name) = 0;
    virtual void SetSessionProperty(int32_t h, const MTBase::CWStrDyn& name,
                                    const MTBase::CWStrDyn& value) = 0;
    virtual int32_t SetSessionTextPair(int32_t h, const MTBase::CWStrDyn& first,
                                       const MTBase::CWStrDyn& second) = 0;
    virtual MTBase::CArrayDyn<MTBase::CTranslationSlot> TranslateWordInContext(
        int32_t h, const MTBase::CWStrDyn& text) = 0;
    virtual int32_t LoadAll(const MTBase::CWStrDyn& folder) = 0;
    virtual int32_t LoadLanguagePair(int32_t source, int32_t target,
                                     const MTBase::CWStrDyn& folder) = 0;
    virtual int32_t LoadDomain(int32_t source, int32_t target, const MTBase::CWStrDyn& folder,
                               int32_t* index, const MTBase::CWStrDyn& domain) = 0;
    virtual int32_t UnloadDomain(int32_t source, int32_t target, int32_t dictionary) = 0;
    virtual int32_t UnloadLanguagePair(int32_t source, int32_t target) = 0;
    virtual int32_t UnloadAll() = 0;
    virtual int32_t LoadCustom(int32_t source, int32_t target, const MTBase::CWStrDyn& folder) = 0;
    virtual int32_t UnloadCustom(int32_t source, int32_t target) = 0;
};

class CVantrelServer : public CLevel2Base {
  public:
    // Makes the record array for `count` records; null when memory runs out.
    using SessionAllocator = CServerSession* (*)(int32_t count);

    CVantrelServer();
    // Destroys every record allocated, in use or not.
    ~CVantrelServer() override;
    CVantrelServer(const CVantrelServer&) = delete;
    CVantrelServer& operator=(const CVantrelServer&) = delete;

    void Shutdown() override;
    int32_t OpenSession() override;
    int32_t CloneSession(int32_t h) override;
    void ReleaseSession(int32_t h) override;
    MTBase::CWStrDyn GetEngineName(int32_t language) override;
    MTBase::CWStrDyn GetCopyright(int32_t language) override;
    MTBase::CWStrDyn GetVersion() override;
    int32_t GetApiLevel() override;
    int32_t GetLanguagePairCount() override;
    int32_t GetPairSourceLanguage(int32_t i) override;
    int32_t GetPairTargetLanguage(int32_t i) override;
    int32_t FindLanguagePair(int32_t source, int32_t target) override;
    MTBase::CWStrDyn GetLanguageName(int32_t language, int32_t inLanguage) override;
    int32_t QueryStringValue(const MTBase::CWStrDyn& text) override;
    void SetSessionUiLanguage(int32_t h, int32_t languageId) override;
    int32_t GetSessionUiLanguage(int32_t h) override;
    void SetSessionLanguagePair(int32_t h, int32_t i) override;
    int32_t GetSessionSourceLanguage(int32_t h) override;
    int32_t GetSessionTargetLanguage(int32_t h) override;
    int32_t GetOptionCount(int32_t h) override;
    MTBase::CWStrDyn GetOptionName(int32_t h, int32_t i) override;
    int32_t GetOptionValueCount(int32_t h, int32_t i) override;
    MTBase::CWStrDyn GetOptionValueName(int32_t h, int32_t i, int32_t v) override;
    MTBase::CWStrDyn GetOptionCurrentValueName(int32_t h, int32_t i) override;
    int32_t GetOptionValue(int32_t h, int32_t i) override;
    void SetOptionValueByName(int32_t h, int32_t i, const MTBase::CWStrDyn& valueName) override;
    void SetOptionValue(int32_t h, int32_t i, int32_t v) override;
    MTBase::CWStrDyn TranslateText(int32_t h, const MTBase::CWStrDyn& text) override;
    int32_t CheckAbbreviation(int32_t h, const MTBase::CWStrDyn& word) override;
    int32_t GetLastError(int32_t h) override;
    int32_t Reserved31(int32_t h, const MTBase::CWStrDyn& first,
                       const MTBase::CWStrDyn& second) override;
    int32_t Reserved32(int32_t value) override;
    int32_t Reserved33(int32_t value) override;
    int32_t GetSessionReservedA(int32_t h) override;
    int32_t GetSessionReservedB(int32_t h) override;
    int32_t Reserved36(int32_t h, const MTBase::CWStrDyn& text) override;
    int32_t Reserved37() override;
    int32_t CheckSessionString(int32_t h, const MTBase::CWStrDyn& text) override;
    void SetProgressCallback(void* callback, void* context) override;
    int32_t GetOptionFlag(int32_t h, int32_t i) override;
    int32_t AddGroup(int32_t h, const MTBase::CWStrDyn& group) override;
    int32_t DeleteGroup(int32_t h, const MTBase::CWStrDyn& group) override;
    MTBase::CWStrDyn GetFirstGroup(int32_t h) override;
    MTBase::CWStrDyn GetNextGroup(int32_t h, const MTBase::CWStrDyn& group) override;
    bool HasGroup(int32_t h, const MTBase::CWStrDyn& group) override;
    bool HasRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    MTBase::CWStrDyn GetRuleSetSource(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    int32_t ReplaceRuleSetSource(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                 const MTBase::CWStrDyn& source) override;
    MTBase::CWStrDyn GetRuleSetGroup(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    int32_t LockRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    int32_t UnlockRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    int32_t UpdateRuleSet(int32_t h, const MTBase::CWStrDyn& group, const MTBase::CWStrDyn& ruleSet,
                          const MTBase::CWStrDyn& source, int32_t kind) override;
    MTBase::CWStrDyn GetFirstRuleSet(int32_t h, const MTBase::CWStrDyn& group) override;
    MTBase::CWStrDyn GetNextRuleSet(int32_t h, const MTBase::CWStrDyn& group,
                                    const MTBase::CWStrDyn& ruleSet) override;
    int32_t AddRuleSet(int32_t h, const MTBase::CWStrDyn& group, const MTBase::CWStrDyn& ruleSet,
                       const MTBase::CWStrDyn& source, int32_t kind) override;
    int32_t DeleteRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    int32_t AddRuleSetLocked(int32_t h, const MTBase::CWStrDyn& group,
                             const MTBase::CWStrDyn& ruleSet, const MTBase::CWStrDyn& source,
                             int32_t kind) override;
    int32_t CompileRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet, int32_t flag) override;
    int32_t CompileRuleText(int32_t h, const MTBase::CWStrDyn& ruleSet,
                            const MTBase::CWStrDyn& source, int32_t flag) override;
    MTBase::CWStrDyn GetCompileMessage(int32_t h) override;
    int32_t GetCompileErrorLine(int32_t h) override;
    int32_t GetBinaryMode(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    bool IsFullyCompiled(int32_t h) override;
    int32_t GetRuleSetKind(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    int32_t SetRuleSetKind(int32_t h, const MTBase::CWStrDyn& ruleSet, int32_t kind) override;
    MTBase::CWStrDyn GetFirstKey(int32_t h) override;
    MTBase::CWStrDyn GetNextKey(int32_t h, const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn FindFirstKeyOfGroup(int32_t h, const MTBase::CWStrDyn& group) override;
    MTBase::CWStrDyn FindNextKeyOfGroup(int32_t h, const MTBase::CWStrDyn& group,
                                        const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn FindFirstKeyOfRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    MTBase::CWStrDyn FindNextKeyOfRuleSet(int32_t h, const MTBase::CWStrDyn& ruleSet,
                                          const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn GetFirstKeyedRuleSet(int32_t h, const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn GetNextKeyedRuleSet(int32_t h, const MTBase::CWStrDyn& key,
                                         const MTBase::CWStrDyn& ruleSet) override;
    int32_t GetKeyedRuleStage(int32_t h, const MTBase::CWStrDyn& ruleSet,
                              const MTBase::CWStrDyn& key) override;
    int32_t AddKeyedRule(int32_t h, const MTBase::CWStrDyn& ruleSet, const MTBase::CWStrDyn& key,
                         int32_t stage) override;
    int32_t RemoveKeyedRule(int32_t h, const MTBase::CWStrDyn& ruleSet,
                            const MTBase::CWStrDyn& key) override;
    int32_t RemoveKeyedRulesOf(int32_t h, const MTBase::CWStrDyn& ruleSet) override;
    MTBase::CWStrDyn NewKeyName(int32_t h) override;
    void SetSessionInput(int32_t h, MTBase::CStrTripleList* input,
                         MTBase::CAlignmentRecord* alignment, const CTreeNode& tree) override;
    int32_t RunTranslation(int32_t h) override;
    void GetSessionOutput(int32_t h, MTBase::CStrTripleList* out) override;
    void GetSessionAlignment(int32_t h, MTBase::CAlignmentRecord* out) override;
    MTBase::CArrayDyn<MTBase::CTranslationSlot> LookupWord(int32_t h,
                                                           const MTBase::CWStrDyn& word) override;
    MTBase::CArrayDyn<MTBase::CTranslationSlot> LookupWordInfo(
        int32_t h, const MTBase::CWStrDyn& word) override;
    MTBase::CWStrDyn LookupWordTranslations(int32_t h,
                                            const MTBase::CTranslationSlot& unit) override;
    MTBase::CArrayDyn<MTBase::CStrDyn> GetPartOfSpeechNames(int32_t h) override;
    int32_t PrepareSteppedRun(int32_t h) override;
    void SetBreakRuleSet(int32_t h, const MTBase::CWStrDyn& name) override;
    MTBase::CWStrDyn GetBreakRuleSet(int32_t h) override;
    int32_t StepRun(int32_t h, int32_t command) override;
    MTBase::CWStrDyn GetStepTrace(int32_t h) override;
    MTBase::CWStrDyn GetStepRuleSet(int32_t h) override;
    CTreeNode GetStepTree(int32_t h) override;
    MTBase::CNodePath GetStepNode(int32_t h) override;
    MTBase::CNodePath GetStepOperand(int32_t h) override;
    void EndSteppedRun(int32_t h) override;
    void SetSessionUserData(int32_t h, void* userData) override;
    uint8_t GetLanguageFlag(int32_t languageId) override;
    int32_t GetPartOfSpeechCount() override;
    MTBase::CStrPair GetAttributeDescriptor(int32_t h, int32_t partOfSpeech) override;
    int32_t GetAttributeCount(int32_t h, int32_t partOfSpeech) override;
    MTBase::CStrIntFlag GetAttribute(int32_t h, int32_t partOfSpeech, int32_t i) override;
    bool IsPartOfSpeechForSource(int32_t h, int32_t partOfSpeech) override;
    int32_t GetAttributeValueCount(int32_t h, const MTBase::CWStrDyn& attribute,
                                   int32_t partOfSpeech, int32_t selector) override;
    MTBase::CStrFlag GetAttributeValue(int32_t h, const MTBase::CWStrDyn& attribute,
                                       int32_t partOfSpeech, int32_t selector, int32_t i) override;
    uint8_t CheckAttribute(int32_t h, const MTBase::CWStrDyn& word, int32_t partOfSpeech,
                           int32_t selector) override;
    int32_t GetAttributeValueNameCount(int32_t h, const MTBase::CWStrDyn& word,
                                       int32_t partOfSpeech, int32_t a, int32_t b) override;
    MTBase::CWStrDyn GetAttributeValueName(int32_t h, const MTBase::CWStrDyn& word,
                                           int32_t partOfSpeech, int32_t a, int32_t b,
                                           int32_t i) override;
    int32_t GetDictionaryCount(int32_t h) override;
    MTBase::CDictInfo GetDictionaryInfo(int32_t h, int32_t i) override;
    int32_t AttachUserDictionary(int32_t h, const MTBase::CWStrDyn& name, bool alternative,
                                 const MTBase::CWStrDyn& description) override;
    MTBase::CArrayDyn<MTBase::CIntPair> GetDictionaryOrder(int32_t h) override;
    int32_t SetDictionaryOrder(int32_t h,
                               const MTBase::CArrayDyn<MTBase::CIntPair>& order) override;
    int32_t Reserved114(int32_t h, const MTBase::CWStrDyn& text) override;
    bool HasEntry(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) override;
    MTBase::CDictEntryList GetEntries(int32_t h, int32_t dictionary,
                                      const MTBase::CWStrDyn& key) override;
    MTBase::CDictEntryList GetEntriesAlt(int32_t h, int32_t dictionary,
                                         const MTBase::CWStrDyn& key) override;
    int32_t AddEntryRecord(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                           const MTBase::CDictEntryList& entries) override;
    int32_t AddEntryRecordAlt(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                              const MTBase::CDictEntryList& entries) override;
    int32_t ReplaceEntryRecord(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key,
                               const MTBase::CDictEntryList& entries) override;
    int32_t DeleteEntry(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) override;
    int32_t RemoveWord(int32_t h, int32_t dictionary, const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn GetEntryTexts(int32_t h, int32_t dictionary,
                                   const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn GetEntryTextsAlt(int32_t h, int32_t dictionary,
                                      const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn GetEntryText(int32_t h, const MTBase::CWStrDyn& key) override;
    MTBase::CWStrDyn BrowseDictionary(int32_t h, const MTBase::CWStrDyn& key) override;
    bool IsKnownWord(int32_t h, const MTBase::CWStrDyn& word) override;
    MTBase::CWStrDyn NormaliseHeadword(int32_t h, const MTBase::CWStrDyn& word) override;
    MTBase::CWStrDyn FindBaseForm(int32_t h, const MTBase::CWStrDyn& word) override;
    MTBase::CWStrDyn FindBaseFormFull(int32_t h, const MTBase::CWStrDyn& word) override;
    MTBase::CArrayDyn<MTBase::CWStrDyn> GetAbbreviations(int32_t h) override;
    MTBase::CWStrDyn GetFirstAbbreviation(int32_t h) override;
    MTBase::CWStrDyn FindAbbreviationPartner(int32_t h, const MTBase::CWStrDyn& word) override;
    int32_t GetInflectionCount(int32_t h, int32_t key) override;
    MTBase::CStrDyn GetInflectionName(int32_t h, int32_t key, int32_t n) override;
    int32_t GetInflectionValue(int32_t h, int32_t key, int32_t secondKey) override;
    MTBase::CStrDyn GetInflectionForm(int32_t h, int32_t key, int32_t secondKey,
                                      int32_t n) override;
    void Inflect(int32_t h, MTBase::CWordInfo& word, int32_t a, int32_t b, int32_t c) override;
    void InitializeEngine(const MTBase::CWStrDyn& unused) override;
    MTBase::CWStrDyn GetSessionProperty(int32_t h, const MTBase::CWStrDyn& name) override;
    void SetSessionProperty(int32_t h, const MTBase::CWStrDyn& name,
                            const MTBase::CWStrDyn& value) override;
    int32_t SetSessionTextPair(int32_t h, const MTBase::CWStrDyn& first,
                               const MTBase::CWStrDyn& second) override;
    MTBase::CArrayDyn<MTBase::CTranslationSlot> TranslateWordInContext(
        int32_t h, const MTBase::CWStrDyn& text) override;
    int32_t LoadAll(const MTBase::CWStrDyn& folder) override;
    int32_t LoadLanguagePair(int32_t source, int32_t target,
                             const MTBase::CWStrDyn& folder) override;
    int32_t LoadDomain(int32_t source, int32_t target, const MTBase::CWStrDyn& folder,
                       int32_t* index, const MTBase::CWStrDyn& domain) override;
    int32_t UnloadDomain(int32_t source, int32_t target, int32_t dictionary) override;
    int32_t UnloadLanguagePair(int32_t source, int32_t target) override;
    int32_t UnloadAll() override;
    int32_t LoadCustom(int32_t source, int32_t target, const MTBase::CWStrDyn& folder) override;
    int32_t UnloadCustom(int32_t source, int32_t target) override;

    // Makes room for at least `count` records (`count` + 5 when it must
    // grow), keeping the records in order (property maps are not carried
    // over). False, and nothing changed, when memory runs out.
    bool ReserveSessions(int32_t count);

    // Session dictionaries (services/dictionaries.cpp). Applies the
    // session's order, then asks the first searched dictionary of that
    // order for its entry count (`value` non-zero: keys only) and keeps the
    // list's status as the session error; 0 for a bad handle, and 0 with
    // session error 1 for a session without a direction.
    int32_t AccessSessionSetting(int32_t h, int32_t value);

    // Engine start-up (startup/engine_startup.cpp). ParseCommandLine reads
    // the switches of "engine.cfg" in root 0 (never the process's command
    // line); a non-zero step limit becomes the rule interpreter's budget.
    // True when no switch was refused.
    bool ParseCommandLine();
    // Makes the resource manager and the direction list; false (logged)
    // when it cannot be made or reports an error.
    bool CreateResourceManager();
    // Gives the surface parsers the abbreviations of every loaded pair's
    // dictionaries ("Dr."), whose final period then ends no sentence; at
    // start-up and after each load command.
    void RegisterPairAbbreviations();
    // Gives the session's dictionary order to its source lexicon and the
    // matching order, by dictionary name, to its target lexicon; a changed
    // source order clears the source lexicon's lookup cache. Sets the
    // session error 1, and does nothing else, without both lexicons.
    void ApplyDictionaryOrder(CServerSession& session);
    // Text translation (translate/translate_text.cpp). The tokens of a text
    // in the language of the session's engine, their source offsets added
    // to `alignment`; the handle must be valid (an empty list otherwise).
    MTBase::CStrTripleList GetTextTokens(int32_t h, const MTBase::CStrDyn& text,
                                         MTBase::CAlignmentRecord* alignment);
    // Joins output tokens into one text: one blank between tokens unless
    // the spacing tables say otherwise ("/" has none on either side; a
    // markup tag the blanks it had in the alignment's source text, where
    // the output holds as many tags as the source, else none inside it:
    // after an opening tag, before a closing one; straight quotes pair up,
    // none after the opening one and before the closing one; a full stop
    // after a text that ends in one is left out). Where two tokens, one of
    // them of marks only (no letter, digit or tag), come from source units
    // that followed each other in the alignment's source text, the source
    // decides instead: no blank where it had none, and one between two
    // marks where it had one ("<<<", "(( ))", "--", "eats!!!"). An unknown
    // token other than a markup tag (flagged in the alignment) goes
    // between `prefix` and `suffix`; each token's offset is kept as the
    // alignment's target unit start.
    static MTBase::CStrDyn JoinOutputTokens(const MTBase::CStrTripleList& tokens,
                                            MTBase::CAlignmentRecord& alignment,
                                            const MTBase::CStrDyn& prefix,
                                            const MTBase::CStrDyn& suffix);
    // Replaces `out` by the first texts of the alignment triples the
    // engine builds for the text; `out` is left for a bad handle or a
    // session without a direction.
    void BuildAlignmentRecords(int32_t h, const MTBase::CStrDyn& text,
                               MTBase::CArrayDyn<MTBase::CStrDyn>* out);
    // Word lookups and descriptors (services/word_lookup.cpp,
    // services/descriptors.cpp). The inflection definition of the session's
    // source language, read from "<Language>.idf" in root 0 the first time
    // that language is asked for and kept for the server's life (a missing
    // or broken file is remembered as none and not read again); null for a
    // bad handle or without one.
    const MTBase::CInflectionDef* FindInflectionDef(int32_t h);
    // Fills an attribute list the descriptor cache lacks; the default is
    // BuildWordAttrDescriptor (tests count the calls).
    using AttrListBuilder = int32_t (*)(uint8_t partOfSpeech, int32_t sourceLanguage,
                                        int32_t targetLanguage, uint32_t interfaceLanguage,
                                        MTBase::CArrayDyn<MTBase::CStrIntFlag>& list);
    void SetAttrListBuilder(AttrListBuilder builder) { attrListBuilder_ = builder; }
    CPhysicalRule* GetResources() const { return resources_.get(); }
    MTBase::CCommandLineWordmate* GetCommandLine() const { return commandLine_.get(); }

    // The translation directions, two per loaded pair; the resource manager
    // rebuilds the list.
    MTBase::CArrayDyn<CServerPairEntry>& GetPairEntries() { return pairs_; }
    // The record of a valid handle, else null.
    CServerSession* GetSession(int32_t h);
    int32_t GetSessionCount() const { return sessionCount_; }
    // Replaces how record arrays are made (tests make it fail).
    void SetSessionAllocator(SessionAllocator allocator) { allocator_ = allocator; }

  private:
    // Binds a fresh record's block and options to the default block.
    void BindToDefaultBlock(CServerSession& session) const;
    // The first free record below the session count, or -1.
    int32_t FindFreeRecord() const;

    CServerSession* sessions_ = nullptr;
    int32_t sessionCapacity_ = 0;
    int32_t sessionCount_ = 0;  // never decreases
    MTBase::CArrayDyn<CServerPairEntry> pairs_;
    CLexiconBlock defaultBlock_;
    void* progressCallback_ = nullptr;
    void* progressContext_ = nullptr;
    SessionAllocator allocator_ = nullptr;
    // Word lookups and descriptors.
    struct InflectionDefEntry {
        int32_t language = 0;
        std::shared_ptr<const MTBase::CInflectionDef> definition;
    };
    // The session's lists of a kind, built once per key (null: none).
    MTBase::CAttrList GetAttrList(int32_t h, int32_t partOfSpeech);
    MTBase::CAttrValueList GetAttrValueList(int32_t h, const MTBase::CWStrDyn& attribute,
                                            int32_t partOfSpeech, int32_t selector);
    MTBase::CAttrValueNameList GetAttrValueNameList(int32_t h, const MTBase::CWStrDyn& word,
                                                    int32_t partOfSpeech, int32_t a, int32_t b);
    MTBase::CArrayDyn<InflectionDefEntry> inflectionDefs_;
    MTBase::CLruCache<MTBase::CAttrList> attrLists_{20};
    MTBase::CLruCache<MTBase::CAttrValueList> attrValueLists_{20};
    MTBase::CLruCache<MTBase::CAttrValueNameList> attrValueNameLists_{20};
    AttrListBuilder attrListBuilder_ = MTBase::BuildWordAttrDescriptor;
    // Root 0 as InitializeEngine was given it (empty: the library's folder).
    MTBase::CStrDyn root_;
    std::unique_ptr<MTBase::CCommandLineWordmate> commandLine_;
    std::unique_ptr<CPhysicalRule> resources_;
    // What ApplyDictionaryOrder read of a source dictionary list: its
    // member names, the descriptor names read under them, and the last
    // target order it worked out, with the session order and the opposite
    // direction's default order it came from.
    struct DictionaryNames {
        MTBase::CArrayDyn<MTBase::CStrDyn> members;
        MTBase::CArrayDyn<MTBase::CStrDyn> names;
        MTBase::CArrayDyn<MTBase::CIntPair> sessionOrder;
        MTBase::CArrayDyn<MTBase::CIntPair> opposite;
        MTBase::CArrayDyn<MTBase::CIntPair> targetOrder;
        bool ordered = false;
    };
    // The record of `list`, its names read again when its member names
    // changed since they were read.
    DictionaryNames& KeptNames(MTBase::T_DICT& list);
    std::map<const MTBase::T_DICT*, DictionaryNames> dictionaryNames_;
};

// A new server without sessions or pairs; null when memory runs out.
CVantrelServer* CreateVantrelServer();
