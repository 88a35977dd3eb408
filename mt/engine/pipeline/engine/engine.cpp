// The engine object: its rules (database or precompiled library), its
// lexicons, the single-word lookup through the rules and the run wrappers.
// The sentence driver is translate_sentence.cpp.
#include "mt/engine/pipeline/engine/engine.h"

#include <string>
#include <utility>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/pipeline/builder/sentence_builder.h"
#include "mt/engine/rules/ruledb/create_rules_database.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "platform/shared_library.h"

using MTBase::CArrayDyn;
using MTBase::CStrDyn;
using MTBase::CStrTripleList;
using MTBase::CTokenCursorList;
using MTBase::CTranslationSlot;

namespace {

// Looked up by plain name, so the rules library must export exactly this spelling without C++ name
// mangling.
constexpr char kRulesObjectExport[] = "GetPointerToRulesObject";
constexpr char kMain[] = "main";

// The full path of `name` in the engine's data folder (root 0); empty
// without one.
std::string DataFolderPath(const std::string& name) {
    const auto roots = MTBase::CXFileSpaceRegistry::Global().GetRootDirectories(0);
    if (roots.empty()) return std::string();
    std::string folder(roots.front().GetText());
    if (folder.empty()) return std::string();
    // Roots may be registered with or without the final slash: "/data" and "/data/" both give
    // "/data/esgen.so".
    if (folder.back() != '/') folder += '/';
    return folder + name;
}

}  // namespace

std::string CEngine20::RulesLibraryName(const CStrDyn& baseName) {
    std::string name;
    const uint32_t length = baseName.GetLength();
    // Each character is read only when the name is long enough, so a short base still gives a
    // name: "engl" has no fifth character and gives "egen.so".
    if (length > 0) name += baseName.GetCharAt(0);
    if (length > 4) name += baseName.GetCharAt(4);
    return name + "gen.so";
}

CEngine20::CEngine20(CStrDyn baseName, int32_t sourceLanguage, int32_t targetLanguage,
                     MTBase::CProcedureImageCache* procedureCache,
                     MTBase::CStrFlagListCache* listCache, const CStrDyn* folder)
    : sourceLanguage_(sourceLanguage),
      targetLanguage_(targetLanguage),
      procedureCache_(procedureCache),
      listCache_(listCache),
      baseName_(std::move(baseName)) {
    // Has to come before the probe for a database below, which looks in folder_. A null folder
    // leaves folder_ as constructed.
    if (folder != nullptr) folder_ = *folder;
    // A database on disk is opened when it is first needed: most directions
    // of a start-up never translate or edit.
    rulesPending_ = MTBase::RulesDatabaseMayExist(sourceLanguage, targetLanguage, folder_);
    // With no database to wait for, a missing library already shows in the status when the
    // constructor returns.
    if (!rulesPending_) OpenRulesLibrary();
}

void CEngine20::OpenRules() {
    if (!rulesPending_) return;
    // Cleared before the attempt, so a failed opening is not repeated. ClearStatus resets the
    // number only, and later calls still find no rules.
    rulesPending_ = false;
    rulesDatabase_ =
        MTBase::CreateRulesDatabase(baseName_, sourceLanguage_, targetLanguage_, folder_);
    if (rulesDatabase_ != nullptr && rulesDatabase_->TakeError() == 0) {
        state = rulesDatabase_->TakeError();
        return;
    }
    // Reached when no database came back or it reported an error. If the library fails too, the
    // status is set there.
    OpenRulesLibrary();
}

void CEngine20::OpenRulesLibrary() {
    std::string path;
    const std::string wanted = DataFolderPath(RulesLibraryName(baseName_));
    // The empty name is tested first, so the file check is not run on it. The check also fills in
    // `path`, and that path is what gets opened below, not `wanted`.
    if (wanted.empty() ||
        platform::CheckLibraryFile(wanted, &path) != platform::LibraryFileCheck::kTrusted) {
        // Despite its name, this status stands for "no rules" in every failure of this method,
        // whatever the cause.
        state = MTBase::kObjectStateNoMemory;
        return;
    }
    rulesModule_ = platform::OpenSharedLibrary(path);
    if (rulesModule_ == nullptr) {
        state = MTBase::kObjectStateNoMemory;
        return;
    }
    using GetRulesObject = CPrecompiledRules* (*)();
    // The cast is not checked by the compiler: the export must take no arguments and return a
    // CPrecompiledRules pointer.
    auto* entry = reinterpret_cast<GetRulesObject>(
        platform::FindSharedLibrarySymbol(rulesModule_, kRulesObjectExport));
    // The module stays open on this path and the next; the destructor closes it through
    // rulesModule_.
    if (entry == nullptr) {
        state = MTBase::kObjectStateNoMemory;
        return;
    }
    rulesObject_ = entry();
    if (rulesObject_ == nullptr) {
        state = MTBase::kObjectStateNoMemory;
        return;
    }
    rulesObject_->status = 0;
}

// May load files and set the status on the first call. The result is null when the constructor
// went straight to the library, so callers must test it.
MTBase::CRuleDB* CEngine20::GetRulesDatabase() {
    OpenRules();
    return rulesDatabase_;
}

CPrecompiledRules* CEngine20::GetRulesObject() {
    OpenRules();
    return rulesObject_;
}

CEngine20::~CEngine20() {
    delete rulesDatabase_;
    // rulesObject_ belongs to this library, so no run over the compiled rules may still be going
    // on, and the pointer must not be used after this.
    if (rulesModule_ != nullptr) platform::CloseSharedLibrary(rulesModule_);
    targetLexicon_.Release();
    sourceLexicon_.Release();
}

void CEngine20::SetSourceLexicon(MTBase::CLexicon lexicon) {
    sourceLexicon_.Assign(lexicon);
}

void CEngine20::SetTargetLexicon(MTBase::CLexicon lexicon) {
    targetLexicon_.Assign(lexicon);
}

// Without a source lexicon, its physical resources or a command line, every switch reads as off.
// Asking before SetSourceLexicon therefore gives false, not an error.
bool CEngine20::HasSwitch(uint32_t number) const {
    const MTBase::CLexiconRep* body = sourceLexicon_.GetBody();
    if (body == nullptr || body->GetPhysical() == nullptr) return false;
    const MTBase::CCommandLineWordmate* line = body->GetPhysical()->GetCommandLine();
    return line != nullptr && line->HasSwitchValue(number);
}

void CEngine20::CreateExecutor(CRuleExecutorHandle& executor, uint8_t mode,
                               MTBase::CAlignmentRecord& alignment) {
    executor.Create(mode, sourceLexicon_, targetLexicon_, &alignment, procedureCache_, listCache_);
}

bool CEngine20::RunProcedure(CRuleExecutorHandle& executor, const CTokenCursorList& phrases,
                             MTBase::CRuleDB* db, const CStrDyn& name, const CTreeNode& tree,
                             const CEngineProperties* /*properties*/, uint8_t flag,
                             const CStrDyn& sentence) {
    // Create can leave the handle without a body. False thus means either that or the executor's
    // own result, and the return value alone does not tell them apart.
    if (executor.Get() == nullptr) return false;
    return executor->RunWithProfiler(phrases, db, name, tree, flag, sentence);
}

bool CEngine20::RunRulesObject(CRuleExecutorHandle& executor, const CTokenCursorList& phrases,
                               CPrecompiledRules* rules, const CTreeNode& tree) {
    if (executor.Get() == nullptr) return false;
    return executor->RunCompiledRules(phrases, rules, tree);
}

bool CEngine20::BeginProcedure(CRuleExecutorHandle& executor, const CTokenCursorList& phrases,
                               MTBase::CRuleDB* db, const CStrDyn& name, const CTreeNode& tree,
                               uint8_t flag) {
    if (executor.Get() == nullptr) return false;
    return executor->BeginProcedure(phrases, db, name, tree, flag);
}

void CEngine20::RunMainOnTree(CServerSession* /*session*/, CStrTripleList& input,
                              CArrayDyn<CTranslationSlot>& slots,
                              MTBase::CAlignmentRecord& alignment, CTreeNode /*tree*/) {
    // Has to come before the status test, because opening the rules can itself set the status.
    OpenRules();
    if (state != 0 || (rulesDatabase_ == nullptr && rulesObject_ == nullptr)) return;
    CSentenceBuilder builder =
        CSentenceBuilder::Create(sourceLanguage_, targetLanguage_, sourceLexicon_, &alignment);
    if (builder.GetRep() == nullptr) return;
    // Fills the tree and the token cursors, both of which are read below.
    builder.GetRep()->Tokenise(input);
    const CTreeNode root = builder.GetTree();
    CRuleExecutorHandle executor;
    CreateExecutor(executor, 0, alignment);
    // The result is not looked at: the words are expanded even when beginning "main" fails, as
    // long as the executor has a body. With only a rules library the database passed here is null.
    BeginProcedure(executor, builder.GetTokenCursors(), rulesDatabase_, CStrDyn(kMain), root, 0);
    if (executor.Get() != nullptr) executor->ExpandWordNodes();
    // Children count from 1 here, so a lone word between Start and End is child 2. Two words make
    // four children, and `slots` is then left as it was.
    if (root.GetChildCount() == 3) {
        const CTreeNode word = root.GetChild(2);
        if (word.GetNodeType() == MTBase::RuleNodeType::WordNode) {
            CTranslationSlot unit;
            word.GetTranslationUnit(unit);
            slots.Add(unit);
        }
    }
}
