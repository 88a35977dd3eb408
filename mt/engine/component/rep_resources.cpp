// Session set-up through the component: loading and unloading language
// pairs, domain and user dictionaries, the active language pair and the
// order of the session's dictionaries; importing a word list into a table
// dictionary.
//
// Folders of the load commands reach the server as UTF-8 paths: "\\" is
// taken as a separator, a relative folder lies in root 0, links, "." and
// ".." are resolved and "/" is appended. Such a folder must lie inside the
// installation (root 0) or a user-dictionary folder (file kinds 6 and 7):
// any other is refused with 116 before a file is opened. The server narrows
// every text to Windows-1252, so the path's bytes are handed over as the
// units of the same Windows-1252 bytes.
// Dictionary and domain names are narrowed by the server ("." for what the
// code page lacks); a name holding a separator, ".." or a wildcard is refused
// with 116 before anything is called. An import reads its word list and
// writes its dictionary at UTF-8 paths too; the folder it writes in is
// confined as the load commands' are (the word list, which it only reads,
// may lie anywhere); its description is narrowed to Windows-1252.
#include <dirent.h>
#include <fnmatch.h>

#include <array>
#include <filesystem>
#include <string>

#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/morphology/import/dict_import_job.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "platform/utf8.h"

namespace Vantrel {

using MTApi2::kResultException;
using MTApi2::kResultNoActivePair;
using MTApi2::kResultNoSuchPair;
using MTApi2::kResultNullArgument;
using MTApi2::kResultOk;

namespace {

// A folder as a UTF-8 path, "\\" taken as "/".
std::string PathOf(const std::u16string& folder) {
    std::string path = platform::Utf16ToUtf8(folder);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// The path with its links followed as far as it exists, "." and ".."
// resolved, ending in "/"; empty when it cannot be worked out.
std::string RealFolder(const std::string& path) {
    std::error_code error;
    std::string real = std::filesystem::weakly_canonical(path, error).string();
    if (error || real.empty() || real.front() != '/') return {};
    if (real.back() != '/') real.push_back('/');
    return real;
}

std::string TextOf(const MTBase::CStrDyn& text) {
    return std::string(text.GetText(), text.GetLength());
}

// A client's folder resolved as the configuration's are (a relative one
// lies in root 0), as RealFolder gives it; empty when it lies outside the
// installation (root 0) and the user-dictionary folders (file kinds 6 and
// 7). Nothing is opened.
std::string ConfinedFolder(const std::u16string& folder) {
    std::string path = PathOf(folder);
    if (path.find('\0') != std::string::npos) return {};
    if (path.empty() || path.front() != '/') {
        path.insert(0, TextOf(MTBase::MTFileGetKindDir0()) + "/");
    }
    const std::string real = RealFolder(path);
    if (real.empty()) return {};
    for (const MTBase::CStrDyn& allowed :
         {MTBase::MTFileGetKindDir0(), MTBase::MTFileGetKindDir6(), MTBase::MTFileGetKindDir7()}) {
        if (allowed.GetLength() == 0 || allowed.GetCharAt(0) != '/') continue;
        const std::string inside = RealFolder(TextOf(allowed));
        if (!inside.empty() && real.starts_with(inside)) return real;
    }
    return {};
}

// Bytes as the server's text: each byte the unit of its Windows-1252 byte.
MTBase::CWStrDyn ServerBytes(const std::string& bytes) {
    MTBase::CWStrDyn out;
    for (const char c : bytes) out.AppendChar(MTBase::MTAnsiToUnicode(static_cast<uint8_t>(c)));
    return out;
}

MTBase::CWStrDyn WideText(const std::u16string& text) {
    MTBase::CWStrDyn out;
    for (const char16_t unit : text) out.AppendChar(unit);
    return out;
}

// A dictionary or domain name that could leave its folder or match others.
bool IsRefusedName(const std::u16string& name) {
    return name.find_first_of(u"/\\*?") != std::u16string::npos ||
           name.find(u"..") != std::u16string::npos;
}

// The file-name patterns a pair's folder must match, chosen by the pair's
// language other than English: the pair's dictionary (the data file of its
// ISAM dictionary) and the rules of both directions.
std::array<const char*, 3> PairPatterns(int source, int target) {
    const int other = source == 9 ? target : target == 9 ? source : 0;
    switch (other) {
        case 7:
            return {"eg*.idd", "eg*.rul", "ge*.rul"};
        case 10:
            return {"es*.idd", "es*.rul", "se*.rul"};
        case 12:
            return {"ef*.idd", "ef*.rul", "fe*.rul"};
        case 16:
            return {"ei*.idd", "ei*.rul", "ie*.rul"};
        case 22:
            return {"ep*.idd", "ep*.rul", "pe*.rul"};
        default:
            return {"*.idd", "*.rul", "*.rul"};
    }
}

bool FolderHolds(const std::string& folder, const char* pattern) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (fnmatch(pattern, entry->d_name, FNM_CASEFOLD) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Whether the folder holds a file of each of the pair's patterns.
bool FolderHoldsPair(const std::string& folder, int source, int target) {
    for (const char* pattern : PairPatterns(source, target)) {
        if (!FolderHolds(folder, pattern)) return false;
    }
    return true;
}

// A server's answer to an attachment as the component's result.
int AttachResult(int32_t server) {
    switch (server) {
        case 0:
            return kResultOk;
        case 3:
            return kResultException;
        case 37:
            return MTApi2::kResultDictionaryAnswer37;
        default:
            return MTApi2::kResultDictionaryRefused;
    }
}

}  // namespace

int CVantrelComponentRep::SetActiveLanguagePair3(int source, int target) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (source == 0 || target == 0 || m_server == nullptr) return Answer(kResultNoSuchPair);
        CLevel2Base& server = Server();
        const int32_t index = server.FindLanguagePair(source, target);
        if (index < 0) return Answer(kResultNoSuchPair);
        server.SetSessionLanguagePair(m_session, index);
        if (server.GetLastError(m_session) != 0) return Answer(kResultException);
        m_activePair = {source, target};
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::UnloadAllLanguagePairs3() {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (m_server == nullptr) return Answer(kResultException);
        CLevel2Base& server = Server();
        if (m_session >= 0) server.ReleaseSession(m_session);
        m_session = -1;
        server.UnloadAll();
        m_session = server.OpenSession();
        m_activePair = {0, 0};
        return Answer(kResultOk);
    });
}

bool CVantrelComponentRep::SessionHasPair(const LanguagePair& pair) {
    const int32_t source = Server().GetSessionSourceLanguage(m_session);
    const int32_t target = Server().GetSessionTargetLanguage(m_session);
    return (source == pair.source && target == pair.target) ||
           (source == pair.target && target == pair.source);
}

void CVantrelComponentRep::ReopenSession() {
    m_session = Server().OpenSession();
}

void CVantrelComponentRep::CloseSession() {
    if (m_session >= 0) Server().ReleaseSession(m_session);
    m_session = -1;
}

int CVantrelComponentRep::ActivateFirstPair() {
    std::vector<LanguagePair> pairs;
    GetLanguagePairs3(pairs);
    if (pairs.empty()) return kResultNullArgument;
    SetActiveLanguagePair3(pairs.front().source, pairs.front().target);
    return kResultOk;
}

int CVantrelComponentRep::LoadAllResources3(const std::u16string& folder) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (m_server == nullptr) return Answer(kResultException);
        const std::string path = ConfinedFolder(folder);
        if (path.empty()) return Answer(kResultNullArgument);
        const LanguagePair before = {Server().GetSessionSourceLanguage(m_session),
                                     Server().GetSessionTargetLanguage(m_session)};
        CloseSession();
        if (!FolderHoldsPair(path, 0, 0)) {
            ReopenSession();
            return Answer(kResultNullArgument);
        }
        Server().LoadAll(ServerBytes(path));
        ReopenSession();
        // The server answers -1 for no session and 0 for a session without a pair.
        if (before.source > 0 && before.target > 0) {
            return Answer(SetActiveLanguagePair3(before.source, before.target));
        }
        const int code = ActivateFirstPair();
        if (code != kResultOk) return Answer(code);
        return Answer(m_lastResults.Get());
    });
}

int CVantrelComponentRep::LoadLanguagePair3(const LanguagePair& pair,
                                            const std::u16string& folder) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (m_server == nullptr) return Answer(kResultException);
        const std::string path = ConfinedFolder(folder);
        if (path.empty()) return Answer(kResultNullArgument);
        const bool sessionPair = SessionHasPair(pair);
        const LanguagePair restore = {Server().GetSessionSourceLanguage(m_session),
                                      Server().GetSessionTargetLanguage(m_session)};
        if (sessionPair) CloseSession();
        if (!FolderHoldsPair(path, pair.source, pair.target)) {
            if (sessionPair) ReopenSession();
            return Answer(kResultNullArgument);
        }
        Server().LoadLanguagePair(pair.source, pair.target, ServerBytes(path));
        if (sessionPair) {
            ReopenSession();
            SetActiveLanguagePair3(restore.source, restore.target);
            return Answer(kResultOk);
        }
        return Answer(ActivateFirstPair());
    });
}

int CVantrelComponentRep::UnloadLanguagePair3(const LanguagePair& pair) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (m_server == nullptr) return Answer(kResultException);
        if (!SessionHasPair(pair)) {
            Server().UnloadLanguagePair(pair.source, pair.target);
            return Answer(kResultOk);
        }
        CloseSession();
        Server().UnloadLanguagePair(pair.source, pair.target);
        ReopenSession();
        m_activePair = {0, 0};
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::LoadDomainDictionary3(const LanguagePair& pair,
                                                const std::u16string& folder, uint32_t* domainId,
                                                const std::u16string& domain) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (domainId == nullptr || domain == u"GEN" || IsRefusedName(domain)) {
            return Answer(kResultNullArgument);
        }
        if (m_server == nullptr) return Answer(kResultException);
        const std::string path = ConfinedFolder(folder);
        if (path.empty()) return Answer(kResultNullArgument);
        int32_t id = 0;
        if (Server().LoadDomain(pair.source, pair.target, ServerBytes(path), &id,
                                WideText(domain)) != 0) {
            return Answer(kResultNullArgument);
        }
        *domainId = static_cast<uint32_t>(id);
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::UnloadDomainDictionary3(const LanguagePair& pair, uint32_t domainId) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (domainId == 0) return Answer(kResultNullArgument);
        if (m_server == nullptr) return Answer(kResultException);
        const int32_t refused =
            Server().UnloadDomain(pair.source, pair.target, static_cast<int32_t>(domainId));
        return Answer(refused != 0 ? kResultException : kResultOk);
    });
}

int CVantrelComponentRep::AttachUserDictionary3(const std::u16string& file,
                                                const std::u16string& name) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (IsRefusedName(file) || IsRefusedName(name)) return Answer(kResultNullArgument);
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        CLevel2Base& server = Server();
        const int first = AttachResult(
            server.AttachUserDictionary(m_session, WideText(file), false, WideText(name)));
        if (first != kResultOk) return Answer(first);
        const int32_t clone = server.CloneSession(m_session);
        if (clone < 0) return Answer(kResultOk);
        const int32_t reverse = server.FindLanguagePair(m_activePair.target, m_activePair.source);
        if (reverse < 0) {
            server.ReleaseSession(clone);
            return Answer(kResultNoActivePair);
        }
        server.SetSessionLanguagePair(clone, reverse);
        const int second =
            AttachResult(server.AttachUserDictionary(clone, WideText(file), false, WideText(name)));
        server.ReleaseSession(clone);
        return Answer(second);
    });
}

int CVantrelComponentRep::AccessSessionSetting(int* value) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (value == nullptr) return Answer(kResultNullArgument);
        const int mode = *value;
        *value = 0;
        if (!HasActivePair()) return Answer(MTApi2::kResultMissingField);
        *value = static_cast<CVantrelServer*>(m_server)->AccessSessionSetting(m_session,
                                                                              mode != 1 ? 1 : 0);
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::SetDomainPriority3(const std::vector<uint32_t>& ids) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        MTBase::CArrayDyn<MTBase::CIntPair> order;
        for (const uint32_t id : ids) order.Add({static_cast<int32_t>(id), 1});
        Server().SetDictionaryOrder(m_session, order);
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::GetDomainPriority3(std::vector<uint32_t>& ids) {
    return Guarded(static_cast<int>(kResultException), [&] {
        ids.clear();
        if (!HasActivePair()) return Answer(kResultNoActivePair);
        for (const int32_t dictionary : EnabledDictionaries())
            ids.push_back(static_cast<uint32_t>(dictionary));
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::ImportTextDictionary3(const std::u16string& textFile,
                                                const std::u16string& folder,
                                                const std::u16string& extra) {
    const MTBase::CTLockGuard guard(&EngineLock());
    try {
        const std::string path = ConfinedFolder(folder);
        if (path.empty()) return Answer(kResultNullArgument);
        MTBase::CDictImportJob job;
        return Answer(
            job.Open(PathOf(textFile).c_str(), path.c_str(), MTBase::CStrDyn(WideText(extra))));
    } catch (...) {
        return Answer(kResultException);
    }
}

int CVantrelComponentRep::LoadCustomDictionary(const LanguagePair& languages,
                                               const std::u16string& folder) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (m_server == nullptr) return Answer(kResultException);
        const std::string path = ConfinedFolder(folder);
        if (path.empty()) return Answer(kResultNullArgument);
        Server().LoadCustom(languages.source, languages.target, ServerBytes(path));
        return Answer(kResultOk);
    });
}

int CVantrelComponentRep::UnloadCustomDictionary(const LanguagePair& languages) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (m_server == nullptr) return Answer(kResultException);
        Server().UnloadCustom(languages.source, languages.target);
        return Answer(kResultOk);
    });
}

// ---- C forms

int CVantrelComponentRep::LoadAllResources(const char16_t* folder) {
    if (folder == nullptr) return Guarded(0, [&] { return Answer(kResultNullArgument); });
    return LoadAllResources3(folder);
}

int CVantrelComponentRep::LoadLanguagePair(int source, int target, const char16_t* folder) {
    if (folder == nullptr) return Guarded(0, [&] { return Answer(kResultNullArgument); });
    return LoadLanguagePair3({source, target}, folder);
}

int CVantrelComponentRep::UnloadLanguagePair(int source, int target) {
    return UnloadLanguagePair3({source, target});
}

int CVantrelComponentRep::LoadDomainDictionary(int source, int target, const char16_t* folder,
                                               uint32_t* domainId, const char16_t* domain) {
    if (folder == nullptr || domain == nullptr) {
        return Guarded(0, [&] { return Answer(kResultNullArgument); });
    }
    return LoadDomainDictionary3({source, target}, folder, domainId, domain);
}

int CVantrelComponentRep::UnloadDomainDictionary(int source, int target, uint32_t domainId) {
    return UnloadDomainDictionary3({source, target}, domainId);
}

int CVantrelComponentRep::AttachUserDictionary(const char16_t* file, const char16_t* name) {
    if (file == nullptr || name == nullptr) {
        return Guarded(0, [&] { return Answer(kResultNullArgument); });
    }
    return AttachUserDictionary3(file, name);
}

int CVantrelComponentRep::ImportTextDictionary(const char16_t* textFile, const char16_t* folder,
                                               const char16_t* extra) {
    return Guarded(static_cast<int>(kResultException), [&] {
        if (textFile == nullptr || folder == nullptr || extra == nullptr) {
            return Answer(kResultNullArgument);
        }
        return ImportTextDictionary3(textFile, folder, extra);
    });
}

int CVantrelComponentRep::SetDomainPriority(const uint32_t* ids, int count) {
    return Guarded(static_cast<int>(kResultException), [&] {
        std::vector<uint32_t> list;
        const int code = ReadArrayIn(ids, count, &list);
        if (code != kResultOk) return Answer(code);
        return SetDomainPriority3(list);
    });
}

int CVantrelComponentRep::GetDomainPriority(uint32_t* ids, uint32_t* count) {
    return CollectOut<std::vector<uint32_t>>(
        [&](auto& list) { return GetDomainPriority3(list); },
        [&](const auto& list) { return WriteArrayOut(list, ids, count); });
}

}  // namespace Vantrel
