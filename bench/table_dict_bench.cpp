// LookupWord of a 100,000-entry table dictionary against raw LMDB: an
// mdb_get of the same entry record followed by the entry codec's decoding
// (what any reader of the record must do), and a word of the frequent-word
// list (answered from memory) beside them.
//
// The raw side holds the very records the dictionary stored, keyed by the
// same 40-byte blank-padded keys, one read transaction (reset and renewed)
// per lookup. The files lie on /dev/shm when it exists. DictOverRawLookupWord
// holds the goal: its counter "ratio" is the median of back-to-back timings
// of the two sides (bench/side_by_side.h).

#include <benchmark/benchmark.h>
#include <lmdb.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/raw_lmdb.h"
#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "mt/engine/dictionary/entries/struct_big_synt_vantrel.h"
#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"

using namespace MTBase;

namespace {

constexpr int kEntries = 100000;

std::string Word(int i) {
    char text[16];
    snprintf(text, sizeof text, "w%07d", i * 7);
    return text;
}

std::string Key(const std::string& word) {
    std::string key = word;
    for (char& c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return key;
}

// Entry i as the dictionary stores it.
CDictionaryDataFull Entry(int i) {
    CDictionaryDataFull entry(1, 1000, 1001);
    const std::string word = Word(i);
    entry.AddLine(CDictLineFull(word.c_str(), 1, 0, CInflectionMap(), CDictAttrSet(),
                                ("t-" + word).c_str(), "", ""));
    return entry;
}

// The same records the dictionary stores, under the same keys.
void FillRaw(const auto& put) {
    CStructBigSyntVantrel codec(1000, 1001);
    codec.SetVersion(CStrDyn(T_DICT_TBL::kVersionText));
    for (int i = 0; i < kEntries; ++i) {
        CDictionaryDataFull entry = Entry(i);
        codec.SetData(&entry);
        codec.Encode();
        std::string key = Key(Word(i));
        key.resize(40, ' ');
        put(key, std::string_view(reinterpret_cast<const char*>(codec.GetBuffer()),
                                  static_cast<size_t>(codec.GetLength())));
    }
}

struct DictData {
    bench::ScratchDir dir{"table_dict_bench"};
    std::unique_ptr<T_DICT_TBL> dict;
    std::unique_ptr<bench::RawLmdb> raw;
    std::vector<std::string> keys;

    DictData() {
        std::ofstream(dir.File("ENBENCH.frq")) << Word(1) << "\n";
        const CStrDyn base(dir.File("ENBENCH").c_str());
        {
            T_DICT_TBL created(1000, 1001, base, 3, CStrDyn());
            for (int i = 0; i < kEntries; ++i) {
                CDictionaryDataFull entry = Entry(i);
                created.StoreEntry(&entry);
            }
        }
        dict = std::make_unique<T_DICT_TBL>(1000, 1001, base, 1, CStrDyn());
        raw = std::make_unique<bench::RawLmdb>(dir.File("raw.mdb"),
                                               [](const auto& put) { FillRaw(put); });

        std::mt19937 random(7);
        for (int i = 0; i < 4096; ++i) keys.push_back(Key(Word(2 + random() % (kEntries - 2))));
    }
};

DictData& TheDictData() {
    static DictData data;
    return data;
}

// One lookup of each side, for key k (modulo the keys).
struct Sides {
    DictData& d = TheDictData();
    CStructBigSyntVantrel codec{1000, 1001};
    std::vector<std::string> padded;
    std::vector<CStrDyn> keys;

    Sides() {
        codec.SetVersion(CStrDyn(T_DICT_TBL::kVersionText));
        for (std::string k : d.keys) {
            keys.emplace_back(k.c_str());
            k.resize(40, ' ');
            padded.push_back(k);
        }
    }

    void RawLookup(size_t i) {
        const std::string& key = padded[i % padded.size()];
        d.raw->Read([&](MDB_txn* txn, MDB_dbi dbi) {
            MDB_val k{key.size(), const_cast<char*>(key.data())}, v;
            if (mdb_get(txn, dbi, &k, &v) == 0) {
                codec.Clear();
                codec.ReserveBuffer(static_cast<uint32_t>(v.mv_size));
                std::memcpy(codec.GetBuffer(), v.mv_data, v.mv_size);
                codec.SetRecordBytes(static_cast<uint32_t>(v.mv_size));
                codec.Decode();
            }
        });
        CDictionaryData out(1000, 1001);
        CDictionaryDataFull entry;
        codec.GetData(&entry);
        for (uint32_t l = 0; l < entry.GetLineCount(); ++l) out.AddLine(entry.GetLineRef(l));
        benchmark::DoNotOptimize(out.GetLineCount());
    }

    void DictLookup(size_t i) {
        CDictionaryData out(1000, 1001);
        d.dict->LookupWord(keys[i % keys.size()], &out);
        benchmark::DoNotOptimize(out.GetLineCount());
    }
};

const bool registered = [] {
    bench::RegisterSide("RawGetAndDecode", &Sides::RawLookup);
    bench::RegisterSide("DictLookupWord", &Sides::DictLookup);
    bench::RegisterPair("DictOverRawLookupWord", 256, &Sides::DictLookup, &Sides::RawLookup)
        ->Iterations(1000);
    return true;
}();

void DictLookupWordCached(benchmark::State& state) {
    DictData& d = TheDictData();
    const CStrDyn key(Key(Word(1)).c_str());
    for (auto _ : state) {
        CDictionaryData out(1000, 1001);
        d.dict->LookupWord(key, &out);
        benchmark::DoNotOptimize(out.GetLineCount());
    }
}
BENCHMARK(DictLookupWordCached);

}  // namespace
