// The lexicon's word lookup: LookupNormalised followed by
// SelectLinesBySpelling for 1,000 English words over a dictionary list
// holding the sample general dictionary, with the sample morphology table,
// beside the raw LookupWord of the same words' keys on a second such list;
// and a word-lookup cache hit beside an uncached lookup. Compare the
// ns-per-word figures of one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/dictionary/dict_list/t_dict_list.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"

namespace {

using namespace MTBase;

constexpr const char* kWords[] = {"house", "houses", "went",   "the",    "Paris",
                                  "color", "colour", "centre", "center", "cafe"};
constexpr int kWordCount = 1000;

// A list holding the English general dictionary, as the engine opens it.
T_DICT_LIST* NewList() {
    const std::string path = std::string(VANTREL_BENCH_DATA_DIR) + "/EGGEN";
    auto* list = new T_DICT_LIST(1000, 1002);
    auto* general = new T_DICT_ISAM(1000, 1002, CStrDyn(path.c_str()));
    if (!list->AddMember(general, CStrDyn(path.c_str()), T_DICT_LIST::kKindGeneral)) {
        delete general;  // a refused member stays ours
    }
    return list;
}

struct Fixture {
    CPhysical physical{VANTREL_BENCH_DATA_DIR};
    CLexicon lexicon{&physical, 1000, 1002, NewList()};
    std::unique_ptr<T_DICT_LIST> raw{NewList()};
    std::vector<CStrDynLang> words;
    std::vector<CStrDynLang> keys;

    Fixture() {
        for (int i = 0; i < kWordCount; ++i) {
            words.emplace_back(1000, kWords[i % std::size(kWords)]);
            keys.push_back(lexicon.GetBody()->MakeKey(words.back()));
        }
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_LexiconLookupAndSelection(benchmark::State& state) {
    Fixture& f = Shared();
    CLexiconRep& body = *f.lexicon.GetBody();
    for (auto _ : state) {
        for (const CStrDynLang& w : f.words) {
            CStrDynLang word = w;
            CLexiconData data(1000, 1002);
            if (body.LookupNormalised(word, data)) body.SelectLinesBySpelling(false, word, data);
            benchmark::DoNotOptimize(data);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWordCount);
}
BENCHMARK(BM_LexiconLookupAndSelection);

void BM_RawLookupWordOfKeys(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        for (const CStrDynLang& key : f.keys) {
            CDictionaryData data(1000, 1002);
            benchmark::DoNotOptimize(f.raw->LookupWord(key, &data));
        }
    }
    state.SetItemsProcessed(state.iterations() * kWordCount);
}
BENCHMARK(BM_RawLookupWordOfKeys);

void BM_UncachedLookup(benchmark::State& state) {
    Fixture& f = Shared();
    CLexiconRep& body = *f.lexicon.GetBody();
    for (auto _ : state) {
        CStrDynLang word(1000, "houses");
        CLexiconData data(1000, 1002);
        benchmark::DoNotOptimize(body.LookupNormalised(word, data));
    }
}
BENCHMARK(BM_UncachedLookup);

void BM_CacheHit(benchmark::State& state) {
    Fixture& f = Shared();
    CLexiconRep& body = *f.lexicon.GetBody();
    CStrDynLang word(1000, "houses");
    CLexiconData stored(1000, 1002);
    body.LookupNormalised(word, stored);
    body.GetLookupCache().Insert("houses", 0, 0, stored);
    for (auto _ : state) {
        CLexiconData data;
        benchmark::DoNotOptimize(body.GetLookupCache().Find("houses", 0, 0, data));
    }
}
BENCHMARK(BM_CacheHit);

}  // namespace
