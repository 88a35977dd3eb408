// Compiled rule code as a rules database hands it to the engine: any
// record runs under the executor over a fixed tree without reading or
// writing outside its code, stack, registers or tree; the run ends (the
// budget bounds it) with a status that says how, and the executor frees
// every frame it made.
#include <new>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/one_rule_set_db.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/tree/tree_make.h"

using namespace MTBase;

namespace {

// A root over a group with a string and a punctuation mark, then a string.
CTreeNode FixedTree() {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode group = TreeMakeGroupNode(107, CTreeNode());
    CTreeNode word = TreeMakeStringNode("word");
    CTreeNode comma = TreeMakePunctNode(",");
    CTreeNode last = TreeMakeStringNode("end");
    root.AppendChild(group);
    group.AppendChild(word);
    group.AppendChild(comma);
    root.AppendChild(last);
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetRuleOperationBudget(10000);
    fuzz::OneRuleSetDB db(CBlockDyn(data, size));
    CAlignmentRecord record;
    const CTreeNode root = FixedTree();
    CRuleExecutorHandle handle;
    handle.Create(0, CLexicon(), CLexicon(), &record, nullptr, nullptr);
    if (handle.Get() == nullptr) return 0;
    if (!handle->BeginProcedure(CTokenCursorList(), &db, "main", root, 0)) {
        fuzz::FuzzCheck(handle->GetStatus() != 0, "a refused run leaves no status");
        return 0;
    }
    const int32_t result = handle->Resume(0);
    fuzz::FuzzCheck(result == kRunEnded, "a run in run mode did not end");
    fuzz::FuzzCheck(handle->GetCurrentFrame() != nullptr, "the run lost its frames");
    const int32_t status = handle->GetStatus();
    fuzz::FuzzCheck(status == 0 || status == kRuleExecBadCode || status == kRuleExecBudget ||
                        status == 5001 || status == 1 || status == kRuleExecNoMemory,
                    "a run ended with a status no run gives");
    return 0;
}
