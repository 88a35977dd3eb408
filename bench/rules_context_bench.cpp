// One rule set run two ways over a root with 1,000 children: as byte code
// through the interpreter, and as a precompiled rules object (the test
// rules object) through the rules context. The set is a DepthTraverse of
// 20 rules whose single HasAttr test never holds, so both sides ask every
// node the same 20 questions; the pair's ratio is the context's cost per
// operation (a virtual call, the budget count, the node register) beside
// the interpreter's decoding.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/memory_rule_db.h"
#include "mt/engine/rules/testing/rule_assembler.h"
#include "mt/engine/rules/testing/test_rules_object.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using namespace MTBase;

constexpr int kRules = 20;
constexpr int kNodes = 1000;
constexpr int32_t kAttrCode = 144;

struct Sides {
    Sides() {
        std::string text = "procedure 12 main\n";
        for (int n = 1; n <= kRules; ++n) {
            const std::string word = "word" + std::to_string(n);
            words.push_back(word);
            text += "rule " + std::to_string(n) + "\n  HasAttr . - " + std::to_string(kAttrCode) +
                    " \"" + word + "\" 0\nproduce\nend\n";
        }
        text += "  Return\n";
        if (!AssembleInto(db, text).empty()) std::abort();
        for (const std::string& word : words) {
            rules.push_back({[&word](CRulesContextBase& c) {
                                 return c.HasAttrStr(nullptr, nullptr, kAttrCode, 0,
                                                     word.c_str()) != 0;
                             },
                             nullptr});
        }
        object.program = [this](CRulesContextBase& c) { RunTestProcedure(c, 12, rules); };
        for (int i = 0; i < kNodes; ++i) root.AppendChild(TreeMakeStringNode("node"));
        Interpret(0);
        Compiled(0);
        if (handle->GetStatus() != 0) std::abort();
    }

    void Interpret(size_t) {
        handle.Create(0, CLexicon(), CLexicon(), &record, &cache, nullptr);
        handle->BeginProcedure(CTokenCursorList(), &db, "main", root, 0);
        benchmark::DoNotOptimize(handle->Resume(0));
    }

    void Compiled(size_t) {
        handle.Create(0, CLexicon(), CLexicon(), &record, &cache, nullptr);
        benchmark::DoNotOptimize(handle->RunCompiledRules(CTokenCursorList(), &object, root));
    }

    std::vector<std::string> words;
    std::vector<TestRule> rules;
    CTestRulesObject object;
    CMemoryRuleDB db{0, 1};
    CProcedureImageCache cache;
    CAlignmentRecord record;
    CTreeNode root = TreeMakeRootNode();
    CRuleExecutorHandle handle;
};

const bool registered = [] {
    bench::RegisterSide("RuleSetAsByteCode", &Sides::Interpret);
    bench::RegisterSide("RuleSetAsCompiledRules", &Sides::Compiled);
    bench::RegisterPair("CompiledRulesOverByteCode", 4, &Sides::Compiled, &Sides::Interpret)
        ->Iterations(400);
    return true;
}();

}  // namespace
