/*
 * Drives C++ rules over a rules context in the order of compiled procedure code, and supplies a
 * rules object that passes its context to callbacks and logs keyed calls.
 */
#include "mt/engine/rules/testing/test_rules_object.h"

void RunTestProcedure(CRulesContextBase& context, int32_t kind,
                      const std::vector<TestRule>& rules) {
    if (context.BeginTraversal(kind) != 0) return;
    do {
        size_t firstAllowed = 0;
        for (size_t i = 0; i < rules.size(); ++i) {
            context.BeginRule(static_cast<int32_t>(i));
            if (!rules[i].pattern(context)) continue;
            context.ClearNodeLists(0);
            // This check follows the pattern and the list clearing, so a barred rule still causes
            // both effects.
            if (i < firstAllowed) continue;
            if (rules[i].produce) rules[i].produce(context);
            if (context.RuleSucceed(kind) != 0) {
                // With kind 12, success of rule 2 sets 3: rules 0 to 2 are matched again but
                // produce nothing.
                firstAllowed = (kind & 0xFF) == 13 ? 0 : i + 1;
                i = static_cast<size_t>(-1);  // the loop's ++ starts again at 0
            } else if (context.returnFlag != 0) {
                return;
            }
        }
    } while (context.NextTraversalNode(kind) != 0);
}

int32_t CTestRulesObject::Run() {
    if (program) program(*context);
    return 0;
}

int32_t CTestRulesObject::RunKeyedRules(int32_t stage, const MTBase::CStrList* keys) {
    KeyedCall call{stage, {}};
    for (uint32_t i = 0; keys != nullptr && i < keys->GetCount(); ++i) {
        call.keys.emplace_back(keys->GetAt(i).GetText());
    }
    // Noted before the callback, which can therefore find its own call last in the list.
    keyedCalls.push_back(call);
    if (keyedRules) keyedRules(*context, stage);
    return 0;
}
