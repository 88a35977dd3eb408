// The one engine of the process: the engine library, its translator object
// and the set-up currently loaded into it, guarded by the engine lock.
//
// The library is loaded by absolute path on first use and stays loaded,
// with its translator, until the holder is destroyed: the translator is
// released first, then the library freed. A failed load is tried again by
// the next request's set-up.
//
// Every member other than the constructor, the destructor and Turns is used
// only by a thread that holds the engine lock (EngineLock, engine_lock.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comserver/common/options/translation_options.h"
#include "comserver/program/engine_turns.h"
#include "comserver/program/entry_fields.h"
#include "comserver/program/patch_phrase_list.h"
#include "comserver/program/patch_phrases.h"
#include "comserver/program/user_dictionaries/user_dictionary_state.h"
#include "platform/engine_api/translator.h"

namespace comserver {

class EngineSession;

// What the engine writes for a text it gave up on.
inline constexpr std::u16string_view EngineGiveUpMarker =
    u"*** Engine was unable to finish translation ***";

// The general dictionary's name in the dictionary list and to clients.
inline constexpr std::u16string_view kGeneralDictionary = u"GEN";
inline constexpr std::u16string_view kGeneralDictionaryDisplayName = u"System";

class EngineHolder {
  public:
    // `libraryPath`: the engine library's absolute path. `folder`: the
    // installation folder, ending with "/": the engine's program folder,
    // the root of the pair folders, and the place of "blank.CDS". Runs
    // SyncSharedUserDictionaries.
    EngineHolder(std::string libraryPath, std::string folder);
    // UnloadEngine.
    ~EngineHolder();
    EngineHolder(const EngineHolder&) = delete;
    EngineHolder& operator=(const EngineHolder&) = delete;

    // Loads the library and creates the translator where missing; true when
    // this call loaded or created either. Throws StringException "Cannot
    // find needed DLLs" (library missing or untrusted, export missing) or
    // "Failed to create object translator" (the export gave null).
    bool EnsureEngineLoaded();
    bool HasModule() const { return m_module != nullptr; }
    MTApi2::ZArazizuzido2* Translator() const { return m_translator; }

    // The engine lock's mutex (EngineLock enters it).
    std::recursive_mutex& CriticalSection() { return m_criticalSection; }
    // The turns of the requests that translate (RunUnderEngineLock).
    EngineTurns& Turns() { return m_turns; }

    const std::string& Folder() const { return m_folder; }

    // Brings the engine in line with the session's options: pair, dictionary
    // list, dictionary order. A failure sets the reload flag and forgets the
    // loaded options, so that the next request sets the engine up again. A
    // pair the engine cannot load and does not list fails with
    // StringException(MissingPairText).
    void LoadSetup(const EngineSession& session);

    // The dictionary list of `options`: user dictionaries ("UDs_0", ...),
    // technical dictionaries ("TDs_0", ...), the pair's "_sys_" user
    // dictionaries, then "GEN"; *displayNames gets the client's names in
    // step.
    std::vector<std::u16string> BuildDictionaryList(const TranslationOptions& options,
                                                    std::vector<std::u16string>* displayNames);
    void AddUserDictionaries(const TranslationOptions& options,
                             std::vector<std::u16string>* displayNames,
                             std::vector<std::u16string>* list);
    void AddTechnicalDictionaries(const TranslationOptions& options,
                                  std::vector<std::u16string>* displayNames,
                                  std::vector<std::u16string>* list);
    void AddSystemUserDictionaries(const TranslationOptions& options,
                                   std::vector<std::u16string>* displayNames,
                                   std::vector<std::u16string>* list);
    // Loads the dictionary list into the engine and sets the dictionary
    // order; a dictionary that cannot be loaded is left out silently.
    void LoadDictionaries(const TranslationOptions& options);

    // Copies newer user dictionaries from the shared folder (the "Shared"
    // configuration value "SharedUserDictionaryPath" + "Harlan/") into the
    // installation, for every direction of this server that is not
    // suppressed. Reports nothing; an empty setting does nothing.
    void SyncSharedUserDictionaries();
    // One direction: the pair's user-dictionary files ("*.<source><target>")
    // and the direction's ".CDS" files, each copied when the local one is
    // missing or older. The local folders are made first.
    void CopySharedUserDictionaries(const std::string& base, const std::string& source,
                                    const std::string& target);

    // Unloads every language pair of the engine, so that it holds no file
    // open, and sets the reload flag. Throws MTErrorException
    // "UnloadAllLanguagePairs" for a failed call or a failed last result.
    void UnloadAllLanguagePairs();

    // The user dictionaries' entry counts and switches of the process.
    UserDictionaryState& UserDictionaries() { return m_userDictionaries; }

    // MTErrorException::ThrowIfError on `code`, then on the translator's
    // last result.
    void CheckEngineResult(int32_t code, const std::string& operation);

    // 9 "en", 12 "fr", 7 "de", 16 "it", 22 "pt", 10 "es"; 9 for any other.
    static int32_t LanguageCodeToLangId(std::u16string_view code);
    // The code of one of those numbers; "#" and the number for any other.
    static std::u16string LangIdToLanguageCode(int32_t id);
    // "the language pair S-T is not installed (installed: ...)" when the
    // engine, with every pair of the installation loaded, lists its
    // language pairs and the options' pair is not among them; empty
    // otherwise. Leaves no pair loaded.
    std::string MissingPairText(const TranslationOptions& options);
    static std::u16string LanguageLetter(std::u16string_view code);

    // The set-up state (see LoadSetup).
    TranslationOptions& LoadedOptions() { return m_loadedOptions; }
    const std::vector<std::u16string>& DictionaryList() const { return m_dictionaryList; }
    const std::vector<std::u16string>& DisplayNames() const { return m_displayNames; }
    const std::vector<uint32_t>& DictionaryNumbers() const { return m_dictionaryNumbers; }
    const std::map<int32_t, std::u16string>& NamesByNumber() const { return m_namesByNumber; }
    // The lowest number whose display name equals `name` exactly; -1 when
    // none does.
    int32_t FindDictionaryId(std::u16string_view name) const;
    bool ReloadFlag() const { return m_reload; }
    // Forces the next request to set the engine up anew.
    void SetReloadFlag() {
        m_loadedOptions = TranslationOptions();
        m_reload = true;
    }

    // The patch-phrase lists of the loaded set-up's user dictionaries, in
    // load order, each registered under its dictionary's file-system-safe
    // name (MakeAsciiFileName of the client's name).
    const std::vector<std::unique_ptr<PatchPhraseList>>& PatchPhraseLists() const {
        return m_patchPhraseLists;
    }
    // The list registered under `safeName` (exact comparison); null when
    // none is.
    PatchPhraseList* FindPatchPhraseList(std::string_view safeName) const;
    // Each pair's table of patch phrases (patch_phrases.h).
    PatchPhraseCache& PhraseCache() { return m_phraseCache; }

    // The machine setting "RecordBadSentences" (input log of the piece
    // being translated), read at the first call and kept.
    bool RecordBadSentences();

  private:
    void UnloadEngine();

    const std::string m_libraryPath;
    const std::string m_folder;
    std::recursive_mutex m_criticalSection;
    std::mutex m_loaderLock;
    void* m_module = nullptr;
    MTApi2::ZArazizuzido2* m_translator = nullptr;
    TranslationOptions m_loadedOptions;
    std::map<int32_t, std::u16string> m_namesByNumber;
    std::vector<std::u16string> m_dictionaryList;
    std::vector<std::u16string> m_displayNames;
    std::vector<uint32_t> m_dictionaryNumbers;
    bool m_reload = false;
    std::vector<std::string> m_patchPhraseNames;  // safe names, in step with the lists
    std::vector<std::unique_ptr<PatchPhraseList>> m_patchPhraseLists;
    PatchPhraseCache m_phraseCache;
    int m_recordBadSentences = -1;  // -1 until read
    UserDictionaryState m_userDictionaries;
    EngineTurns m_turns;  // last: its thread ends before the rest goes
};

}  // namespace comserver
