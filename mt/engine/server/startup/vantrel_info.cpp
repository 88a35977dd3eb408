/*
 * Answers registration queries through the server at the back of a process-wide list, which holds
 * bare pointers and owns none of them. Setting a server moves it to the back, and forgetting one
 * uncovers the server set before it. Answers about a pair start from its index, which the server
 * turns into two language ids, and the ids then into names or a class id text. The engine's own
 * ProgIDs and class id come from constants and need no server.
 */
#include "mt/engine/server/startup/vantrel_info.h"

#include <vector>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

constexpr int32_t kEnglishId = 9;
constexpr char kEngineProgId[] = "Vantrel";
constexpr char kEngineClsid[] = "{6F2A0C51-3B7E-4D19-9A84-1E5C07B2D3F6}";

// The servers set, the current one last.
std::vector<CVantrelServer*>& Servers() {
    // Allocated once and not deleted, so the list still exists when a server with static lifetime
    // is destroyed at process exit and forgets itself.
    static auto* servers = new std::vector<CVantrelServer*>;
    return *servers;
}

CWStrDyn Wide(const char* text) {
    return CWStrDyn(CStrDyn(text));
}

}  // namespace

CVantrelInfo& GetVantrelInfo() {
    static CVantrelInfo info;
    return info;
}

void SetVantrelInfoServer(CVantrelServer* server) {
    if (server == nullptr) {
        Servers().clear();
        return;
    }
    // Removing first keeps a server in the list at most once. With A and then B set, setting A
    // again gives B, A, so forgetting A leads back to B.
    ForgetVantrelInfoServer(server);
    Servers().push_back(server);
}

void ForgetVantrelInfoServer(CVantrelServer* server) {
    // A server that is not in the list leaves it unchanged, and removing one that is not at the
    // back does not change who answers.
    std::erase(Servers(), server);
}

CVantrelServer* GetVantrelInfoServer() {
    return Servers().empty() ? nullptr : Servers().back();
}

CWStrDyn CVantrelInfo::GetEngineName(int32_t language) {
    CVantrelServer* server = GetVantrelInfoServer();
    return server != nullptr ? server->GetEngineName(language) : CWStrDyn();
}

CWStrDyn CVantrelInfo::GetCopyright(int32_t language) {
    CVantrelServer* server = GetVantrelInfoServer();
    return server != nullptr ? server->GetCopyright(language) : CWStrDyn();
}

CWStrDyn CVantrelInfo::GetVersion() {
    CVantrelServer* server = GetVantrelInfoServer();
    return server != nullptr ? server->GetVersion() : CWStrDyn();
}

int32_t CVantrelInfo::GetApiLevel() {
    CVantrelServer* server = GetVantrelInfoServer();
    return server != nullptr ? server->GetApiLevel() : 0;
}

int32_t CVantrelInfo::GetLanguagePairCount() {
    CVantrelServer* server = GetVantrelInfoServer();
    return server != nullptr ? server->GetLanguagePairCount() : 0;
}

int32_t CVantrelInfo::GetPairSourceLanguage(int32_t i) {
    CVantrelServer* server = GetVantrelInfoServer();
    return server != nullptr ? server->GetPairSourceLanguage(i) : -1;
}

int32_t CVantrelInfo::GetPairTargetLanguage(int32_t i) {
    CVantrelServer* server = GetVantrelInfoServer();
    return server != nullptr ? server->GetPairTargetLanguage(i) : -1;
}

CWStrDyn CVantrelInfo::GetPairProgId(int32_t i) {
    const int32_t source = GetPairSourceLanguage(i);
    const int32_t target = GetPairTargetLanguage(i);
    // Without a server both ids are -1 and the method ends here, which is why the server pointer
    // below is used without a null test.
    if (source <= 0 || target <= 0) return CWStrDyn();
    CVantrelServer* server = GetVantrelInfoServer();
    CWStrDyn id = Wide(kEngineProgId);
    id.Append(Wide("."));
    // Both names are asked for in English whatever language a caller displays, so a pair keeps one
    // ProgID, such as "Vantrel.English.Spanish".
    id.Append(server->GetLanguageName(source, kEnglishId));
    id.Append(Wide("."));
    id.Append(server->GetLanguageName(target, kEnglishId));
    return id;
}

CWStrDyn CVantrelInfo::GetPairVersionedProgId(int32_t i) {
    CWStrDyn id = GetPairProgId(i);
    // An unknown pair stays empty instead of becoming ".1", so callers can test the length.
    if (id.GetLength() != 0) id.Append(Wide(".1"));
    return id;
}

CWStrDyn CVantrelInfo::GetPairClsid(int32_t i) {
    // Without this test a class id text would be made from the ids -1 and -1.
    if (GetVantrelInfoServer() == nullptr) return CWStrDyn();
    return CWStrDyn(MTBase::GetPairClsidText(GetPairSourceLanguage(i), GetPairTargetLanguage(i)));
}

CWStrDyn CVantrelInfo::GetEngineProgId() {
    return Wide(kEngineProgId);
}

CWStrDyn CVantrelInfo::GetEngineVersionedProgId() {
    // Written out rather than built from kEngineProgId, so a change of that constant must be made
    // here too.
    return Wide("Vantrel.1");
}

CWStrDyn CVantrelInfo::GetEngineClsid() {
    return Wide(kEngineClsid);
}

CWStrDyn CVantrelInfo::GetPairDisplayName(int32_t i, int32_t language) {
    CVantrelServer* server = GetVantrelInfoServer();
    if (server == nullptr) return CWStrDyn();
    CWStrDyn name = server->GetLanguageName(GetPairSourceLanguage(i), language);
    name.Append(Wide("/"));
    name.Append(server->GetLanguageName(GetPairTargetLanguage(i), language));
    return name;
}
