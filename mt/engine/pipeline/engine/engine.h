// CEngineTrans, CEngine20: the translation engine of one direction of a
// loaded language pair.
//
// The resource manager makes two engines per pair (one per direction),
// hands each its base name ("englspan.QVX": the two four-letter file codes,
// source first), the two language codes, its two caches and its folder, and
// then the source and target lexicons. The sessions then translate
// sentences (TranslateSentence), prepare stepped rule runs
// (PrepareSteppedRun), look single words up through the rules
// (RunMainOnTree) and analyse sentences without rules
// (BuildAlignmentRecords).
//
// Rules: the direction's rules database from CreateRulesDatabase in the
// given folder. When its files are on disk it is opened at the first call
// that needs rules (a translation, a stepped run, a single-word lookup,
// GetRulesDatabase, GetRulesObject), else at construction. When it cannot
// be had or reports an error, the precompiled rules library of the
// direction is loaded then, by full path in the engine's data folder
// (root 0 of the file-space registry): first character of the base name,
// its fifth when the base is longer than four, then "gen.so" ("englspan.QVX"
// gives "esgen.so"; an empty base "gen.so"). A library that others may
// write is refused. Its export "GetPointerToRulesObject" (no arguments)
// gives the rules object; the engine zeroes the object's status word.
// Neither: status 3000 (from that call on) and the engine stays unusable.
//
// Status: 0 ready; 3000 without rules; otherwise the failure of the last
// rule run (500: the interpreter ran out of its budget). The caller reads
// it after every call and clears it (ClearStatus), after which the engine
// translates again.
//
// The engine has no lock: its owner serialises every call.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/str_triple_list.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/units/token_cursor.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/rules/context/rules_context_base.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/image/procedure_image_cache.h"
#include "mt/engine/rules/referent_stack.h"
#include "mt/engine/rules/ruledb/rule_db.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

class CSessionOptions;
class CSentenceBuilder;
class CHeadlineHandler;
// The session record of the server above; engines never read it.
class CServerSession;

// The session's named properties, handed through to the rules.
using CEngineProperties = std::map<std::u16string, std::u16string>;

class CEngineTrans : public MTBase::CObjectState {
  public:
    virtual ~CEngineTrans() = default;
    // Kept for the layout of the engine interface; they do nothing.
    virtual void NoOpA(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                       intptr_t) {}
    virtual void NoOpB(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) {}
};

class CEngine20 : public CEngineTrans {
  public:
    // Opens the rules as the file comment says; never throws. `folder` is
    // handed to CreateRulesDatabase. The caches are the caller's and must
    // outlive the engine.
    CEngine20(MTBase::CStrDyn baseName, int32_t sourceLanguage, int32_t targetLanguage,
              MTBase::CProcedureImageCache* procedureCache, MTBase::CStrFlagListCache* listCache,
              const MTBase::CStrDyn* folder);
    // Deletes the rules database, unloads the rules library, releases the
    // target then the source lexicon. The rules object belongs to its
    // library and is never deleted.
    ~CEngine20() override;
    CEngine20(const CEngine20&) = delete;
    CEngine20& operator=(const CEngine20&) = delete;

    // Keep a counted reference, releasing the one held before. Both must be
    // set before any translation call (the switches are read through the
    // source lexicon's resources).
    void SetSourceLexicon(MTBase::CLexicon lexicon);
    void SetTargetLexicon(MTBase::CLexicon lexicon);

    // Translates one sentence: `input` {text, format data, kind tag} per
    // token into `output`. Nothing happens when the NOTRANSLATION switch is
    // set, the status is not 0, or there are no rules. A failing rule run
    // sets the status and leaves `output` untouched. `referents` (may be
    // null) receives the rules' success trace. `session`, `tree`, the
    // properties and the progress words are not read.
    virtual void TranslateSentence(CServerSession* session, MTBase::CStrTripleList& input,
                                   MTBase::CStrTripleList& output,
                                   MTBase::CAlignmentRecord& alignment, CTreeNode tree,
                                   const CSessionOptions& options,
                                   const CEngineProperties* properties,
                                   MTBase::CReferentStack* referents, intptr_t progressCallback,
                                   intptr_t progressContext);
    // Builds and analyses the sentence's tree as TranslateSentence does and
    // prepares procedure "main" for stepping in a new executor (run mode 2)
    // that replaces `executor`. Needs the rules database: with only a rules
    // object `executor` is left empty. A failure of the executor's body
    // stays in the executor.
    virtual void PrepareSteppedRun(CServerSession* session, MTBase::CStrTripleList& input,
                                   MTBase::CStrTripleList& output,
                                   MTBase::CAlignmentRecord& alignment, CTreeNode tree,
                                   CRuleExecutorHandle& executor, const CSessionOptions& options,
                                   MTBase::CReferentStack* referents);

    // The single-word lookup through the rules: the word's tokens become a
    // tree, "main" is begun (not run) so that the executor expands the
    // word nodes, and a tree of exactly Start, word, End appends that
    // word's translation unit to `slots`. The status stays as it was.
    void RunMainOnTree(CServerSession* session, MTBase::CStrTripleList& input,
                       MTBase::CArrayDyn<MTBase::CTranslationSlot>& slots,
                       MTBase::CAlignmentRecord& alignment, CTreeNode tree);

    // The source analysis without rules: the tree of the sentence as the
    // driver builds it before the rule run (headlines and the hyphen rule
    // applied), the alignment record's source side filled, and one pair
    // {Word, ""} per node other than Start and End appended to `output`.
    // Works without rules; nothing when NOTRANSLATION is set or the status
    // is not 0.
    void BuildAlignmentRecords(CServerSession* session, MTBase::CStrTripleList& input,
                               MTBase::CAlignmentRecord& alignment, CTreeNode tree,
                               const CSessionOptions& options, const CEngineProperties* properties,
                               MTBase::CStrTripleList& output);

    // The run wrappers: false without an executor body. `flag` is passed to
    // the executor as its one-rule flag.
    bool RunProcedure(CRuleExecutorHandle& executor, const MTBase::CTokenCursorList& phrases,
                      MTBase::CRuleDB* db, const MTBase::CStrDyn& name, const CTreeNode& tree,
                      const CEngineProperties* properties, uint8_t flag,
                      const MTBase::CStrDyn& sentence);
    bool RunRulesObject(CRuleExecutorHandle& executor, const MTBase::CTokenCursorList& phrases,
                        CPrecompiledRules* rules, const CTreeNode& tree);
    bool BeginProcedure(CRuleExecutorHandle& executor, const MTBase::CTokenCursorList& phrases,
                        MTBase::CRuleDB* db, const MTBase::CStrDyn& name, const CTreeNode& tree,
                        uint8_t flag);

    // Of two ',' leaves in a row the first goes, and a ',' leaf right
    // before the End node goes.
    static void RemoveRedundantCommas(const CTreeNode& tree);

    // The file name of the precompiled-rules library for a base name.
    static std::string RulesLibraryName(const MTBase::CStrDyn& baseName);

    int32_t GetStatus() const { return state; }
    void ClearStatus() { state = 0; }
    int32_t GetSourceLanguage() const { return sourceLanguage_; }
    int32_t GetTargetLanguage() const { return targetLanguage_; }
    // The rules, opened first when they were left for their first use.
    MTBase::CRuleDB* GetRulesDatabase();
    CPrecompiledRules* GetRulesObject();
    const MTBase::CLexicon& GetSourceLexicon() const { return sourceLexicon_; }
    const MTBase::CLexicon& GetTargetLexicon() const { return targetLexicon_; }

  private:
    // Whether the source side's switch table holds that switch.
    bool HasSwitch(uint32_t number) const;
    // What precedes the rules: the builder over the tokens, the headline
    // analysis (a headline is tokenised again and its lowered words marked
    // LowerCaseInHeadline), the hyphen rule for Capitalized. `builder` may
    // be left without a body when memory is short.
    void AnalyseSource(MTBase::CStrTripleList& input, MTBase::CAlignmentRecord& alignment,
                       CSentenceBuilder& builder, CHeadlineHandler& headlines);
    // Opens the rules left for their first use (once): the database, else
    // the library.
    void OpenRules();
    void OpenRulesLibrary();
    // A new executor in `mode` over this engine's lexicons and caches.
    void CreateExecutor(CRuleExecutorHandle& executor, uint8_t mode,
                        MTBase::CAlignmentRecord& alignment);

    int32_t sourceLanguage_;
    int32_t targetLanguage_;
    MTBase::CProcedureImageCache* procedureCache_;
    MTBase::CStrFlagListCache* listCache_;
    CPrecompiledRules* rulesObject_ = nullptr;
    void* rulesModule_ = nullptr;
    MTBase::CRuleDB* rulesDatabase_ = nullptr;
    MTBase::CStrDyn baseName_;
    MTBase::CStrDyn folder_;
    // A rules database may be on disk and has not been opened yet.
    bool rulesPending_ = false;
    MTBase::CLexicon sourceLexicon_;
    MTBase::CLexicon targetLexicon_;
};
