// CStr copy and comparison costs.
#include <benchmark/benchmark.h>

#include "mt/libraries/mtbase/strings/str.h"

namespace MTBase {
namespace {

// Times copying a CStr, copying and then appending to it, and comparing two spellings of one
// German word in modes 0 to 3. The literal is split after \xDF because the next letter, e, is a
// hex digit and would join the escape.
const char kWord[] =
    "Stra\xDF"
    "enbahnhaltestelle";

void BM_CStrCopyShared(benchmark::State& state) {
    const CStr source(kWord);
    for (auto _ : state) {
        CStr copy(source);
        benchmark::DoNotOptimize(copy.GetText());
    }
}
BENCHMARK(BM_CStrCopyShared);

void BM_CStrCopyPrivate(benchmark::State& state) {
    const CStr source(kWord);
    for (auto _ : state) {
        // Copied anew each pass, so the append never grows an earlier result.
        CStr copy(source);
        copy.AppendChar('s');  // forces a private body
        benchmark::DoNotOptimize(copy.GetText());
    }
}
BENCHMARK(BM_CStrCopyPrivate);

void BM_CStrCompare(benchmark::State& state) {
    const CStr a(kWord);
    const CStr b("STRASSENBAHNHALTESTELLE");
    const auto mode = static_cast<int32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b, mode));
}
BENCHMARK(BM_CStrCompare)->DenseRange(0, 3);

}  // namespace
}  // namespace MTBase
