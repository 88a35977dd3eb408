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
//       a pattern with no test left: existence checks of its unchecked
//       nodes (opcode 30, JumpIfFalse "Skip_Success_k"), then
//         not RightReduce: PushRuleAllowed r; JumpIfTrue
//           "Rule_Production_r", and the rest of the set is tried;
//         RightReduce: Jump "Rule_Production_r" (after a failed
//           existence check the rest of the set is tried)
//                                     "BreakOut_J"
//   Return
//   per rule r:                       "Rule_Production_r"
//     the plain production (preamble, actions), RuleSucceed
// When an attempt leaves a nonzero status (a size limit), the code is
// emitted again with half the block size, down to 1; the last attempt's
// status stays. A node of a pattern is unchecked when it is a top-level
// node other than 1 that its alternative tests only on itself (no test on
// a node below it): a merged tree can decide such a pattern without ever
// reaching the node, so its existence is tested before the rule is taken.
// The same holds for every node whose tests the tree decided only by
// outcomes that do not prove the node is there (opt_pattern_set.h): a
// test on a missing node fails in its positive and its negated form, so
// the false branch of a test says nothing about the node's existence.
//
// Serves rule procedures only (CIrProcedure::BuildImage with the compile
// state's optimise flag); call and verb-frame procedures keep the plain
// layout. Not thread-safe.
#pragma once

#include <cstdint>
#include <vector>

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

    // True when alternative `alternative` of `rule`'s condition has an
    // unchecked node (above).
    static bool HasUncheckedNodes(const CIrPatternItem& rule, uint32_t alternative);
    // Tests the existence of every unchecked node of that alternative
    // (each once, in order met), jumping to `skipLabel` when one is
    // missing.
    void EmitExistenceChecks(const CIrPatternItem& rule, uint32_t alternative,
                             const CStrDyn& skipLabel);

  private:
    // One attempt with blocks of blockSize_ patterns.
    void EmitAttempt(const COptPatternSet& patterns);
    void EmitBlock(COptPatternSet patterns, const CStrDyn& breakOut);
    // Opcode 30 with each node's reference, then JumpIfFalse `skipLabel`.
    void EmitNodeChecks(const std::vector<CTreePos>& nodes, const CStrDyn& skipLabel);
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
