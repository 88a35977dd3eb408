#include "mt/engine/server/startup/vantrel_info.h"

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/server/vantrel_server.h"

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

constexpr int32_t kEnglishId = 9;
constexpr char kEngineProgId[] = "Vantrel";
constexpr char kEngineClsid[] = "{6F2A0C51-3B7E-4D19-9A84-1E5C07B2D3F6}";

CVantrelServer* g_server = nullptr;

CWStrDyn Wide(const char* text) {
    return CWStrDyn(CStrDyn(text));
}

}  // namespace

CVantrelInfo& GetVantrelInfo() {
    static CVantrelInfo info;
    return info;
}

void SetVantrelInfoServer(CVantrelServer* server) {
    g_server = server;
}

CVantrelServer* GetVantrelInfoServer() {
    return g_server;
}

CWStrDyn CVantrelInfo::GetEngineName(int32_t language) {
    return g_server != nullptr ? g_server->GetEngineName(language) : CWStrDyn();
}

CWStrDyn CVantrelInfo::GetCopyright(int32_t language) {
    return g_server != nullptr ? g_server->GetCopyright(language) : CWStrDyn();
}

CWStrDyn CVantrelInfo::GetVersion() {
    return g_server != nullptr ? g_server->GetVersion() : CWStrDyn();
}

int32_t CVantrelInfo::GetApiLevel() {
    return g_server != nullptr ? g_server->GetApiLevel() : 0;
}

int32_t CVantrelInfo::GetLanguagePairCount() {
    return g_server != nullptr ? g_server->GetLanguagePairCount() : 0;
}

int32_t CVantrelInfo::GetPairSourceLanguage(int32_t i) {
    return g_server != nullptr ? g_server->GetPairSourceLanguage(i) : -1;
}

int32_t CVantrelInfo::GetPairTargetLanguage(int32_t i) {
    return g_server != nullptr ? g_server->GetPairTargetLanguage(i) : -1;
}

CWStrDyn CVantrelInfo::GetPairProgId(int32_t i) {
    const int32_t source = GetPairSourceLanguage(i);
    const int32_t target = GetPairTargetLanguage(i);
    if (source <= 0 || target <= 0) return CWStrDyn();
    CWStrDyn id = Wide(kEngineProgId);
    id.Append(Wide("."));
    id.Append(g_server->GetLanguageName(source, kEnglishId));
    id.Append(Wide("."));
    id.Append(g_server->GetLanguageName(target, kEnglishId));
    return id;
}

CWStrDyn CVantrelInfo::GetPairVersionedProgId(int32_t i) {
    CWStrDyn id = GetPairProgId(i);
    if (id.GetLength() != 0) id.Append(Wide(".1"));
    return id;
}

CWStrDyn CVantrelInfo::GetPairClsid(int32_t i) {
    if (g_server == nullptr) return CWStrDyn();
    return CWStrDyn(MTBase::GetPairClsidText(GetPairSourceLanguage(i), GetPairTargetLanguage(i)));
}

CWStrDyn CVantrelInfo::GetEngineProgId() {
    return Wide(kEngineProgId);
}

CWStrDyn CVantrelInfo::GetEngineVersionedProgId() {
    return Wide("Vantrel.1");
}

CWStrDyn CVantrelInfo::GetEngineClsid() {
    return Wide(kEngineClsid);
}

CWStrDyn CVantrelInfo::GetPairDisplayName(int32_t i, int32_t language) {
    if (g_server == nullptr) return CWStrDyn();
    CWStrDyn name = g_server->GetLanguageName(GetPairSourceLanguage(i), language);
    name.Append(Wide("/"));
    name.Append(g_server->GetLanguageName(GetPairTargetLanguage(i), language));
    return name;
}
