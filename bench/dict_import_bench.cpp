// The text dictionary import of a generated 20,000-entry word list beside
// its reference: the same groups of lines written with StoreEntry into a
// new table dictionary directly (the groups built before the clock runs).
// Both start from an empty folder each iteration; the files lie on
// /dev/shm when it exists. Every tenth headword has a second line, so
// some groups hold two lines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scratch_dir.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/morphology/import/dict_import_job.h"
#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

using namespace MTBase;

namespace {

constexpr int kEntries = 20000;

std::string Word(int i) {
    char text[16];
    snprintf(text, sizeof text, "w%07d", i * 7);
    return text;
}

struct ImportData {
    bench::ScratchDir dir{"dict_import_bench"};
    std::string file;
    std::vector<CDictionaryDataFull> groups;

    ImportData() {
        file = dir.File("ESBENCH.txt");
        std::ofstream out(file, std::ios::binary);
        int lines = 0;
        for (int i = 0; lines < kEntries; ++i) {
            const std::string word = Word(i);
            CDictionaryDataFull group(1, 1000, 1001);
            for (int n = 0; n < (i % 10 == 0 ? 2 : 1) && lines < kEntries; ++n, ++lines) {
                const std::string translation = "t" + std::to_string(n) + "-" + word;
                out << word << '\t' << translation << "\t1\t\t\t\t1\t\r\n";
                group.AddLine(CDictLineFull(word.c_str(), 1, 1, CInflectionMap(), CDictAttrSet(),
                                            translation.c_str(), "", ""));
            }
            groups.push_back(group);
        }
        CXFileSpaceRegistry::Global().SetRootDirectories(0, CStr(VANTREL_BENCH_DATA_DIR));
        MTFileInitDirectories(VANTREL_BENCH_DATA_DIR);
    }

    void RemoveDictionary() const {
        std::filesystem::remove(dir.File("ESBENCH.CDS"));
        std::filesystem::remove(dir.File("ESBENCH.CDS-lock"));
    }
};

ImportData& Data() {
    static ImportData data;
    return data;
}

void BM_DictImport_TextFile(benchmark::State& state) {
    const ImportData& data = Data();
    for (auto _ : state) {
        state.PauseTiming();
        data.RemoveDictionary();
        state.ResumeTiming();
        CDictImportJob job;
        const int32_t result = job.Open(data.file.c_str(), data.dir.path().c_str(), "bench");
        if (result != 0) state.SkipWithError("the import failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DictImport_TextFile)->Unit(benchmark::kMillisecond);

void BM_DictImport_StoreEntryReference(benchmark::State& state) {
    ImportData& data = Data();
    for (auto _ : state) {
        state.PauseTiming();
        data.RemoveDictionary();
        state.ResumeTiming();
        T_DICT_TBL dict(1000, 1001, CStrDyn((data.dir.File("ESBENCH")).c_str()),
                        T_DICT_TBL::kOpenIfPresent, CStrDyn("bench"));
        for (CDictionaryDataFull& group : data.groups) {
            if (!dict.StoreEntry(&group)) state.SkipWithError("StoreEntry failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_DictImport_StoreEntryReference)->Unit(benchmark::kMillisecond);

}  // namespace
