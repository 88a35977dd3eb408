// The engine's version text through the loaded library's C interface
// (libVantrelEngineWrapper.so opened by path, a component from
// CreateMTobject, GetEngineVersion into a caller's buffer: the component
// lock taken twice, the last result stored, the text copied out) beside
// GetEngineVersion3 called directly on a component body of this program.
// The pair's ratio is what the exported interface adds to the operation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/exported_engine.h"
#include "bench/side_by_side.h"
#include "mt/engine/component/vantrel_component_rep.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"

namespace {

const std::string kEngineDir = VANTREL_BENCH_DATA_DIR;

// One component of each kind for the whole run.
struct Engines {
    MTApi2::ZArazizuzido2* exported = nullptr;
    std::unique_ptr<Vantrel::CVantrelComponentRep> body;

    Engines() {
        exported = bench::OpenExportedEngine(kEngineDir);
        MTBase::CXFileSpaceRegistry::Global().SetRootDirectories(
            0, MTBase::CStr((kEngineDir + "/").c_str()));
        Vantrel::BodySetup setup;
        const std::string folder = kEngineDir + "/";
        setup.engineFolder.assign(folder.begin(), folder.end());
        body = std::make_unique<Vantrel::CVantrelComponentRep>(setup);
        if (exported == nullptr) std::abort();
    }
};

Engines& Shared() {
    static Engines engines;
    return engines;
}

struct Sides {
    Engines& engines = Shared();
    char16_t out[32];

    void Exported(size_t) {
        uint32_t length = 32;
        benchmark::DoNotOptimize(engines.exported->GetEngineVersion(out, &length));
        benchmark::DoNotOptimize(out);
    }

    void Body(size_t) {
        std::u16string version = engines.body->GetEngineVersion3();
        benchmark::DoNotOptimize(version.data());
    }
};

const bool kRegistered = [] {
    bench::RegisterSide<Sides>("ExportedGetEngineVersion", &Sides::Exported);
    bench::RegisterSide<Sides>("BodyGetEngineVersion3", &Sides::Body);
    bench::RegisterPair<Sides>("ExportedGetEngineVersionOverBodyGetEngineVersion3", 500,
                               &Sides::Exported, &Sides::Body);
    return true;
}();

}  // namespace
