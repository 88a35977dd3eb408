/*
 * Keeps the process's one translation engine in line with what each request asks for. LoadSetup
 * drives it: it makes sure library and translator exist, builds the dictionary list the options
 * call for, and stops there if the engine already holds that set-up. Otherwise it reloads the
 * pair, and LoadDictionaries turns the list into engine numbers, names by number and patch-phrase
 * lists. m_dictionaryList and m_displayNames run in step by index throughout. A set-up that fails
 * part-way sets the reload flag, so the next one starts afresh. Shared user dictionaries are
 * copied in at construction, ahead of any engine call.
 */
#include "comserver/program/engine_holder.h"

#include <utility>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/files/file_utilities.h"
#include "comserver/common/files/install_folders.h"
#include "comserver/common/settings/capability_flags.h"
#include "comserver/common/settings/config_prefs.h"
#include "comserver/common/settings/registry.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_session.h"
#include "comserver/program/registration.h"
#include "platform/engine_api/exports.h"
#include "platform/shared_library.h"

namespace comserver {

namespace {

// Technical-dictionary option values and their engine domain codes, in
// the order of the names.
struct DomainCode {
    std::u16string_view name;
    std::u16string_view code;
};
constexpr DomainCode kDomainCodes[] = {
    {u"business", u"BUS"}, {u"computer", u"COM"}, {u"legal", u"LEG"}, {u"medical", u"MED"}};

// Has to accept the same codes as kDomainCodes: a code listed there but not here would be taken
// for a user dictionary and left out for want of a ".CDS" file.
bool IsDomainDictionary(std::u16string_view entry) {
    return entry == u"BUS" || entry == u"COM" || entry == u"MED" || entry == u"LEG";
}

std::string Narrow(std::u16string_view text) {
    return WideToNarrowAcp(text);
}

}  // namespace

EngineHolder::EngineHolder(std::string libraryPath, std::string folder)
    : m_libraryPath(std::move(libraryPath)), m_folder(std::move(folder)) {
    // Needs m_folder, the target of the copies, and runs while this holder has no engine that
    // could have the files open.
    SyncSharedUserDictionaries();
}

void EngineHolder::SyncSharedUserDictionaries() {
    try {
        ConfigPrefs shared(MakeRootConfigurationKeyPath("Shared"));
        std::string base = shared.GetString("SharedUserDictionaryPath", "");
        if (base.empty()) return;
        if (base.back() != '/' && base.back() != '\\') base += '/';
        base += "Harlan/";
        Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
        for (const std::string& name : engines.EnumSubKeys()) {
            SubKey entry(engines, name);
            if (entry.GetBool("Suppress", false)) continue;
            if (entry.GetString("ProgID", "").rfind(kProgIdPrefix, 0) != 0) continue;
            try {
                CopySharedUserDictionaries(base, entry.GetString("SourceLanguage", ""),
                                           entry.GetString("TranslationLanguage", ""));
            } catch (const TessaroException&) {
                // A language code that cannot name a folder: nothing to copy.
            }
        }
    } catch (const TessaroException&) {
        // Settings that cannot be read: nothing to copy.
    }
}

void EngineHolder::CopySharedUserDictionaries(const std::string& base, const std::string& source,
                                              const std::string& target) {
    // For "en" to "fr", shared is the base plus "enfr/User Dictionaries/" and local the same path
    // under m_folder; the direction folders add a further "enfr/" to each.
    const std::string shared = GetUserDictionariesFolder(source, target, base);
    const std::string local = GetUserDictionariesFolder(source, target, m_folder);
    const std::string sharedDirection = shared + source + target + "/";
    const std::string localDirection = local + source + target + "/";
    RequireDirectoryPath(localDirection);
    RequireDirectoryPath(sharedDirection);
    std::vector<std::string> files;
    FindFiles(shared, "*." + source + target, &files, false);
    for (const std::string& file : files) CopyFileIfNewer(shared + file, local + file);
    files.clear();
    FindFiles(sharedDirection, "*.CDS", &files, false);
    for (const std::string& file : files) {
        CopyFileIfNewer(sharedDirection + file, localDirection + file);
    }
}

EngineHolder::~EngineHolder() {
    UnloadEngine();
}

// Each step tests its own pointer, so a call after a failure redoes just what is missing: if the
// library opened but create() gave null, m_module is kept and only the translator is tried again.
// A step that fails throws, so false means that both were there already.
bool EngineHolder::EnsureEngineLoaded() {
    std::lock_guard<std::mutex> loader(m_loaderLock);
    bool changed = false;
    if (!m_module) {
        std::string fullPath;
        if (platform::CheckLibraryFile(m_libraryPath, &fullPath) ==
            platform::LibraryFileCheck::kTrusted) {
            // The engine keeps process-wide state (string pools, the keyed
            // store's files, symbol tables) for the life of the process;
            // unmapping it at the end would only strand that memory.
            m_module = platform::OpenSharedLibrary(fullPath, platform::LibraryLife::kUntilExit);
        }
        if (!m_module) throw StringException(LoaderFailureText(LoaderFailure::kCannotFindLibrary));
        changed = true;
    }
    if (!m_translator) {
        auto create = reinterpret_cast<MTApi2::CreateMTobjectFunction>(
            platform::FindSharedLibrarySymbol(m_module, MTApi2::kCreateMTobjectExport));
        if (!create) throw StringException(LoaderFailureText(LoaderFailure::kCannotFindLibrary));
        m_translator = create();
        if (!m_translator) {
            throw StringException(LoaderFailureText(LoaderFailure::kCannotCreateTranslator));
        }
        changed = true;
    }
    return changed;
}

// The translator goes first, because its code and the export that deletes it live in the library.
// std::exchange nulls each member before the object is given up, so a second call finds nothing to
// do.
void EngineHolder::UnloadEngine() {
    if (MTApi2::ZArazizuzido2* translator = std::exchange(m_translator, nullptr)) {
        // Release ends the component; DeleteTranslator also frees the
        // facade the library made it with.
        auto remove = reinterpret_cast<MTApi2::DeleteTranslatorFunction>(
            platform::FindSharedLibrarySymbol(m_module, MTApi2::kDeleteTranslatorExport));
        // The export takes a ZUvavezeravo3. Release is the way out when the library lacks the
        // export or the object does not offer that interface.
        auto* component = dynamic_cast<MTApi3::ZUvavezeravo3*>(translator);
        if (remove && component) {
            remove(component);
        } else {
            translator->Release();
        }
    }
    if (m_module) platform::CloseSharedLibrary(std::exchange(m_module, nullptr));
}

void EngineHolder::LoadSetup(const EngineSession& session) {
    const TranslationOptions& options = session.Options();
    ScopedMessageLanguage language(LanguageCodeToKind(options.UILanguage()));
    try {
        const bool loaded = EnsureEngineLoaded();
        // Clearing the list is what forces the reload, since a built list ends with "GEN" and
        // never equals an empty one. The languages must be compared before m_loadedOptions is
        // overwritten below: en-es and en-fr without further dictionaries both give just "GEN",
        // and the change of pair would go unnoticed.
        if (loaded || m_reload || options.SourceLanguage() != m_loadedOptions.SourceLanguage() ||
            options.TargetLanguage() != m_loadedOptions.TargetLanguage()) {
            m_reload = false;
            m_dictionaryList.clear();
        }
        m_loadedOptions = options;
        // This searches the pair's folder for "_sys_" files at each request, so one added or
        // removed while the process runs shows up as a changed list.
        std::vector<std::u16string> list = BuildDictionaryList(m_loadedOptions, &m_displayNames);
        if (list == m_dictionaryList) return;

        const int32_t source = LanguageCodeToLangId(options.SourceLanguage());
        const int32_t target = LanguageCodeToLangId(options.TargetLanguage());
        const std::u16string folder = NarrowToWideAcp(m_folder);
        m_translator->UnloadAllLanguagePairs();
        const int32_t pairResult = m_translator->LoadLanguagePair(source, target, folder.c_str());
        // pairResult keeps the load's own code while MissingPairText makes further engine calls.
        // When that text is empty, the check below still throws for a non-zero pairResult.
        if (pairResult != 0 || m_translator->GetLastResult() != 0) {
            const std::string missing = MissingPairText(options);
            if (!missing.empty()) throw StringException(missing);
        }
        CheckEngineResult(pairResult, "LoadLanguagePair");
        CheckEngineResult(m_translator->SetActiveLanguagePair(source, target),
                          "SetActiveLanguagePair");
        // Has to come before LoadDictionaries, which walks m_dictionaryList. If that call throws,
        // the list names dictionaries the engine may not hold; the reload flag keeps the next
        // request from taking it as loaded.
        m_dictionaryList = std::move(list);
        LoadDictionaries(m_loadedOptions);
    } catch (...) {
        // The engine's state is unknown: the next request sets it up anew.
        SetReloadFlag();
        throw;
    }
}

// The order built here is the order later given to SetDomainPriority, with the general dictionary
// last. Each helper must add to both vectors or to neither, because LoadDictionaries finds a
// display name by the list's index.
std::vector<std::u16string> EngineHolder::BuildDictionaryList(
    const TranslationOptions& options, std::vector<std::u16string>* displayNames) {
    displayNames->clear();
    std::vector<std::u16string> list;
    AddUserDictionaries(options, displayNames, &list);
    AddTechnicalDictionaries(options, displayNames, &list);
    AddSystemUserDictionaries(options, displayNames, &list);
    list.emplace_back(kGeneralDictionary);
    displayNames->emplace_back(kGeneralDictionaryDisplayName);
    return list;
}

void EngineHolder::AddUserDictionaries(const TranslationOptions& options,
                                       std::vector<std::u16string>* displayNames,
                                       std::vector<std::u16string>* list) {
    for (const std::u16string& name : options.GetList(u"UDs_")) {
        const std::u16string value = options.GetValue(name, u"");
        list->push_back(NarrowToWideAcp(MakeAsciiFileName(value)));
        displayNames->push_back(value);
    }
}

void EngineHolder::AddTechnicalDictionaries(const TranslationOptions& options,
                                            std::vector<std::u16string>* displayNames,
                                            std::vector<std::u16string>* list) {
    for (const std::u16string& name : options.GetList(u"TDs_")) {
        const std::u16string value = options.GetValue(name, u"");
        for (const DomainCode& domain : kDomainCodes) {
            if (WideEqualsNoCase(value, domain.name)) {
                list->emplace_back(domain.code);
                displayNames->push_back(value);
                break;
            }
        }
    }
}

void EngineHolder::AddSystemUserDictionaries(const TranslationOptions& options,
                                             std::vector<std::u16string>* displayNames,
                                             std::vector<std::u16string>* list) {
    const std::string folder = GetUserDictionariesFolder(
        Narrow(options.SourceLanguage()), Narrow(options.TargetLanguage()), m_folder);
    std::vector<std::string> files;
    FindFiles(folder, "*" + GetPairFileExtension(options), &files, false);
    for (const std::string& file : files) {
        // Case counts: "_sys_Base.enes" is listed as "_sys_Base", while "_SYS_Upper.enes" is
        // passed over.
        if (file.rfind("_sys_", 0) != 0) continue;
        const std::u16string name = NarrowToWideAcp(file.substr(0, file.rfind('.')));
        list->push_back(NarrowToWideAcp(MakeAsciiFileName(name)));
        displayNames->push_back(name);
    }
}

// Destroys the previous patch-phrase lists, so a pointer from FindPatchPhraseList must not be kept
// across a set-up that reloads.
void EngineHolder::LoadDictionaries(const TranslationOptions& options) {
    const std::u16string& sourceCode = options.SourceLanguage();
    const std::u16string& targetCode = options.TargetLanguage();
    const int32_t source = LanguageCodeToLangId(sourceCode);
    const int32_t target = LanguageCodeToLangId(targetCode);
    const std::string userFolder =
        GetUserDictionaryPairFolder(Narrow(sourceCode), Narrow(targetCode), m_folder);
    const std::u16string userFolderW = NarrowToWideAcp(userFolder);
    const std::u16string pairFolderW = GetLanguagePairFolderW(sourceCode, targetCode, m_folder);
    // Dictionary files begin with the two language letters: for en to es, "Mine" has the forward
    // file "ESMine.CDS" and the reverse file "SEMine.CDS".
    const std::string forwardPrefix =
        Narrow(LanguageLetter(sourceCode) + LanguageLetter(targetCode));
    const std::string reversePrefix =
        Narrow(LanguageLetter(targetCode) + LanguageLetter(sourceCode));

    m_dictionaryNumbers.clear();
    m_patchPhraseNames.clear();
    m_patchPhraseLists.clear();
    m_namesByNumber.clear();
    for (size_t i = 0; i < m_dictionaryList.size(); ++i) {
        const std::u16string& entry = m_dictionaryList[i];
        int32_t number = -1;
        if (entry == kGeneralDictionary) {
            number = 0;
        } else {
            try {
                const bool domain = IsDomainDictionary(entry);
                if (!domain) {
                    const std::string name = Narrow(entry);
                    if (!FileExists(userFolder + forwardPrefix + name + ".CDS")) {
                        throw SilentException();
                    }
                    const std::string reverse = userFolder + reversePrefix + name + ".CDS";
                    if (!FileExists(reverse)) CopyFileIfNewer(m_folder + "blank.CDS", reverse);
                    // Registered before the engine call, so a dictionary the engine then refuses
                    // still has its list here. The list is pushed ahead of its name: if building
                    // it throws, neither vector has grown.
                    m_patchPhraseLists.push_back(std::make_unique<PatchPhraseList>(
                        GetUserDictionariesFolder(Narrow(sourceCode), Narrow(targetCode),
                                                  m_folder) +
                        name + "_PP.txt"));
                    m_patchPhraseNames.push_back(name);
                }
                // Starts at -1, so a call that succeeds without setting a number is treated like a
                // failed one.
                uint32_t loaded = static_cast<uint32_t>(-1);
                CheckEngineResult(m_translator->LoadDomainDictionary(
                                      source, target, (domain ? pairFolderW : userFolderW).c_str(),
                                      &loaded, entry.c_str()),
                                  "LoadDomainDictionary");
                number = static_cast<int32_t>(loaded);
            } catch (...) {
                number = -1;
            }
        }
        // 0 is the general dictionary's number, so another entry that comes back with 0 is dropped
        // too. The display name goes by list index, not by how many loaded: in Mine, Gone, Legal
        // with Gone left out, Legal is still found at 2.
        if (entry == kGeneralDictionary || (number != 0 && number != -1)) {
            m_dictionaryNumbers.push_back(static_cast<uint32_t>(number));
            m_namesByNumber[number] = m_displayNames.at(i);
        }
    }
    MTErrorException::ThrowIfError(
        m_translator->SetDomainPriority(m_dictionaryNumbers.data(),
                                        static_cast<int>(m_dictionaryNumbers.size())),
        "SetDomainPriority");
}

PatchPhraseList* EngineHolder::FindPatchPhraseList(std::string_view safeName) const {
    for (size_t i = 0; i < m_patchPhraseNames.size(); ++i) {
        if (m_patchPhraseNames[i] == safeName) return m_patchPhraseLists[i].get();
    }
    return nullptr;
}

int32_t EngineHolder::FindDictionaryId(std::u16string_view name) const {
    for (const auto& [number, displayName] : m_namesByNumber) {
        if (displayName == name) return number;
    }
    return -1;
}

// One int holds three states: -1 unread, 0 off, 1 on. If the read throws, -1 stays and the next
// call reads again.
bool EngineHolder::RecordBadSentences() {
    if (m_recordBadSentences < 0) {
        Registry settings(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath));
        m_recordBadSentences = settings.GetBool("RecordBadSentences", false) ? 1 : 0;
    }
    return m_recordBadSentences == 1;
}

void EngineHolder::UnloadAllLanguagePairs() {
    CheckEngineResult(m_translator->UnloadAllLanguagePairs(), "UnloadAllLanguagePairs");
    // m_dictionaryList still describes the old set-up. Without the flag, a next request with the
    // same options would find it equal and go on with no pair loaded.
    SetReloadFlag();
}

void EngineHolder::CheckEngineResult(int32_t code, const std::string& operation) {
    MTErrorException::ThrowIfError(code, operation);
    MTErrorException::ThrowIfError(m_translator->GetLastResult(), operation);
}

// The match is exact: "ES" or an unknown code gives 9, the number of "en", instead of an error.
int32_t EngineHolder::LanguageCodeToLangId(std::u16string_view code) {
    struct LangId {
        std::u16string_view code;
        int32_t id;
    };
    static constexpr LangId kIds[] = {{u"en", 9},  {u"fr", 12}, {u"de", 7},
                                      {u"it", 16}, {u"pt", 22}, {u"es", 10}};
    for (const LangId& known : kIds) {
        if (known.code == code) return known.id;
    }
    return 9;
}

std::string EngineHolder::MissingPairText(const TranslationOptions& options) {
    // The engine lists the pairs it has loaded: load every pair of the
    // installation to see them all (its answer may repeat the failure that
    // brought us here, so the list tells), and leave none loaded.
    static constexpr uint32_t kMostPairs = 64;
    // Holds source and target in turn, and count is in numbers, not pairs: 64 pairs fill 128
    // places. {9, 10, 9, 12} with count 4 reads as "en-es, en-fr".
    int32_t pairs[2 * kMostPairs];
    uint32_t count = 2 * kMostPairs;
    const std::u16string folder = NarrowToWideAcp(m_folder);
    m_translator->LoadAllResources(folder.c_str());
    const bool listed =
        m_translator->GetLanguagePairs(pairs, &count) == 0 && count > 0 && count <= 2 * kMostPairs;
    m_translator->UnloadAllLanguagePairs();
    if (!listed) return "";
    const std::u16string asked = options.SourceLanguage() + u"-" + options.TargetLanguage();
    std::string installed;
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        const std::u16string pair =
            LangIdToLanguageCode(pairs[i]) + u"-" + LangIdToLanguageCode(pairs[i + 1]);
        // The pair is installed, so the failure has another cause; the empty text leaves it to
        // LoadSetup to check the engine's code.
        if (pair == asked) return "";
        installed += (installed.empty() ? "" : ", ") + Narrow(pair);
    }
    return "the language pair " + Narrow(asked) +
           " is not installed (installed: " + (installed.empty() ? "none" : installed) + ")";
}

// Inverts LanguageCodeToLangId by trying its codes: 12 gives "fr", 31 gives "#31". A code added
// there must be added here too.
std::u16string EngineHolder::LangIdToLanguageCode(int32_t id) {
    for (std::u16string_view code : {u"en", u"fr", u"de", u"it", u"pt", u"es"}) {
        if (LanguageCodeToLangId(code) == id) return std::u16string(code);
    }
    return u"#" + NarrowToWideAcp(std::to_string(id));
}

std::u16string EngineHolder::LanguageLetter(std::u16string_view code) {
    const char letter = LanguageCodeToLetter(Narrow(code));
    // Plain char may be signed: without the step through unsigned char, a byte 0xE9 could widen to
    // 0xFFE9 instead of 0x00E9.
    return std::u16string(1, static_cast<char16_t>(static_cast<unsigned char>(letter)));
}

}  // namespace comserver
