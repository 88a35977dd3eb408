// Emitting rule procedures: the time per rule of a large procedure beside
// that of a small one (emission and branch resolution must stay linear in
// the number of rules). The large procedure holds 4,000 rules, about the
// most a procedure image takes (32,000 code bytes) at this layout's
// smallest rule; the reference emits the 1,000-rule procedure four times,
// so the ratio is the large procedure's time per rule over the small one's.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/side_by_side.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"

namespace {

using namespace MTBase;

std::unique_ptr<CIrProcedure> MakeProcedure(uint32_t rules) {
    auto procedure = std::make_unique<CIrProcedure>();
    for (uint32_t n = 0; n < rules; ++n) procedure->AddRule(CIrPatternItem());
    return procedure;
}

struct Sides {
    Sides() : small(MakeProcedure(1000)), large(MakeProcedure(4000)) {}

    static void Emit(CIrProcedure& procedure) {
        CProcedureImageBuilder builder;
        builder.EmitProcedure(procedure);
        builder.Finish();
        benchmark::DoNotOptimize(builder.GetCodeLength());
        if (builder.state != 0) std::abort();
    }

    void Large(size_t) { Emit(*large); }

    void SmallFourTimes(size_t) {
        for (int i = 0; i < 4; ++i) Emit(*small);
    }

    std::unique_ptr<CIrProcedure> small;
    std::unique_ptr<CIrProcedure> large;
};

const bool registered = [] {
    bench::RegisterSide("RuleEmitterLarge", &Sides::Large);
    bench::RegisterSide("RuleEmitterSmallFourTimes", &Sides::SmallFourTimes);
    bench::RegisterPair("RuleEmitterLargeOverSmallPerRule", 4, &Sides::Large,
                        &Sides::SmallFourTimes)
        ->Iterations(200);
    return true;
}();

}  // namespace
