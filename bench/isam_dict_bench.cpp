// The ISAM dictionary reader beside the keyed table over LMDB on the same
// 100,000 entries: exact lookups that decode the entry, in random order and
// in key order.
//
// Each entry has one or two dictionary lines. The table side stores them
// with the entry codec (CStructBigSyntVantrel) in a CTableCT and looks up
// with FindExact and ReadCurrent; the ISAM side builds a dictionary file
// with CIsamDictBuilder and looks up as the ISAM back end does, with Find
// and ReadEntry through CStructSanitizedVantrel. Both hand the decoded lines
// out with GetData. The counter file_bytes gives each side's file size. The
// files lie on /dev/shm when it exists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/scratch_dir.h"
#include "mt/engine/dictionary/isam/isam_data_base.h"
#include "mt/engine/dictionary/isam/isam_dict_builder.h"
#include "mt/engine/dictionary/isam/struct_sanitized_vantrel.h"
#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"

using namespace MTBase;

namespace {

constexpr int kEntries = 100000;
const char kVersion[] = "Vantrel CT1.02";

std::string Word(int i) {
    static const char* const kStems[] = {"house", "walk", "water", "light", "stone", "green"};
    char text[32];
    snprintf(text, sizeof text, "%s%05d", kStems[i % 6], i);
    return text;
}

MTBase::CDictLineFull Line(const std::string& word, const char* translation, uint8_t pos) {
    return MTBase::CDictLineFull(word.c_str(), pos, 0, MTBase::CInflectionMap(),
                                 MTBase::CDictAttrSet(), translation, "", "");
}

struct Data {
    bench::ScratchDir dir{"isam_dict_bench"};
    CStructBigSyntVantrel tableCodec{1000, 1001};
    std::unique_ptr<CTableCT> table;
    CStructSanitizedVantrel isamCodec{1000, 1001};
    std::unique_ptr<CIsamDataBase> isam;
    std::vector<MTBase::CStrDyn> randomKeys;
    std::vector<MTBase::CStrDyn> orderedKeys;
    double tableBytes = 0;
    double isamBytes = 0;

    Data() {
        IsamDictOptions options;
        options.version = kVersion;
        CIsamDictBuilder builder(options);
        tableCodec.SetVersion(kVersion);
        table = CTableCT::ConstructOpen(
            (dir.File("DICT.CDS")).c_str(), (dir.File("DICT.CDD")).c_str(),
            (dir.File("DICT.CDI")).c_str(), &tableCodec, CTableProperties());
        table->state = 0;
        table->Create((dir.File("DICT.CDS")).c_str(), (dir.File("DICT.CDD")).c_str(),
                      (dir.File("DICT.CDI")).c_str(), false);
        std::string error;
        std::vector<std::string> keys;
        for (int i = 0; i < kEntries; ++i) {
            const std::string word = Word(i);
            MTBase::CDictionaryDataFull entry(1, 1000, 1001);
            entry.AddLine(Line(word, "traducci\xF3n", 1));
            if (i % 3 == 0) entry.AddLine(Line(word, "otra palabra", 3));
            for (uint32_t l = 0; l < entry.GetLineCount(); ++l) {
                builder.AddLine(static_cast<const MTBase::CDictLineFull&>(entry.GetLineRef(l)),
                                &error);
            }
            tableCodec.SetData(&entry);
            table->Write();
            MTBase::CStrDyn key = entry.GetFirstHeadwordKey();
            keys.emplace_back(key.GetText(), key.GetLength());
        }
        std::string dictionary, inflections;
        if (!builder.Build(&dictionary, &inflections, &error)) {
            fprintf(stderr, "isam build: %s\n", error.c_str());
        }
        std::ofstream(dir.File("DICT.IDD"), std::ios::binary) << dictionary;
        isam = std::make_unique<CIsamDataBase>((dir.File("DICT.IDD")).c_str(), &isamCodec, true);
        isamCodec.SetVersion(isam->GetVersion());
        isamBytes = static_cast<double>(dictionary.size());
        tableBytes = static_cast<double>(std::filesystem::file_size(dir.File("DICT.CDS")));

        std::sort(keys.begin(), keys.end());
        for (const auto& k : keys) orderedKeys.emplace_back(k.c_str());
        randomKeys = orderedKeys;
        std::shuffle(randomKeys.begin(), randomKeys.end(), std::mt19937(42));
    }
};

Data& TheData() {
    static Data data;
    return data;
}

void TableLookup(benchmark::State& state, bool random) {
    Data& d = TheData();
    const auto& keys = random ? d.randomKeys : d.orderedKeys;
    MTBase::CDictionaryDataFull out;
    size_t i = 0;
    for (auto _ : state) {
        d.table->FindExact(keys[i++ % keys.size()]);
        if (d.table->state == 0) d.table->ReadCurrent();
        if (d.table->state != 0) state.SkipWithError("table lookup failed");
        d.tableCodec.GetData(&out);
        benchmark::DoNotOptimize(out.GetLineCount());
    }
    state.counters["file_bytes"] = d.tableBytes;
}

void IsamLookup(benchmark::State& state, bool random) {
    Data& d = TheData();
    const auto& keys = random ? d.randomKeys : d.orderedKeys;
    MTBase::CDictionaryDataFull out;
    size_t i = 0;
    for (auto _ : state) {
        const MTBase::CStrDyn& key = keys[i++ % keys.size()];
        if (!d.isam->Find(key) || !d.isam->ReadEntry(key))
            state.SkipWithError("isam lookup failed");
        d.isamCodec.GetData(&out);
        benchmark::DoNotOptimize(out.GetLineCount());
    }
    state.counters["file_bytes"] = d.isamBytes;
}

void TableRandomLookup(benchmark::State& state) {
    TableLookup(state, true);
}
void IsamRandomLookup(benchmark::State& state) {
    IsamLookup(state, true);
}
void TableOrderedLookup(benchmark::State& state) {
    TableLookup(state, false);
}
void IsamOrderedLookup(benchmark::State& state) {
    IsamLookup(state, false);
}
BENCHMARK(TableRandomLookup);
BENCHMARK(IsamRandomLookup);
BENCHMARK(TableOrderedLookup);
BENCHMARK(IsamOrderedLookup);

}  // namespace
