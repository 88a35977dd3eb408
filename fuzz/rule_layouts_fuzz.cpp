// Any rule source compiled into both layouts, plain and optimised, for each
// traversal kind the optimiser serves: when both compile, each runs over
// the same small tree of words, groups and punctuation, and a run that
// ends within the budget leaves the same tree, answer and status in both.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/one_rule_set_db.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/symbols/rule_keyword_table.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_dump.h"
#include "mt/engine/rules/tree/tree_make.h"

using namespace MTBase;

namespace {

constexpr int32_t kBudget = 20000;

// The words "the house" in a noun phrase, a comma, then "look" and "red".
CTreeNode FixedTree() {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode phrase = TreeMakeGroupNode(100, CTreeNode());
    root.AppendChild(phrase);
    phrase.AppendChild(testing::TextWord("the"));
    phrase.AppendChild(testing::TextWord("house"));
    root.AppendChild(TreeMakePunctNode(","));
    root.AppendChild(testing::TextWord("look", testing::kVerbPos));
    root.AppendChild(testing::TextWord("red"));
    return root;
}

// The run's answer, status and tree; empty when the budget stopped it.
std::string Run(const CStrDyn& record) {
    fuzz::OneRuleSetDB db(
        CBlockDyn(reinterpret_cast<const uint8_t*>(record.GetText()), record.GetLength()));
    CAlignmentRecord alignment;
    const CTreeNode root = FixedTree();
    CRuleExecutorHandle handle;
    handle.Create(0, CLexicon(), CLexicon(), &alignment, nullptr, nullptr);
    if (handle.Get() == nullptr) return std::string();
    if (!handle->BeginProcedure(CTokenCursorList(), &db, "main", root, 0)) return "refused";
    const int32_t result = handle->Resume(0);
    if (handle->GetStatus() == kRuleExecBudget) return std::string();
    const CStrDyn tree = TreeDump(*root.GetRep(), 1);
    return std::to_string(result) + "/" + std::to_string(handle->GetStatus()) + "\n" +
           std::string(tree.GetText(), tree.GetLength());
}

CStrDyn Compile(const CStrDyn& source, int32_t kind, bool optimise) {
    CStrDyn message;
    int32_t line = 0;
    return CompileRuleSource(source, kind, optimise, message, line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetRuleOperationBudget(kBudget);
    // Names of one input do not pile up in the symbol table.
    RuleSymbolTable().Clear();
    ResetRuleKeywordTableOnceFlag();
    RuleCompileState().keywordsReady = false;
    const CStrDyn source(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    for (int32_t kind : {12, 13, 14, 18}) {
        const CStrDyn plain = Compile(source, kind, false);
        if (plain.GetLength() == 0) continue;
        // (Only the optimised tree can pass a size limit the plain code
        // stays within.)
        const CStrDyn optimised = Compile(source, kind, true);
        if (optimised.GetLength() == 0) continue;
        const std::string expected = Run(plain);
        if (expected.empty()) continue;
        const std::string got = Run(optimised);
        fuzz::FuzzCheck(got.empty() || got == expected,
                        "the optimised layout left another tree than the plain one");
    }
    return 0;
}
