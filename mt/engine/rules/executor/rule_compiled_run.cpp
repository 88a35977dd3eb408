// CRuleExecutor::RunCompiledRules: a run of a precompiled rules object
// through a rules context.
#include <cstdio>
#include <exception>
#include <new>

#include "mt/engine/rules/context/rules_context.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/libraries/objectstate/dyn_trace.h"

using MTBase::CStrDyn;

namespace {

// "Precompiled rules stopped: " and the reason, to the trace hook.
void TraceEscape(const char* reason) {
    CStrDyn message("Precompiled rules stopped: ");
    message.Append(CStrDyn(reason));
    MTBase::DynTraceMessage(message.GetText());
}

}  // namespace

void CRuleExecutor::ApplyLexicalPhrasesThrough(CRuleFrame* frame, bool sort) {
    ReserveFrameEntries(1);
    if (entries_ == nullptr) return;
    entries_[0].reserved = 0;
    entries_[0].root = frame->root;
    entries_[0].frame = frame;
    currentEntry_ = 0;
    entryCount_ = 1;
    traceState_ = 1;
    ApplyLexicalPhrases(frame, sort);
    // The frame is not the executor's: the entries go, the frame stays.
    delete[] entries_;
    entries_ = nullptr;
    entryCount_ = 0;
    entryCapacity_ = 0;
}

bool CRuleExecutor::RunCompiledRules(const MTBase::CTokenCursorList& phrases,
                                     CPrecompiledRules* rules, const CTreeNode& root) {
    runRoot_ = root;
    // An executor serves one run: a run begun with BeginProcedure (or an
    // earlier compiled run) keeps its frames until the executor goes.
    if (rules == nullptr || traceState_ != 0) {
        status_ = kRuleExecRefused;
        return false;
    }
    auto* context = new (std::nothrow) CRulesContext();
    if (context == nullptr) {
        status_ = kRuleExecNoMemory;
        return false;
    }
    CRuleFrame* frame = BuildOuterFrame(nullptr, CStrDyn(), root);
    if (frame == nullptr) {
        delete context;
        return false;
    }
    compiledRules_ = rules;
    rules->context = context;
    phrases_ = phrases;
    context->Attach(this, frame);
    traceState_ = 1;
    ApplyLexicalPhrasesThrough(frame, true);

    try {
        rules->Run();
    } catch (const CDorlicException& stop) {
        if (stop.code == kDorlicBudgetExhausted) {
            status_ = kRuleExecBudget;
            MTBase::DynTraceMessage("Engine could not finish translation of sentence");
        } else {
            status_ = kRuleExecBadCode;
            char code[24];
            std::snprintf(code, sizeof code, "code %d", stop.code);
            TraceEscape(code);
        }
    } catch (const std::exception& failure) {
        status_ = kRuleExecBadCode;
        TraceEscape(failure.what());
    } catch (...) {
        status_ = kRuleExecBadCode;
        TraceEscape("unknown exception");
    }

    delete frame;
    delete context;
    rules->context = nullptr;
    compiledRules_ = nullptr;
    phrases_.Release();
    return true;
}
