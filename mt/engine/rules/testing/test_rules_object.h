// A precompiled rules object for tests: rule sets written in C++ against
// the rules context, as an outside library compiles them.
//
// A rule is a pattern (its tests, answering whether they all hold) and its
// productions. RunTestProcedure drives them as compiled procedure code
// does: BeginTraversal(kind); on each node the rules in order, each opened
// by BeginRule; a rule whose pattern holds has the node lists cleared
// (ClearNodeLists) and, when its number is allowed, its productions run
// and then RuleSucceed. When RuleSucceed answers 1 the rules start again on the new
// pattern position with the rules after the succeeded one allowed (kinds
// 12, 14, 18) or all of them (13); when it answers 0 the procedure returns
// if the context's return flag is set, and otherwise goes on with the next
// rule. After the last rule NextTraversalNode decides whether another pass
// follows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mt/engine/rules/context/rules_context_base.h"

struct TestRule {
    std::function<bool(CRulesContextBase&)> pattern;
    std::function<void(CRulesContextBase&)> produce;
};

void RunTestProcedure(CRulesContextBase& context, int32_t kind, const std::vector<TestRule>& rules);

class CTestRulesObject : public CPrecompiledRules {
  public:
    struct KeyedCall {
        int32_t stage;
        std::vector<std::string> keys;
    };

    // The rule program: called with the context by Run.
    std::function<void(CRulesContextBase&)> program;
    // Every RunKeyedRules call, in order.
    std::vector<KeyedCall> keyedCalls;
    // Called by RunKeyedRules after it noted the call.
    std::function<void(CRulesContextBase&, int32_t stage)> keyedRules;

    int32_t Run() override;
    int32_t RunKeyedRules(int32_t stage, const MTBase::CStrList* keys) override;
};
