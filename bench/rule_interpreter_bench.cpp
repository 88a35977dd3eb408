// The byte-code interpreter's cost per instruction: a procedure of kind 12
// with 20 rules whose single HasAttr test never holds, run over a root with
// 1,000 children (81 instructions a node: BeginRule, HasAttr, JumpIfFalse
// and Jump per rule, then Return), beside a C++ loop that asks every node
// the same 20 HasAttr questions through the same node calls. The pair's
// ratio is what the interpreter adds around the node calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "bench/one_rule_set.h"
#include "bench/side_by_side.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using namespace MTBase;

constexpr int kRules = 20;
constexpr int kNodes = 1000;
constexpr uint16_t kAttrCode = 144;

CBlockDyn MakeRecord(std::vector<CVarDyn>& constants) {
    CProcedureImageRef image(new (std::nothrow) CProcedureImage());
    image->SetName("main");
    image->SetTraversalKind(kTraversalDepth);
    // Rule n: BeginRule n; HasAttr . - 144 C 0; JumpIfFalse fail; PushRuleAllowed n;
    // JumpIfFalse done; Jump production; fail: Jump done; production:
    // RuleSucceed; done:  (29 bytes a rule).
    constexpr uint16_t kRuleBytes = 29;
    for (uint16_t n = 1; n <= kRules; ++n) {
        const uint16_t start = static_cast<uint16_t>((n - 1) * kRuleBytes);
        const CVarDyn value =
            CVarDyn::ConstructStr(StrDynConcat("word", CStrDyn::ConstructFromLong(n)));
        constants.push_back(value);
        const uint16_t constant = image->GetOperands().AddConstant(value);
        image->PushByte(217);
        image->PushWord(n);
        image->PushByte(17);
        image->PushByte(0);
        image->PushWord(0);
        image->PushWord(kAttrCode);
        image->PushWord(constant);
        image->PushWord(0);
        image->PushByte(191);
        image->PushWord(start + 25);  // fail
        image->PushByte(211);
        image->PushWord(n);
        image->PushByte(191);
        image->PushWord(start + kRuleBytes);  // done
        image->PushByte(189);
        image->PushWord(start + 28);  // production
        image->PushByte(189);         // fail:
        image->PushWord(start + kRuleBytes);
        image->PushByte(195);  // production:
    }
    image->PushByte(193);
    return image->Serialize();
}

struct Sides {
    Sides() : db(MakeRecord(constants)) {
        for (int i = 0; i < kNodes; ++i) root.AppendChild(TreeMakeStringNode("node"));
        for (CTreeNode child = root.GetFirstChild(); !child.IsEmpty();
             child = child.GetNextSibling()) {
            nodes.push_back(child);
        }
        Interpret(0);
        if (handle->GetStatus() != 0) std::abort();
    }

    void Interpret(size_t) {
        handle.Create(0, CLexicon(), CLexicon(), &record, &cache, nullptr);
        handle->BeginProcedure(CTokenCursorList(), &db, "main", root, 0);
        benchmark::DoNotOptimize(handle->Resume(0));
    }

    void NodeCalls(size_t) {
        bool any = false;
        for (const CTreeNode& node : nodes) {
            for (const CVarDyn& value : constants) {
                CAttrQuery query;
                query.code = kAttrCode;
                query.value = value;
                any |= node.HasAttr(CNodeAddress(), query);
            }
        }
        benchmark::DoNotOptimize(any);
    }

    std::vector<CVarDyn> constants;
    bench::OneRuleSet db;
    CProcedureImageCache cache;
    CAlignmentRecord record;
    CTreeNode root = TreeMakeRootNode();
    std::vector<CTreeNode> nodes;
    CRuleExecutorHandle handle;
};

const bool registered = [] {
    bench::RegisterSide("RuleInterpreterFailingRules", &Sides::Interpret);
    bench::RegisterSide("RuleInterpreterNodeCallsInCpp", &Sides::NodeCalls);
    bench::RegisterPair("RuleInterpreterOverNodeCalls", 4, &Sides::Interpret, &Sides::NodeCalls)
        ->Iterations(400);
    return true;
}();

}  // namespace
