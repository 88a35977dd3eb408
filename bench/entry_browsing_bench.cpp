// Browsing the English-Spanish general dictionary headword by headword:
// GetEntryDetails through the loaded library's C interface (the pair loaded
// and activated as the program does it; an entry text
// read in, the server asked, the headword written out as an entry text into
// a caller's buffer) beside the server's GetEntryText on a session of this
// program with the same keys. Both sides see the general dictionary alone
// (the user dictionary left out of the order); the keys are its headwords
// in order, each asking for the one after it. The pair's ratio is what the
// component and the exported interface add to the server's walk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/exported_engine.h"
#include "bench/side_by_side.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

const std::string kEngineDir = VANTREL_BENCH_DATA_DIR;
constexpr int32_t kEnglishId = 9;
constexpr int32_t kSpanishId = 10;

struct Browsers {
    MTApi2::ZArazizuzido2* exported = nullptr;
    std::unique_ptr<CVantrelServer> server = std::make_unique<CVantrelServer>();
    int32_t session = -1;
    std::vector<CWStrDyn> keys;
    std::vector<std::u16string> entries;

    Browsers() {
        exported = bench::OpenExportedEngine(kEngineDir);
        const uint32_t generalOnly[] = {0};
        const std::u16string folder(kEngineDir.begin(), kEngineDir.end());
        if (exported == nullptr ||
            exported->LoadLanguagePair(kEnglishId, kSpanishId, folder.c_str()) != 0 ||
            exported->SetActiveLanguagePair(kEnglishId, kSpanishId) != 0 ||
            exported->SetDomainPriority(generalOnly, 1) != 0) {
            std::abort();
        }

        MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(
            0, MTBase::CStr((kEngineDir + "/").c_str()));
        server->InitializeEngine(CWStrDyn((kEngineDir + "/").c_str()));
        session = server->OpenSession();
        server->SetSessionLanguagePair(session, server->FindLanguagePair(kEnglishId, kSpanishId));
        MTBase::CArrayDyn<MTBase::CIntPair> order;
        order.Add(MTBase::CIntPair{0, 1});
        server->SetDictionaryOrder(session, order);

        for (CWStrDyn key; keys.empty() || key.GetLength() != 0;) {
            keys.push_back(key);
            key = server->GetEntryText(session, key);
        }
        for (const CWStrDyn& key : keys) {
            entries.push_back(u"word=" + std::u16string(key.GetText(), key.GetLength()) + u"\t");
        }
        if (keys.size() < 40) std::abort();
    }
};

Browsers& Shared() {
    static Browsers browsers;
    return browsers;
}

struct Sides {
    Browsers& browsers = Shared();
    char16_t out[256];

    void Exported(size_t k) {
        uint32_t length = 256;
        benchmark::DoNotOptimize(browsers.exported->GetEntryDetails(
            browsers.entries[k % browsers.entries.size()].c_str(), out, &length));
        benchmark::DoNotOptimize(out);
    }

    void Server(size_t k) {
        const CWStrDyn next = browsers.server->GetEntryText(
            browsers.session, browsers.keys[k % browsers.keys.size()]);
        benchmark::DoNotOptimize(next.GetText());
    }
};

const bool kRegistered = [] {
    bench::RegisterSide<Sides>("ExportedGetEntryDetails", &Sides::Exported);
    bench::RegisterSide<Sides>("ServerGetEntryText", &Sides::Server);
    bench::RegisterPair<Sides>("ExportedGetEntryDetailsOverServerGetEntryText", 50,
                               &Sides::Exported, &Sides::Server);
    return true;
}();

}  // namespace
