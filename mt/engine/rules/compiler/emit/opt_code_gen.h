// COptCodeGen: the optimising emitter of rule procedures. Where the plain
// layout (procedure_image_builder.h) re-tests every alternative from its
// start, this one merges the patterns of all rules into one decision tree:
// each test is emitted once for every pattern that needs it, the patterns
// an outcome rules out are dropped on that branch, and a remaining problem
// already emitted within the same block is reached by a jump.
//
// Layout:
//   per block of at most b patterns (b = min(patterns, 32)), J its first:
//     the decision tree: a test, JumpIfFalse "PatternBranch_D";
//       true branch at "PatternBranch_(D+1)", false branch at
//       "PatternBranch_D" (D from a counter that starts at 100 and goes up
//       by 2 per test); a branch whose set is empty jumps to "BreakOut_J";
//       a pattern with no test left: PushRuleAllowed r; JumpIfTrue
//       "Rule_Production_r", and the rest of the set is tried
//                                     "BreakOut_J"
//   Return
//   per rule r:                       "Rule_Production_r"
//     the plain production (preamble, actions), RuleSucceed
// When an attempt leaves a nonzero status (a size limit), the code is
// emitted again with half the block size, down to 1; the last attempt's
// status stays.
//
// The tree takes exactly the rule the plain layout takes: a pattern is
// dropped or a test decided only by what the tests run so far prove
// (opt_pattern_set.h), patterns keep their priority order, and a matched
// pattern asks PushRuleAllowed as the plain layout's alternative does.
//
// Serves rule procedures only (CIrProcedure::BuildImage with the compile
// state's optimise flag); call and verb-frame procedures keep the plain
// layout. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/engine/rules/compiler/emit/opt_pattern_set.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"

namespace MTBase {

inline constexpr uint32_t kOptMaxBlock = 32;
inline constexpr int32_t kOptFirstLabel = 100;

class COptCodeGen : public CProcedureImageBuilder {
  public:
    // Replaces every acute accent (0xB4) of the compile state's rule-set
    // name by an apostrophe.
    COptCodeGen();
    ~COptCodeGen() override = default;

    void EmitProcedure(CIrProcedure& procedure) override;

    // The block size of the last attempt (0 before any or without
    // patterns).
    uint32_t GetBlockSize() const { return blockSize_; }
    // The attempts the last EmitProcedure made.
    uint32_t GetAttemptCount() const { return attempts_; }

  private:
    // One attempt with blocks of blockSize_ patterns.
    void EmitAttempt(const COptPatternSet& patterns);
    void EmitBlock(COptPatternSet patterns, const CStrDyn& breakOut);
    // The branch to a restricted set: a jump to an equal set's code, the
    // set's own code at "PatternBranch_label", or a jump out when empty.
    void EmitBranchTo(const COptPatternSet& set, int32_t label, const CStrDyn& breakOut,
                      bool defineLabel);

    CIrProcedure* procedure_ = nullptr;
    int32_t labelCounter_ = kOptFirstLabel;
    int32_t savedLabelCounter_ = kOptFirstLabel;
    uint32_t blockSize_ = 0;
    uint32_t attempts_ = 0;
    COptBranchCache cache_;
};

}  // namespace MTBase
