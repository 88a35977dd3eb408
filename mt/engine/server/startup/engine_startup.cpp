// Engine start-up and the directions of the server: root 0, the switches of
// "engine.cfg", the menu texts, the resource manager with its pairs, the
// parser's classes and abbreviations; the engine's description, the pair
// queries and the binding of a session to a direction.
//
// Start-up order: MTFileInitDirectories(root 0), SetUpEngine over
// "engine.cfg" there, the menu texts with the part-of-speech texts of
// English, the resource manager and the direction list, then the parser.
// Root 0 is the text InitializeEngine is given, or, when that is empty, the
// folder of the object file holding this code. Why start-up stopped goes to
// DynTraceMessage; the caller is told nothing.
#include <new>
#include <string>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/dictionary/t_dict.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/shared_library.h"

using MTBase::CArrayDyn;
using MTBase::CIntPair;
using MTBase::CLexicon;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

constexpr int32_t kEnglishId = 9;
constexpr int32_t kUnboundError = 1;
constexpr int32_t kUnknownDirectionError = 12;

// The full path of the object file holding this code; empty when the
// system cannot say.
CStrDyn EngineFilePath() {
    return CStrDyn(
        platform::ObjectFilePathOf(reinterpret_cast<const void*>(&EngineFilePath)).c_str());
}

// Root 0 ending in "/"; empty when the engine's own folder is unknown.
CStrDyn RootFolder(const CStrDyn& root) {
    CStrDyn folder = root.GetLength() != 0 ? root : EngineFilePath().GetDirPart();
    folder.EnsureTrailingBackslash();
    return folder;
}

MTBase::T_DICT* DictionariesOf(const CLexicon& lexicon) {
    return lexicon.GetBody() != nullptr ? lexicon.GetBody()->GetDictionaries() : nullptr;
}

// The Windows id of a lexicon's language: 0 without a body.
int32_t LexiconLanguageId(const CLexicon& lexicon) {
    if (lexicon.GetBody() == nullptr) return 0;
    return MTBase::LanguageCodeToLangId(lexicon.GetBody()->GetLanguage());
}

void RegisterAbbreviationsOf(const CLexicon& lexicon) {
    MTBase::T_DICT* list = DictionariesOf(lexicon);
    const CArrayDyn<CStrDyn> entries =
        list != nullptr ? list->GetAbbreviations()->CopyList() : CArrayDyn<CStrDyn>();
    RegisterParserAbbreviations(lexicon.GetBody() != nullptr ? lexicon.GetBody()->GetLanguage() : 0,
                                entries);
}

bool SameOrder(const CArrayDyn<CIntPair>& a, const CArrayDyn<CIntPair>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (uint32_t i = 0; i < a.GetSize(); ++i) {
        if (a.GetAt(i).first != b.GetAt(i).first || a.GetAt(i).second != b.GetAt(i).second) {
            return false;
        }
    }
    return true;
}

// The target list's order for a session order: for each dictionary of the
// session's order, the entries of the opposite direction's default order
// naming a dictionary of the same name, with the session's enabled value.
CArrayDyn<CIntPair> TargetOrder(const CArrayDyn<CStrDyn>& names,
                                const CArrayDyn<CIntPair>& sessionOrder,
                                const CArrayDyn<CIntPair>& opposite) {
    const int32_t count = static_cast<int32_t>(names.GetSize());
    CArrayDyn<CIntPair> order;
    for (uint32_t s = 0; s < sessionOrder.GetSize(); ++s) {
        const CIntPair wanted = sessionOrder.GetAt(s);
        if (wanted.first < 0 || wanted.first >= count) continue;
        const CStrDyn& name = names.GetAt(wanted.first);
        for (uint32_t o = 0; o < opposite.GetSize(); ++o) {
            const int32_t index = opposite.GetAt(o).first;
            if (index >= 0 && index < count &&
                names.GetAt(index).Compare(name, 0) == MTBase::kStrDynEqual) {
                order.Add(CIntPair{index, wanted.second});
            }
        }
    }
    return order;
}

}  // namespace

void CVantrelServer::InitializeEngine(const CWStrDyn& root) {
    resources_.reset();
    commandLine_.reset();
    root_ = RootFolder(CStrDyn(root));
    if (root_.GetLength() == 0) {
        MTBase::DynTraceMessage("Engine initialization failed: no engine folder");
    } else {
        MTFileInitDirectories(root_);
        ParseCommandLine();
        CPhysicalRule::OpenMenuTexts(kEnglishId);
        if (!CreateResourceManager()) {
            MTBase::DynTraceMessage("Engine initialization failed: no resource manager");
        }
    }
    if (!InitParserTokenClasses()) return;
    RegisterPairAbbreviations();
}

void CVantrelServer::RegisterPairAbbreviations() {
    if (resources_ == nullptr) return;
    for (int32_t i = 0; i < resources_->GetPairCount(); ++i) {
        const CPairResources* pair = resources_->GetPair(i);
        RegisterAbbreviationsOf(pair->lexiconAB);
        RegisterAbbreviationsOf(pair->lexiconBA);
    }
}

bool CVantrelServer::ParseCommandLine() {
    commandLine_.reset(new (std::nothrow) MTBase::CCommandLineWordmate);
    if (commandLine_ == nullptr) return false;
    const CStrDyn engineFile = MTBase::StrDynConcat(root_, "vantrel");
    const bool read = commandLine_->SetUpEngine(0, nullptr, engineFile);
    if (commandLine_->GetStepLimit() != 0) SetRuleOperationBudget(commandLine_->GetStepLimit());
    return read;
}

bool CVantrelServer::CreateResourceManager() {
    if (commandLine_ != nullptr) commandLine_->SetSwitchValue(MTBase::kSwitchLocalized, CStrDyn());
    resources_.reset(new (std::nothrow) CPhysicalRule(commandLine_.get()));
    if (resources_ == nullptr) return false;
    if (resources_->GetStatus() != 0) {
        resources_->SetStatus(0);
        return false;
    }
    resources_->BuildPairList(pairs_);
    if (pairs_.GetSize() > 0) {
        defaultBlock_ = pairs_.GetAt(0).block;
    } else {
        defaultBlock_.Init();
    }
    return true;
}

CWStrDyn CVantrelServer::GetEngineName(int32_t language) {
    return CWStrDyn(MTBase::GetEngineNameText(language));
}

CWStrDyn CVantrelServer::GetCopyright(int32_t language) {
    return CWStrDyn(MTBase::GetNoticeText(language));
}

CWStrDyn CVantrelServer::GetVersion() {
    return CWStrDyn(CStrDyn("3.1"));
}

int32_t CVantrelServer::GetApiLevel() {
    return 2;
}

int32_t CVantrelServer::GetLanguagePairCount() {
    return pairs_.GetSize();
}

int32_t CVantrelServer::GetPairSourceLanguage(int32_t i) {
    return i < 0 || i >= static_cast<int32_t>(pairs_.GetSize()) ? -1 : pairs_.GetAt(i).source;
}

int32_t CVantrelServer::GetPairTargetLanguage(int32_t i) {
    return i < 0 || i >= static_cast<int32_t>(pairs_.GetSize()) ? -1 : pairs_.GetAt(i).target;
}

int32_t CVantrelServer::FindLanguagePair(int32_t source, int32_t target) {
    for (int32_t i = 0; i < static_cast<int32_t>(pairs_.GetSize()); ++i) {
        if (pairs_.GetAt(i).source == source && pairs_.GetAt(i).target == target) return i;
    }
    return -1;
}

CWStrDyn CVantrelServer::GetLanguageName(int32_t language, int32_t inLanguage) {
    return CWStrDyn(MTBase::GetLanguageNameIn(language, inLanguage));
}

void CVantrelServer::SetSessionLanguagePair(int32_t h, int32_t i) {
    CServerSession* session = GetSession(h);
    if (session == nullptr || resources_ == nullptr) return;
    if (i < 0 || i >= static_cast<int32_t>(pairs_.GetSize())) {
        session->lastError = kUnknownDirectionError;
        return;
    }
    const CServerPairEntry& entry = pairs_.GetAt(i);
    session->block = entry.block;
    session->options = CSessionOptions(entry.block.GetOptionSet(),
                                       MTBase::LangIdToLanguageCode(session->uiLanguage));
    session->dictionaryOrder = resources_->GetDefaultOrder(entry.source, entry.target);
    ApplyDictionaryOrder(*session);
}

int32_t CVantrelServer::GetSessionSourceLanguage(int32_t h) {
    CServerSession* session = GetSession(h);
    return session == nullptr ? -1 : LexiconLanguageId(session->block.GetSourceLexicon());
}

int32_t CVantrelServer::GetSessionTargetLanguage(int32_t h) {
    CServerSession* session = GetSession(h);
    return session == nullptr ? -1 : LexiconLanguageId(session->block.GetTargetLexicon());
}

void CVantrelServer::ApplyDictionaryOrder(CServerSession& session) {
    MTBase::T_DICT* source = DictionariesOf(session.block.GetSourceLexicon());
    MTBase::T_DICT* target = DictionariesOf(session.block.GetTargetLexicon());
    if (source == nullptr || target == nullptr || resources_ == nullptr) {
        session.lastError = kUnboundError;
        return;
    }
    if (!source->SetOrder(session.dictionaryOrder)) {
        session.block.GetSourceLexicon().GetBody()->GetLookupCache().Clear();
    }
    // The target list follows the session's order by dictionary name.
    const CLexicon& targetLexicon = session.block.GetTargetLexicon();
    const CArrayDyn<CIntPair>& opposite = resources_->GetDefaultOrder(
        LexiconLanguageId(targetLexicon),
        MTBase::LanguageCodeToLangId(targetLexicon.GetBody()->GetOtherLanguage()));
    DictionaryNames& kept = KeptNames(*source);
    if (!kept.ordered || !SameOrder(kept.sessionOrder, session.dictionaryOrder) ||
        !SameOrder(kept.opposite, opposite)) {
        kept.targetOrder = TargetOrder(kept.names, session.dictionaryOrder, opposite);
        kept.sessionOrder = session.dictionaryOrder;
        kept.opposite = opposite;
        kept.ordered = true;
    }
    if (!target->SetOrder(kept.targetOrder)) targetLexicon.GetBody()->GetLookupCache().Clear();
}

// Reading a descriptor reads the dictionary's stored description too, so the
// names are read once per member list: a list whose member names are those
// last seen keeps the names, and the order worked out from them, read then.
CVantrelServer::DictionaryNames& CVantrelServer::KeptNames(MTBase::T_DICT& list) {
    DictionaryNames& kept = dictionaryNames_[&list];
    const int32_t count = list.GetMemberCount();
    bool same = count != 0 && static_cast<uint32_t>(count) == kept.members.GetSize();
    for (int32_t i = 0; same && i < count; ++i) {
        same = list.GetMemberName(i).Equals(kept.members.GetAt(i));
    }
    if (same) return kept;
    kept = DictionaryNames();
    for (int32_t i = 0; i < count; ++i) kept.members.Add(list.GetMemberName(i));
    CArrayDyn<MTBase::CDictInfo> descriptors;
    list.CollectInfo(descriptors);
    for (uint32_t i = 0; i < descriptors.GetSize(); ++i) kept.names.Add(descriptors.GetAt(i).name);
    return kept;
}
