// The keyed table against raw LMDB on a 100,000-key table: exact lookups and
// a seek followed by ten steps, each reading the records it lands on.
//
// Both sides see the same data: 40-byte blank-padded keys and 60-byte
// records. The raw side is what a plain LMDB user writes: one read
// transaction (reset and renewed) per lookup or walk, mdb_get or a cursor,
// and the record copied out. The table side goes through CTableCT and the
// keyed store with a codec that copies the record bytes (bench/raw_lmdb.h,
// bench/scratch_dir.h). The TableOverRaw benchmarks hold the goals: their counter "ratio" is
// the median of back-to-back timings of the two sides (bench/side_by_side.h).
#include <benchmark/benchmark.h>
#include <lmdb.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/raw_lmdb.h"
#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "mt/engine/dictionary/table/table_ct.h"

using namespace MTBase;

namespace {

constexpr int kKeys = 100000;
constexpr int kKeyLength = 40;
constexpr int kSteps = 10;
// Back-to-back pairs: how many, and the calls each half of a pair makes.
constexpr int kPairs = 1000;
constexpr int kPairBlock = 256;

std::string KeyText(int i) {
    char text[16];
    snprintf(text, sizeof text, "W%07d", i * 7);
    return text;
}

std::string Padded(const std::string& text) {
    std::string key = text;
    key.resize(kKeyLength, ' ');
    return key;
}

// Targets: half present keys, half between keys.
std::vector<std::string> Targets() {
    std::mt19937 random(42);
    std::vector<std::string> targets;
    for (int i = 0; i < 4096; ++i) {
        int k = static_cast<int>(random() % (kKeys - kSteps - 1));
        targets.push_back(i % 2 ? KeyText(k) : KeyText(k) + "5");
    }
    return targets;
}

// Record: the key's text, then the payload.
class RecordCodec : public CStruct {
  public:
    MTBase::CStrDyn key;
    std::string payload;

    uint8_t* GetBuffer() override { return buffer_; }
    int32_t GetLength() override { return length_; }
    MTBase::CStrDyn GetKeyText() override { return key; }
    void SetKey(MTBase::CStrDyn k) override { key = std::move(k); }
    void Encode() override {
        length_ = static_cast<int32_t>(payload.size());
        ReserveBuffer(static_cast<uint32_t>(length_));
        if (buffer_ != nullptr) std::memcpy(buffer_, payload.data(), payload.size());
    }

  private:
    int32_t length_ = 0;
};

struct Data {
    bench::ScratchDir dir{"keyed_table_bench"};
    const std::string record = std::string(60, 'r');
    bench::RawLmdb raw{dir.File("raw.mdb"), [this](auto put) {
                           for (int i = 0; i < kKeys; ++i) put(Padded(KeyText(i)), record);
                       }};
    RecordCodec codec;
    std::unique_ptr<CTableCT> table;
    std::vector<std::string> targets = Targets();

    Data() {
        const std::string data = dir.File("TABLE.DAT");
        const std::string index = dir.File("TABLE.IDX");
        table =
            CTableCT::ConstructOpen("", data.c_str(), index.c_str(), &codec, CTableProperties());
        table->state = 0;
        table->Create("", data.c_str(), index.c_str(), false);
        codec.payload = record;
        for (int i = 0; i < kKeys; ++i) {
            codec.key = KeyText(i).c_str();
            table->Write();
        }
    }
};

Data& TheData() {
    static Data data;
    return data;
}

// One lookup or walk of each side, for target k (modulo the targets).
struct Sides {
    Data& d = TheData();
    std::vector<std::string> rawKeys;
    std::vector<MTBase::CStrDyn> tableKeys;
    MDB_cursor* cursor = nullptr;
    char out[256];

    Sides() {
        for (const auto& t : d.targets) {
            rawKeys.push_back(Padded(t));
            tableKeys.emplace_back(t.c_str());
        }
    }
    ~Sides() { mdb_cursor_close(cursor); }

    void RawLookup(size_t k) {
        const std::string& key = rawKeys[k % rawKeys.size()];
        d.raw.Read([&](MDB_txn* txn, MDB_dbi dbi) {
            MDB_val kv{key.size(), const_cast<char*>(key.data())}, v;
            if (mdb_get(txn, dbi, &kv, &v) == 0) std::memcpy(out, v.mv_data, v.mv_size);
        });
        benchmark::DoNotOptimize(out);
    }

    void TableLookup(size_t k) {
        d.table->FindExact(tableKeys[k % tableKeys.size()]);
        if (d.table->state == 0) d.table->ReadCurrent();
        d.table->state = 0;
        benchmark::DoNotOptimize(d.codec.GetBuffer());
    }

    void RawWalk(size_t k) {
        const std::string& key = rawKeys[k % rawKeys.size()];
        d.raw.Read([&](MDB_txn* txn, MDB_dbi dbi) {
            if (cursor == nullptr) {
                mdb_cursor_open(txn, dbi, &cursor);
            } else {
                mdb_cursor_renew(txn, cursor);
            }
            MDB_val kv{key.size(), const_cast<char*>(key.data())}, v;
            int rc = mdb_cursor_get(cursor, &kv, &v, MDB_SET_RANGE);
            for (int s = 0; rc == 0 && s <= kSteps; ++s) {
                std::memcpy(out, v.mv_data, v.mv_size);
                if (s < kSteps) rc = mdb_cursor_get(cursor, &kv, &v, MDB_NEXT);
            }
        });
        benchmark::DoNotOptimize(out);
    }

    void TableWalk(size_t k) {
        d.table->Seek(tableKeys[k % tableKeys.size()]);
        for (int s = 0; d.table->state == 0 && s <= kSteps; ++s) {
            d.table->ReadCurrent();
            if (s < kSteps) d.table->Next();
        }
        d.table->state = 0;
        benchmark::DoNotOptimize(d.codec.GetBuffer());
    }
};

const bool registered = [] {
    bench::RegisterSide("RawExactLookup", &Sides::RawLookup);
    bench::RegisterSide("TableExactLookup", &Sides::TableLookup);
    bench::RegisterSide("RawSeekNext10", &Sides::RawWalk);
    bench::RegisterSide("TableSeekNext10", &Sides::TableWalk);
    bench::RegisterPair("TableOverRawExactLookup", kPairBlock, &Sides::TableLookup,
                        &Sides::RawLookup)
        ->Iterations(kPairs);
    bench::RegisterPair("TableOverRawSeekNext10", kPairBlock, &Sides::TableWalk, &Sides::RawWalk)
        ->Iterations(kPairs);
    return true;
}();

}  // namespace
