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
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/dictionary/struct_big_synt_vantrel.h"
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

struct DictData {
    std::string dir;
    std::unique_ptr<T_DICT_TBL> dict;
    MDB_env* env = nullptr;
    MDB_dbi dbi = 0;
    MDB_txn* txn = nullptr;
    std::vector<std::string> keys;

    DictData() {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/table_dict_bench.XXXXXX";
        dir = mkdtemp(pattern.data());
        std::ofstream(dir + "/ENBENCH.frq") << Word(1) << "\n";
        {
            T_DICT_TBL created(1000, 1001, CStrDyn((dir + "/ENBENCH").c_str()), 3, CStrDyn());
            for (int i = 0; i < kEntries; ++i) {
                CDictionaryDataFull entry(1, 1000, 1001);
                const std::string word = Word(i);
                entry.AddLine(CDictLineFull(word.c_str(), 1, 0, CInflectionMap(), CDictAttrSet(),
                                            ("t-" + word).c_str(), "", ""));
                created.StoreEntry(&entry);
            }
        }
        dict = std::make_unique<T_DICT_TBL>(1000, 1001, CStrDyn((dir + "/ENBENCH").c_str()), 1,
                                            CStrDyn());

        // The same records, read back through the dictionary's own table.
        mdb_env_create(&env);
        mdb_env_set_mapsize(env, size_t{1} << 30);
        mdb_env_open(env, (dir + "/raw.mdb").c_str(), MDB_NOSUBDIR | MDB_NOTLS, 0644);
        MDB_txn* write;
        mdb_txn_begin(env, nullptr, 0, &write);
        mdb_dbi_open(write, nullptr, 0, &dbi);
        CStructBigSyntVantrel codec(1000, 1001);
        codec.SetVersion(CStrDyn(T_DICT_TBL::kVersionText));
        for (int i = 0; i < kEntries; ++i) {
            CDictionaryDataFull entry(1, 1000, 1001);
            const std::string word = Word(i);
            entry.AddLine(CDictLineFull(word.c_str(), 1, 0, CInflectionMap(), CDictAttrSet(),
                                        ("t-" + word).c_str(), "", ""));
            codec.SetData(&entry);
            codec.Encode();
            std::string key = Key(word);
            key.resize(40, ' ');
            MDB_val k{key.size(), key.data()},
                v{static_cast<size_t>(codec.GetLength()), codec.GetBuffer()};
            mdb_put(write, dbi, &k, &v, 0);
        }
        mdb_txn_commit(write);
        mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn);
        mdb_txn_reset(txn);

        std::mt19937 random(7);
        for (int i = 0; i < 4096; ++i) keys.push_back(Key(Word(2 + random() % (kEntries - 2))));
    }
    ~DictData() {
        dict.reset();
        mdb_txn_abort(txn);
        mdb_env_close(env);
        std::filesystem::remove_all(dir);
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
        mdb_txn_renew(d.txn);
        MDB_val k{key.size(), const_cast<char*>(key.data())}, v;
        if (mdb_get(d.txn, d.dbi, &k, &v) == 0) {
            codec.Clear();
            codec.ReserveBuffer(static_cast<uint32_t>(v.mv_size));
            std::memcpy(codec.GetBuffer(), v.mv_data, v.mv_size);
            codec.SetRecordBytes(static_cast<uint32_t>(v.mv_size));
            codec.Decode();
        }
        mdb_txn_reset(d.txn);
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
