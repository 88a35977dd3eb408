// Loading a procedure image for a rule frame: a hit in the image cache
// (LoadProcedureImage over a database whose change count stands still)
// beside reading the same 2 KB stored record into a new image, which is
// what every frame would do without the cache.
#include <benchmark/benchmark.h>

#include <new>

#include "bench/one_rule_set.h"
#include "bench/side_by_side.h"
#include "mt/engine/rules/image/load_procedure_image.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/image/procedure_image_cache.h"
#include "mt/engine/rules/ruledb/rule_db.h"

namespace {

using namespace MTBase;

// A rule set of about 2 KB (2,087 bytes): 24 node addresses, 48 constants
// (words and attribute values) and rules testing and setting them.
CBlockDyn MakeRecord() {
    CProcedureImageRef image(new (std::nothrow) CProcedureImage());
    image->SetName("NounPhraseRules");
    image->SetTraversalKind(kTraversalDepth);
    CProcedureOperands& operands = image->GetOperands();
    for (uint8_t i = 1; i <= 24; ++i) {
        CNodePath path;
        path.AppendStep(kNodeStepChild, i);
        operands.AddNodeAddress(CNodeAddress(i % 2, path, kNodeAddressOwn, 0, 0, 0));
    }
    const char* const words[] = {"house", "garden", "window", "table", "street", "river"};
    for (int i = 0; i < 48; ++i) {
        operands.AddConstant(i % 2 ? CVarDyn::ConstructInt(1000 + i)
                                   : CVarDyn::ConstructStr(StrDynConcat(
                                         words[i % 6], CStrDyn::ConstructFromLong(i))));
    }
    for (uint16_t rule = 0; image->GetCodeLength() < 1400; ++rule) {
        image->PushByte(217);  // BeginRule
        image->PushWord(rule);
        image->PushByte(17);  // HasAttr 1.2, address, class, constant, part of speech
        image->PushByte(2);
        image->PushByte(1);
        image->PushByte(2);
        image->PushWord(1 + rule % 24);
        image->PushWord(144);
        image->PushWord(1 + rule % 48);
        image->PushWord(1);
        image->PushByte(191);  // JumpIfFalse
        image->PushWord(0);
        image->PushByte(19);  // SetAttr
        image->PushWord(1 + rule % 24);
        image->PushWord(150);
        image->PushWord(1 + (rule + 1) % 48);
        image->PushWord(0);
        image->PushByte(195);  // RuleSucceed
    }
    image->PushByte(193);
    return image->Serialize();
}

struct Sides {
    Sides() : record(MakeRecord()), db(record) {
        LoadProcedureImage(db, &cache, "NounPhraseRules");
    }

    void CacheHit(size_t) {
        const ProcedureImageLoad load = LoadProcedureImage(db, &cache, "NounPhraseRules");
        benchmark::DoNotOptimize(load.image.Get());
    }

    void Deserialize(size_t) {
        CProcedureImageRef image(new (std::nothrow) CProcedureImage());
        image->Deserialize(record);
        benchmark::DoNotOptimize(image.Get());
    }

    CBlockDyn record;
    bench::OneRuleSet db;
    CProcedureImageCache cache;
};

const bool registered = [] {
    bench::RegisterSide("ProcedureImageCacheHit", &Sides::CacheHit);
    bench::RegisterSide("ProcedureImageDeserialize", &Sides::Deserialize);
    bench::RegisterPair("ProcedureImageCacheHitOverDeserialize", 256, &Sides::CacheHit,
                        &Sides::Deserialize)
        ->Iterations(2000);
    return true;
}();

}  // namespace
