// Counted strings (CStrDyn): comparison in its three modes and language
// folding, on word-sized Windows-1252 texts.
#include <benchmark/benchmark.h>

#include <vector>

#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_dyn_lang.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CStrDynLang;

// Times CStrDyn comparison over every ordered pair of a fixed word list, language folding of each
// word, and a copy followed by an append. The first two share this list, built on the first call
// and then kept; their benchmark argument selects the mode or the language.
const std::vector<CStrDyn>& Words() {
    static const std::vector<CStrDyn> words = {
        "Haus",
        "h\xE4user",
        "Stra\xDF"
        "e",
        "stra\xDF"
        "en",
        "caf\xE9",
        "Caf\xC9",
        "\xE9t\xE9",
        "ete",
        "Gr\xF6\xDF"
        "e",
        "Groesse",
        "translation",
        "translations",
        "a\xF1o",
        "ano",
        "citt\xE0",
        "Citta",
        "c\xE6sar",
        "Zeitung",
        "zeitungen",
        "Verbindungsst\xFC"
        "ck",
    };
    return words;
}

void BM_StrDynCompare(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    // Fetched before the loop so that building the list is not timed.
    const std::vector<CStrDyn>& words = Words();
    for (auto _ : state) {
        // Summing the results lets one DoNotOptimize per pass keep all the comparisons alive.
        int32_t sum = 0;
        for (const CStrDyn& a : words) {
            for (const CStrDyn& b : words) sum += a.Compare(b, mode);
        }
        benchmark::DoNotOptimize(sum);
    }
    // An item is one comparison: 20 words give 20 * 20 = 400 per pass, self-pairs and both orders
    // included.
    state.SetItemsProcessed(state.iterations() * words.size() * words.size());
}
BENCHMARK(BM_StrDynCompare)
    ->Arg(MTBase::kStrDynExact)
    ->Arg(MTBase::kStrDynIgnoreCase)
    ->Arg(MTBase::kStrDynIgnoreAccents);

void BM_StrDynFold(benchmark::State& state) {
    const int32_t language = static_cast<int32_t>(state.range(0));
    const std::vector<CStrDyn>& words = Words();
    for (auto _ : state) {
        for (const CStrDyn& word : words) {
            // Built afresh from the unfolded word, because Fold works on the object itself.
            CStrDynLang folded(language, word);
            folded.Fold();
            benchmark::DoNotOptimize(folded.GetText());
        }
    }
    state.SetItemsProcessed(state.iterations() * words.size());
}
BENCHMARK(BM_StrDynFold)->Arg(1002)->Arg(1003);

void BM_StrDynCopyAndAppend(benchmark::State& state) {
    const CStrDyn base("Verbindung");
    for (auto _ : state) {
        // A new copy each pass keeps the result at 10 + 6 = 16 characters instead of growing.
        CStrDyn copy(base);
        copy.Append(
            "sst\xFC"
            "ck");
        benchmark::DoNotOptimize(copy.GetText());
    }
}
BENCHMARK(BM_StrDynCopyAndAppend);

}  // namespace
