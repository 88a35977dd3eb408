// Reads from a rules database on disk beside the bare table reads they
// make: GetRuleSetBinary of a 2 KB image and GetKeyedRules of a key with
// five rule sets, each over FindExact + ReadCurrent of the same record
// through a table of its own on the same member.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/scratch_dir.h"
#include "bench/side_by_side.h"
#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/ruledb/rule_records.h"

namespace {

using namespace MTBase;

struct Sides {
    Sides() : dir("rule_db_bench") {
        const CStrDyn folder((dir.path() + "/").c_str());
        db = std::make_unique<CRuleDBImp>("ESGEN", 0, 1, folder);
        db->AddGroup("Main", "");
        // Neighbours on both sides of the records read.
        for (const char* name : {"alpha", "main", "omega"}) {
            db->StoreRuleSetBinary("Main", name, CBlockDyn::ConstructFilled(0x5A, 2048), 10, 101);
        }
        for (const char* name : {"r1", "r2", "r3", "r4", "r5"}) db->AddKeyedRule(name, "walk", 2);
        db->AddKeyedRule("r1", "run", 1);
        const std::string base = dir.path() + "/ESGEN";
        auto open = [&](const char* data, const char* index, CStruct* codec) {
            return CTableCT::ConstructOpen(
                CStrDyn((base + ".RUL").c_str()), CStrDyn((base + data).c_str()),
                CStrDyn((base + index).c_str()), codec, CTableProperties());
        };
        binaries = open(".RBD", ".RBI", &binaryCodec);
        keyed = open(".RKD", ".RKI", &keyedCodec);
    }

    void RuleSetBinary(size_t) { benchmark::DoNotOptimize(db->GetRuleSetBinary("main")); }
    void BinaryRecord(size_t) {
        binaries->FindExact("main");
        binaries->ReadCurrent();
        benchmark::DoNotOptimize(binaryCodec.image.GetLength());
    }
    void KeyedRules(size_t) { benchmark::DoNotOptimize(db->GetKeyedRules("walk")); }
    void KeyedRecord(size_t) {
        keyed->FindExact("walk");
        keyed->ReadCurrent();
        benchmark::DoNotOptimize(keyedCodec.items.GetSize());
    }

    bench::ScratchDir dir;
    std::unique_ptr<CRuleDBImp> db;
    CStructRuleSetBinary binaryCodec;
    CStructKeyedRules keyedCodec;
    std::unique_ptr<CTableCT> binaries;
    std::unique_ptr<CTableCT> keyed;
};

const bool registered = [] {
    bench::RegisterSide("RuleSetBinary", &Sides::RuleSetBinary);
    bench::RegisterSide("KeyedRules", &Sides::KeyedRules);
    bench::RegisterPair("RuleSetBinaryOverFindRead", 256, &Sides::RuleSetBinary,
                        &Sides::BinaryRecord)
        ->Iterations(1000);
    bench::RegisterPair("KeyedRulesOverFindRead", 256, &Sides::KeyedRules, &Sides::KeyedRecord)
        ->Iterations(1000);
    return true;
}();

}  // namespace
