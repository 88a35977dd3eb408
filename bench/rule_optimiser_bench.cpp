// The optimising emitter's gain at run time: one DepthTraverse procedure
// of 200 rules emitted plain and optimised, each run over a root with
// 1,000 group-node children. Rule r asks for node 1 of group type
// 100 + r % 20 and node 2 of type 300 + r / 20; the children's types cycle
// over 100 to 139, so half the nodes pass some rule's first test and none
// completes a pattern. The pair's ratio is the optimised run's time over
// the plain run's; the counters "plain_instructions" and
// "optimised_instructions" are the instructions each run executes (found
// as the smallest operation budget it finishes within).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/one_rule_set.h"
#include "bench/side_by_side.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using namespace MTBase;

constexpr int kRules = 200;
constexpr int kNodes = 1000;

CIrNodeRef GroupTest(int16_t nodeType, uint8_t node) {
    CIrNodeRef tuple;
    tuple.SetOpcode(kIrGroupNode);
    tuple.SetClass(nodeType);
    CTreePos at;
    at.SetSingle(node);
    tuple.SetPrimaryPosition(at);
    return tuple;
}

CBlockDyn MakeRecord(bool optimise) {
    CIrProcedure procedure;
    procedure.SetName("main");
    procedure.SetKind(kTraversalDepth);
    for (int r = 0; r < kRules; ++r) {
        CIrNodeListRef pattern;
        pattern.Append(GroupTest(static_cast<int16_t>(100 + r % 20), 1));
        pattern.Append(GroupTest(static_cast<int16_t>(300 + r / 20), 2));
        CIrPatternItem rule;
        rule.condition.Append(pattern);
        procedure.AddRule(rule);
    }
    RuleCompileState().optimise = optimise;
    std::unique_ptr<CProcedureImageBuilder> image = procedure.BuildImage();
    RuleCompileState().optimise = false;
    if (image == nullptr || image->state != 0) std::abort();
    return image->Serialize();
}

// A procedure's database with its own image cache (both name "main").
struct Emitted {
    explicit Emitted(bool optimise) : db(MakeRecord(optimise)) {}
    bench::OneRuleSet db;
    CProcedureImageCache cache;
};

struct Sides {
    Sides() : plain(false), optimised(true) {
        for (int i = 0; i < kNodes; ++i)
            root.AppendChild(TreeMakeGroupNode(100 + i % 40, CTreeNode()));
        plainCount = CountInstructions(plain);
        optimisedCount = CountInstructions(optimised);
    }

    bool Run(Emitted& side) {
        handle.Create(0, CLexicon(), CLexicon(), &record, &side.cache, nullptr);
        handle->BeginProcedure(CTokenCursorList(), &side.db, "main", root, 0);
        handle->Resume(0);
        return handle->GetStatus() == 0;
    }

    int32_t CountInstructions(Emitted& side) {
        const int32_t saved = GetRuleOperationBudget();
        int32_t low = 1;
        int32_t high = saved;
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            SetRuleOperationBudget(middle);
            if (Run(side))
                high = middle;
            else
                low = middle + 1;
        }
        SetRuleOperationBudget(saved);
        if (!Run(side)) std::abort();
        return low;
    }

    void Plain(size_t) { benchmark::DoNotOptimize(Run(plain)); }
    void Optimised(size_t) { benchmark::DoNotOptimize(Run(optimised)); }

    Emitted plain;
    Emitted optimised;
    CAlignmentRecord record;
    CTreeNode root = TreeMakeRootNode();
    CRuleExecutorHandle handle;
    int32_t plainCount = 0;
    int32_t optimisedCount = 0;
};

void Counts(benchmark::State& state) {
    Sides sides;
    for (auto _ : state) benchmark::DoNotOptimize(sides.plainCount);
    state.counters["plain_instructions"] = sides.plainCount;
    state.counters["optimised_instructions"] = sides.optimisedCount;
}

const bool registered = [] {
    bench::RegisterSide("RuleOptimiserPlainRun", &Sides::Plain);
    bench::RegisterSide("RuleOptimiserOptimisedRun", &Sides::Optimised);
    bench::RegisterPair("RuleOptimiserOptimisedOverPlain", 4, &Sides::Optimised, &Sides::Plain)
        ->Iterations(200);
    benchmark::RegisterBenchmark("RuleOptimiserInstructions", Counts)->Iterations(1);
    return true;
}();

}  // namespace
