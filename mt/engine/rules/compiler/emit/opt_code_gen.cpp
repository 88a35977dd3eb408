/*
 * Emits a rule procedure as blocks of decision trees followed by one production per rule.
 * EmitProcedure flattens the alternatives of all rules into patterns and calls EmitAttempt, again
 * with smaller blocks while the status is nonzero. Within a block, EmitBlock chooses a test and
 * EmitBranchTo handles each outcome, the two calling each other until no pattern is left. They
 * share the label counter, the branch cache and `state`, which stops the recursion once it is
 * nonzero.
 */
#include "mt/engine/rules/compiler/emit/opt_code_gen.h"

#include "mt/engine/rules/compiler/rule_compile_state.h"

namespace MTBase {
namespace {

enum : uint8_t {
    kOpJump = 189,
    kOpJumpIfTrue = 190,
    kOpJumpIfFalse = 191,
    kOpReturn = 193,
    kOpRuleSucceed = 195,
    kOpPushRuleAllowed = 211,
};

constexpr char kAcute = '\xB4';

}  // namespace

COptCodeGen::COptCodeGen() {
    CStrDyn& name = RuleCompileState().ruleSetName;
    for (uint32_t i = 0; i < name.GetLength(); ++i)
        if (name.GetCharAt(i) == kAcute) name.SetCharAt(i, '\'');
}

void COptCodeGen::EmitProcedure(CIrProcedure& procedure) {
    procedure_ = &procedure;
    COptPatternSet all;
    for (uint32_t r = 0; r < procedure.GetRuleCount(); ++r) {
        const CIrNodeSetRef condition = procedure.GetRule(r).condition;
        for (uint32_t a = 0; a < condition.Count(); ++a) {
            const CIrNodeListRef alternative = condition.GetAt(a);
            COptPattern pattern;
            pattern.rule = static_cast<int32_t>(r);
            for (uint32_t t = 0; t < alternative.Count(); ++t) {
                CIrNodeListRef implied;
                // Only the closure's tuples enter the pattern, and a tuple that an earlier test
                // already brought in is not repeated.
                implied.Closure(alternative.GetAt(t));
                for (uint32_t k = 0; k < implied.Count(); ++k)
                    pattern.tuples.AppendUnique(implied.GetAt(k));
                if (implied.GetStatus() != 0) all.state = implied.GetStatus();
            }
            if (pattern.tuples.GetStatus() != 0) all.state = pattern.tuples.GetStatus();
            all.Append(pattern);
        }
    }
    // A failure while collecting patterns does not depend on the block size, so it ends here
    // without an attempt.
    if (all.state != 0) {
        state = all.state;
        return;
    }
    // With 70 patterns the size is 32 and blocks start at 0, 32 and 64. With none it is 0, and the
    // block loop, which would not advance, is never entered.
    blockSize_ = all.GetCount() < kOptMaxBlock ? all.GetCount() : kOptMaxBlock;
    attempts_ = 0;
    for (;;) {
        ++attempts_;
        EmitAttempt(all);
        if (state == 0 || blockSize_ <= 1) return;
        blockSize_ /= 2;
        Reset();
        cache_.Clear();
        labelCounter_ = savedLabelCounter_;
        state = 0;
    }
}

void COptCodeGen::EmitAttempt(const COptPatternSet& patterns) {
    labelCounter_ = kOptFirstLabel;
    savedLabelCounter_ = labelCounter_;
    for (uint32_t first = 0; first < patterns.GetCount(); first += blockSize_) {
        COptPatternSet block;
        for (uint32_t k = first; k < first + blockSize_ && k < patterns.GetCount(); ++k)
            block.Append(patterns.GetAt(k));
        const CStrDyn breakOut = NumberedLabel("BreakOut_", static_cast<int32_t>(first));
        if (block.state != 0) state = block.state;
        EmitBlock(block, breakOut);
        // Cached code leaves through this block's breakOut, so a later block must not jump into
        // it. The label counter runs on, which keeps the branch labels unique.
        cache_.Clear();
        if (state != 0) break;
        DefineLabel(breakOut);
    }
    PushByte(kOpReturn);
    for (uint32_t r = 0; r < procedure_->GetRuleCount() && state == 0; ++r) {
        const CIrPatternItem rule = procedure_->GetRule(r);
        DefineLabel(NumberedLabel("Rule_Production_", static_cast<int32_t>(r)));
        EmitPreamble(rule.condition, rule.actions);
        EmitActions(rule.actions);
        PushByte(kOpRuleSucceed);
        NoteFailedRule(rule);
    }
}

void COptCodeGen::EmitBlock(COptPatternSet patterns, const CStrDyn& breakOut) {
    for (;;) {
        if (patterns.IsEmpty() || state != 0) {
            EmitBranch(kOpJump, breakOut);
            return;
        }
        const COptPattern& first = patterns.GetAt(0);
        if (first.tuples.Count() != 0) break;
        // Matched: taken when allowed, as the plain layout does; otherwise
        // the patterns after it are tried.
        PushByte(kOpPushRuleAllowed);
        PushWord(static_cast<uint16_t>(first.rule));
        EmitBranch(kOpJumpIfTrue, NumberedLabel("Rule_Production_", first.rule));
        patterns.RemoveFirst();
    }

    const CIrNodeRef test = patterns.ChooseTest();
    const int32_t label = labelCounter_;
    // Both numbers are taken before the recursion: the first test uses 100 and 101, the next one
    // 102 and 103.
    labelCounter_ += 2;
    EmitTuple(CEmitContext{test, 1, 0, 0});
    EmitBranch(kOpJumpIfFalse, NumberedLabel("PatternBranch_", label));
    EmitBranchTo(patterns.Holds(test), label + 1, breakOut, true);
    // JumpIfFalse needs this label even when the false set is empty or cached, so it is defined
    // here and EmitBranchTo is told not to define it again.
    DefineLabel(NumberedLabel("PatternBranch_", label));
    EmitBranchTo(patterns.Fails(test), label, breakOut, false);
}

void COptCodeGen::EmitBranchTo(const COptPatternSet& set, int32_t label, const CStrDyn& breakOut,
                               bool defineLabel) {
    if (set.state != 0) state = set.state;
    int32_t shared = 0;
    if (cache_.Find(set, shared)) {
        EmitBranch(kOpJump, NumberedLabel("PatternBranch_", shared));
        return;
    }
    if (set.IsEmpty()) {
        EmitBranch(kOpJump, breakOut);
        return;
    }
    if (defineLabel) DefineLabel(NumberedLabel("PatternBranch_", label));
    // Stored only after the label is defined, so a cached number names a place that exists.
    cache_.Store(set, label);
    EmitBlock(set, breakOut);
}

}  // namespace MTBase
