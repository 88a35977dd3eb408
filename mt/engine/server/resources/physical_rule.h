// CPhysicalRule: the translation server's resource manager. It owns the
// loaded language pairs (CPairResources, one a pair, each serving both
// directions: a lexicon over the direction's dictionaries, a default
// dictionary order, an engine, an option set and a lookup feature flag),
// the procedure-image and keyed-rule caches the engines share, and the
// names of the dictionary files already attached.
//
// Made with the engine's switch table, it reads "Vantrel.cfg" (config_file.h)
// and, when that is missing or a line fails, loads the built-in pairs from
// root 0; then it reads the pair flags (pair_flags.h). A file a pair needs
// that is missing or damaged fails that pair alone (a ".MOD" module says so
// in the log); a non-zero status afterwards (an unreadable flag file) means
// the manager is not fit for use.
//
// Languages: the commands (LoadLanguagePair, UnloadLanguagePair, FindPair,
// LoadDomain, UnloadDomain, GetDefaultOrder) take Windows primary language
// ids (9, 10, 7, 12, 16, 22); LoadPair, GetPairBlock and the records use
// engine codes (1000-1005).
//
// Folders: "\" separates like "/"; an empty folder is root 0 (the engine
// folder), a relative one lies inside root 0. A command naming a folder that
// is not there fails (-1) and changes nothing.
//
// A pair loads when both directions have their general dictionary (in the
// pair folder, else in the alternative folder of file kind 7, else the
// writable folder of kind 6), at least one dictionary file of their prefix
// in the pair folder, their lexicons (morphology table and inflection
// module) and their option files. A reload replaces the record of the same
// two languages and moves it last, so pair indexes change with every load
// or unload; direction 2i is pair i's own direction, 2i + 1 the reverse.
//
// Records never move in memory and the blocks handed out share the
// lexicons, engines and option sets, so a block taken before an unload
// stays usable. One thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/image/procedure_image_cache.h"
#include "mt/engine/server/resources/config_file.h"
#include "mt/engine/server/resources/pair_resources.h"
#include "mt/engine/server/session/lexicon_block.h"
#include "mt/engine/server/session/server_session.h"
#include "mt/libraries/objectstate/array_dyn.h"

namespace MTBase {
class T_DICT_LIST;
}

class CPhysicalRule : public MTBase::CPhysical, public CConfigCommands {
  public:
    // Member kinds of a direction's dictionary list.
    static constexpr int32_t kGeneralDictionary = 0;
    static constexpr int32_t kFurtherDictionary = 3;

    // An empty manager: no switches, no pairs, nothing read.
    CPhysicalRule();
    // A manager with the engine's switch table (may be null; must outlive
    // the manager) that loads its pairs as the file comment says.
    explicit CPhysicalRule(MTBase::CCommandLineWordmate* commandLine);
    ~CPhysicalRule() override;
    CPhysicalRule(const CPhysicalRule&) = delete;
    CPhysicalRule& operator=(const CPhysicalRule&) = delete;

    // Commands; 0 on success.
    int32_t LoadAll(const MTBase::CStrDyn& folder) override;
    int32_t LoadLanguagePair(int32_t a, int32_t b, const MTBase::CStrDyn& folder) override;
    int32_t UnloadLanguagePair(int32_t a, int32_t b) override;
    int32_t UnloadAll() override;
    // Replaces the members named `domain` (every member but the general
    // one when it is empty) of both directions by the domain's files in
    // the folder; `index` receives the last member index of the a-to-b
    // list. -1 when the pair is not loaded, the domain is no plain file
    // name, or the folder is not there.
    int32_t LoadDomain(int32_t a, int32_t b, const MTBase::CStrDyn& folder, int32_t& index,
                       const MTBase::CStrDyn& domain) override;
    // Removes member `member` (never 0) of both directions; -1 when the
    // pair is not loaded.
    int32_t UnloadDomain(int32_t a, int32_t b, int32_t member) override;

    // Loads the pair of engine codes a and b from the folder (resolved as
    // the file comment says); true when it was kept. Codes outside
    // 1000-1005, or a and b alike, load nothing.
    bool LoadPair(int32_t a, int32_t b, const MTBase::CStrDyn& folder);

    // The index of the first record of the two languages in either
    // orientation; -1 when none.
    int32_t FindPair(int32_t a, int32_t b) const;
    int32_t GetPairCount() const { return static_cast<int32_t>(pairs_.size()); }
    // Record i; null out of range.
    const CPairResources* GetPair(int32_t i) const;
    // The block of the direction source to target (engine codes); empty
    // when no record holds it.
    CLexiconBlock GetPairBlock(int32_t source, int32_t target) const;
    // The default dictionary order of a direction (language ids); empty
    // when the pair is not loaded. Valid until the pair is loaded again or
    // unloaded.
    const MTBase::CArrayDyn<MTBase::CIntPair>& GetDefaultOrder(int32_t source,
                                                               int32_t target) const;
    // Two entries a record, its own direction first. True.
    bool BuildPairList(MTBase::CArrayDyn<CServerPairEntry>& list) const;

    // Dictionaries. `prefix` is the direction's two letters ("ES"). Kind
    // kGeneralDictionary attaches the general dictionary prefix + "GEN"
    // of `folder` (or of the alternative folder) with its overlay
    // prefix + "USER"; kFurtherDictionary the file `path` (folder + name).
    bool AttachPairDictionary(const MTBase::CStrDyn& folder, const MTBase::CStrDyn& path,
                              const MTBase::CStrDyn& prefix, bool useAlternativeFolder,
                              int32_t kind, MTBase::T_DICT_LIST& list);
    // Attaches every file of folder + prefix + domain + ".*" (prefix +
    // "*.*" for an empty domain) whose name is not known yet, in name
    // order; false when there is no such file.
    bool AttachPairDictionaryFiles(const MTBase::CStrDyn& prefix, MTBase::T_DICT_LIST& list,
                                   const MTBase::CStrDyn& folder, const MTBase::CStrDyn& domain);
    // Whether `name` is one plain file-name part: no separators, parent
    // steps, wildcards, quotes or control characters (an empty name is).
    static bool IsPlainName(const MTBase::CStrDyn& name);
    // Whether the base name of `path` (no folder, no extension, any case)
    // is one of a dictionary already attached.
    bool IsKnownDictionaryName(const MTBase::CStrDyn& path) const;
    void AddKnownDictionaryName(const MTBase::CStrDyn& path);

    // Registers every "*.lex" container of the folder with the file layer;
    // nothing for an empty folder.
    static void RegisterLexContainers(const MTBase::CStrDyn& folder);
    // Opens the process-wide menu texts and, when they open, fills the
    // part-of-speech tables for the interface language.
    static void OpenMenuTexts(uint32_t interfaceLanguage);

  private:
    // The folder of a command, absolute and ending in "/"; empty when it
    // is not there.
    static MTBase::CStrDyn ResolveFolder(const MTBase::CStrDyn& folder);

    void Initialise();
    void LoadBuiltinPairs(const MTBase::CStrDyn& folder, bool skipLoaded);
    bool LoadPairLexicons(CPairResources& record, const MTBase::CStrDyn& folder);
    void CreatePairEngines(CPairResources& record, const MTBase::CStrDyn& folder);
    void RemovePair(int32_t index);
    // Knows again the names of the list's members and of their overlays.
    void AddMemberNames(MTBase::T_DICT_LIST& list, const MTBase::CStrDyn& prefix);
    void BuildDefaultOrders();
    void RebuildPairOrders(int32_t a, int32_t b);
    // Reads the flag file into the records and the lexicons' flag table.
    void LoadPairFlags();
    // Hands the records' flags to the lexicons' flag table.
    void PublishPairFlags();

    MTBase::CProcedureImageCache procedureCache_;
    MTBase::CStrFlagListCache listCache_;
    CPairRecords pairs_;
    std::vector<MTBase::CStrDyn> knownNames_;
};
