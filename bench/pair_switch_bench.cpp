// The program's pair switch before a request whose pair changed, through
// the component's C interface (ZArazizuzido2 of a component body):
// UnloadAllLanguagePairs, LoadLanguagePair of English-Spanish,
// SetActiveLanguagePair and SetDomainPriority of the pair's two
// dictionaries, the last result read after the load and the activation as
// the program reads it; beside the same server commands on a server of its
// own (release the session, unload all, open a session, load the pair, bind
// it, read the session error, set the dictionary order). Both sides run the
// same copy of the engine's code in this process and load from one copy of
// the sample installation's data files. The pair's ratio is what the
// component adds to a switch: its checks of the pair's files, the session's
// pair read back, and the activation of the server's first pair after the
// load.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

namespace {

namespace fs = std::filesystem;

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

constexpr int kEnglishId = 9;
constexpr int kSpanishId = 10;

struct Sides {
    Sides() {
        // The data files only, not the library and the program.
        for (const fs::directory_entry& entry : fs::directory_iterator(VANTREL_BENCH_DATA_DIR)) {
            const bool program =
                (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
            if (entry.is_regular_file() && !program) {
                fs::copy_file(entry.path(), fs::path(copy.path()) / entry.path().filename());
            }
        }
        const std::string folder = copy.path() + "/";
        MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(0, MTBase::CStr(folder.c_str()));
        Vantrel::BodySetup setup;
        setup.engineFolder.assign(folder.begin(), folder.end());
        body = std::make_unique<Vantrel::CVantrelComponentRep>(setup);
        api = body.get();
        wideFolder = setup.engineFolder;

        serverFolder = CWStrDyn(CStrDyn(folder.c_str()));
        server.InitializeEngine(serverFolder);
        h = server.OpenSession();
        order.Add({0, 1});
        order.Add({1, 1});

        Component(0);
        Server(0);
        if (api->GetLastResult() != 0 || server.GetSessionTargetLanguage(h) != kSpanishId) {
            std::fputs("pair_switch: English-Spanish did not load\n", stderr);
            std::abort();
        }
    }

    void Component(size_t) {
        api->UnloadAllLanguagePairs();
        api->LoadLanguagePair(kEnglishId, kSpanishId, wideFolder.c_str());
        benchmark::DoNotOptimize(api->GetLastResult());
        api->SetActiveLanguagePair(kEnglishId, kSpanishId);
        benchmark::DoNotOptimize(api->GetLastResult());
        api->SetDomainPriority(kIds, 2);
    }

    void Server(size_t) {
        server.ReleaseSession(h);
        server.UnloadAll();
        h = server.OpenSession();
        server.LoadLanguagePair(kEnglishId, kSpanishId, serverFolder);
        server.SetSessionLanguagePair(h, server.FindLanguagePair(kEnglishId, kSpanishId));
        benchmark::DoNotOptimize(server.GetLastError(h));
        server.SetDictionaryOrder(h, order);
    }

    static constexpr uint32_t kIds[2] = {0, 1};
    bench::ScratchDir copy{"pair_switch"};
    std::unique_ptr<Vantrel::CVantrelComponentRep> body;
    MTApi2::ZArazizuzido2* api = nullptr;
    std::u16string wideFolder;
    CWStrDyn serverFolder;
    CVantrelServer server;
    int32_t h = -1;
    MTBase::CArrayDyn<MTBase::CIntPair> order;
};

const bool registered = [] {
    bench::RegisterSide("ComponentPairSwitch", &Sides::Component)->Iterations(100);
    bench::RegisterSide("ServerPairSwitch", &Sides::Server)->Iterations(100);
    bench::RegisterPair("ComponentPairSwitchOverServerCommands", 8, &Sides::Component,
                        &Sides::Server)
        ->Iterations(60);
    return true;
}();

}  // namespace
