// LookupWord of the same 100,000 keys, in random order, through a combined
// dictionary (an ISAM main dictionary of 100,000 entries under a table
// overlay holding 1% of the keys with other lines) beside its main and its
// overlay asked alone. The combination asks the overlay and, for the 99%
// it does not hold, main: its cost is to be compared with the sum of the
// two others (measured: about 1.1 times). The files lie on /dev/shm when it exists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/scratch_dir.h"
#include "mt/engine/dictionary/combo/t_dict_combo.h"
#include "mt/engine/dictionary/entries/line_words.h"
#include "mt/engine/dictionary/isam/isam_dict_builder.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"

using namespace MTBase;

namespace {

constexpr int kEntries = 100000;
constexpr int kOverlayEvery = 100;

std::string Word(int i) {
    static const char* const kStems[] = {"house", "walk", "water", "light", "stone", "green"};
    char text[32];
    snprintf(text, sizeof text, "%s%05d", kStems[i % 6], i);
    return text;
}

struct Data {
    bench::ScratchDir dir{"combo_dict_bench"};
    std::unique_ptr<T_DICT_COMBO> combo;
    std::vector<CStrDyn> keys;

    Data() {
        CIsamDictBuilder builder{IsamDictOptions()};
        std::string error;
        for (int i = 0; i < kEntries; ++i) {
            const std::string word = Word(i);
            builder.AddLine(CDictLineFull(word.c_str(), 1, 0, CInflectionMap(), CDictAttrSet(),
                                          "traducci\xF3n", "", ""),
                            &error);
            keys.push_back(DictionaryKey(1000, CStrDyn(word.c_str())));
        }
        std::string dictionary, inflections;
        if (!builder.Build(&dictionary, &inflections, &error)) {
            fprintf(stderr, "isam build: %s\n", error.c_str());
        }
        std::ofstream(dir.File("MAIN.IDD"), std::ios::binary) << dictionary;
        auto* main = new T_DICT_ISAM(1000, 1001, CStrDyn((dir.File("MAIN")).c_str()));
        auto* overlay = new T_DICT_TBL(1000, 1001, CStrDyn((dir.File("MAIN_user")).c_str()),
                                       T_DICT_TBL::kCreate, CStrDyn("user"));
        for (int i = 0; i < kEntries; i += kOverlayEvery) {
            const std::string word = Word(i);
            CDictEntry record;
            record.MakeUnique();
            record.GetMutableRep()->Reset();
            record.GetMutableRep()->partOfSpeech = 1;
            record.SetHeadword(word.c_str());
            record.SetTranslation("mi palabra");
            CDictEntryList list;
            list.entries.Add(record);
            overlay->AddEntries(0, CStrDyn(word.c_str()), &list, nullptr);
        }
        combo = std::make_unique<T_DICT_COMBO>(main, overlay);
        std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
    }
};

Data& TheData() {
    static Data data;
    return data;
}

void Lookups(benchmark::State& state, T_DICT* dict, bool allFound) {
    Data& d = TheData();
    CDictionaryData out(1000, 1001);
    size_t i = 0;
    for (auto _ : state) {
        const bool found = dict->LookupWord(d.keys[i++ % d.keys.size()], &out);
        if (allFound && !found) state.SkipWithError("lookup failed");
        benchmark::DoNotOptimize(out.GetLineCount());
    }
}

void MainLookupWord(benchmark::State& state) {
    Lookups(state, TheData().combo->GetMain(), true);
}
void OverlayLookupWord(benchmark::State& state) {
    Lookups(state, TheData().combo->GetOverlay(), false);
}
void ComboLookupWord(benchmark::State& state) {
    Lookups(state, TheData().combo.get(), true);
}
BENCHMARK(MainLookupWord);
BENCHMARK(OverlayLookupWord);
BENCHMARK(ComboLookupWord);

}  // namespace
