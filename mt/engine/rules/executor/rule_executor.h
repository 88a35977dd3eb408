// CRuleExecutor: runs compiled rule procedures over one parse tree;
// CRuleExecutorHandle: its counted handle.
//
// The translation engine makes one executor per sentence (run mode 0) and
// one per debug run (run mode 2, stepping allowed). A run is:
//   BeginProcedure   loads the procedure's frame and places its walkers
//   Resume           runs the interpreter (Interpret) until the outermost
//                    procedure ends (3), a step pause (1) or a one-rule stop
//                    (2); called again after a pause it goes on
//   FinishRun        closes a finished run and, when it ended cleanly,
//                    writes the working antecedent table back into the
//                    sentence's alignment record
// RunWithProfiler wraps the three with the rule diagnostics
// (rule_profiler.h).
//
// Frames: the executor owns the chain of active frames through its frame
// entry 0, whose frame is always the innermost one while the interpreter
// is not running (rule_frame.h). Caller links do not own.
//
// Trace state: 0 made, 1 running (after BeginProcedure), 2 finished (the
// interpreter answered 2 or 3), 3 closed (FinishRun). An executor serves
// one run.
//
// Status: 0 healthy; 10 BeginProcedure refused (no database, empty name or
// root, a second run); 3000 out of memory; 5001 a procedure missing or
// damaged; 1 a traversal kind not walked; 5 an opcode not carried out or
// code that breaks the machine's bounds (jumps and operands past the code,
// registers, node references, the value stack); 500 the operation budget
// ran out. Once non-zero it stops Resume.
//
// Compiled code is outside input (rule databases can be the user's): every
// instruction is decoded with its operands bounds-checked, and every stack,
// register and node-reference access is checked before it is made; a
// violation stops the run with status 5 and names procedure and position
// through the trace hook.
//
// The operation budget is one process-wide number of instructions per
// Interpret call (SetRuleOperationBudget; 5,000,000 at start).
//
// Not thread-safe: one engine call at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/antecedent_table.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/units/token_cursor.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/rules/executor/rule_frame.h"
#include "mt/engine/rules/executor/rule_test_memo.h"
#include "mt/engine/rules/image/rule_opcodes.h"
#include "mt/engine/rules/referent_stack.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_list.h"

class CPrecompiledRules;

inline constexpr int32_t kRuleExecRefused = 10;
inline constexpr int32_t kRuleExecBadCode = 5;
inline constexpr int32_t kRuleExecBudget = 500;
inline constexpr int32_t kRuleExecNoMemory = 3000;

// Interpret's answers.
inline constexpr int32_t kRunPaused = 1;
inline constexpr int32_t kRunOneRule = 2;
inline constexpr int32_t kRunEnded = 3;

// Instructions one Interpret call, and operations one compiled-rules run,
// may carry out; values of 0 or less are ignored.
void SetRuleOperationBudget(int32_t budget);
int32_t GetRuleOperationBudget();

// The keys of a stage's keyed rule sets: the headwords below `top`, on the
// target side for stage 4 (FinalStage), on the source side otherwise.
void CollectKeyedRuleKeys(const CTreeNode& top, int32_t stage, MTBase::CStrList& keys);

class CRuleExecutor : public MTBase::CDynHeapObject {
  public:
    CRuleExecutor(uint8_t runMode, const MTBase::CLexicon& source, const MTBase::CLexicon& target,
                  MTBase::CAlignmentRecord* alignment, MTBase::CProcedureImageCache* cache,
                  MTBase::CStrFlagListCache* frameValue);
    CRuleExecutor(const CRuleExecutor&) = delete;
    CRuleExecutor& operator=(const CRuleExecutor&) = delete;
    ~CRuleExecutor();

    // Prepares a byte-code run of procedure `name` over `root`; false with
    // the status set when refused or when the frame could not be built.
    bool BeginProcedure(const MTBase::CTokenCursorList& phrases, MTBase::CRuleDB* db,
                        const MTBase::CStrDyn& name, const CTreeNode& root, uint8_t oneRule);
    // Runs the interpreter with step state `mode` (0 run, 1 step). 3 and
    // nothing changed when the status is set, the run is not running or
    // there is no frame.
    int32_t Resume(int32_t mode);
    // False unless the run has finished; then closes it (trace state 3) and,
    // with status 0, writes the working antecedents into the alignment
    // record.
    bool FinishRun();
    // The diagnostics run of a rule procedure (rule_profiler.cpp): logs when
    // the "RULESLOG" switch is on, the rule tracer's level, BeginProcedure,
    // Resume and FinishRun, which closes a run that ended (cleanly or
    // not) or stopped after one rule. FinishRun's answer; false when the
    // run could not begin or was left paused.
    bool RunWithProfiler(const MTBase::CTokenCursorList& phrases, MTBase::CRuleDB* db,
                         const MTBase::CStrDyn& name, const CTreeNode& root, uint8_t oneRule,
                         const MTBase::CStrDyn& sentence);

    // The byte-code interpreter (rule_interpreter.cpp) over the frame in
    // `slot`; leaves the innermost active frame there.
    int32_t Interpret(CRuleFrame** slot);
    // Pushes one frame per keyed rule set of `stage` found under the
    // current frame's tree, the last one becoming `current`.
    void CallKeyedRules(int32_t stage, CRuleFrame*& current);

    // Runs a precompiled rules object over `root` (rule_compiled_run.cpp):
    // gives it a rules context (rules/context/rules_context.h) on a frame
    // without an image, applies the sentence's phrases through that frame,
    // calls the object's entry operation and then deletes frame and context
    // and clears the object's context. True unless the frame could not be
    // built (status 3000 or the frame's), or `rules` is null or the
    // executor has already begun a run (status 10).
    // Whatever escapes the object is caught: CDorlicException 10001 is
    // status 500 with "Engine could not finish translation of sentence";
    // any other exception status 5, named through the trace hook.
    bool RunCompiledRules(const MTBase::CTokenCursorList& phrases, CPrecompiledRules* rules,
                          const CTreeNode& root);
    // Applies the phrases through `frame`, which stays its caller's: entry 0
    // holds it for the call only (trace state 1), and the entry array is
    // gone afterwards. Only for a run without frames of its own (a
    // compiled-rules run).
    void ApplyLexicalPhrasesThrough(CRuleFrame* frame, bool sort);

    // The rule language's intrinsic functions on the walker's current node
    // (rule_intrinsics.cpp): 300 "InflectWord" and 301 "InflectVerb" apply
    // the fixed attributes of the node's word link and have the target
    // lexicon inflect it; 302 "ClassifyNP" stores a noun as an antecedent;
    // 303 "CheckAntecedent" and 304 "CheckVerbAntecedent" give the node its
    // antecedent's agreement. Other ids do nothing.
    void CallIntrinsic(CTreeWalker& walker, int32_t id);
    // Links the target words the frame's rule created to the source leaves
    // it consumed: one word link per created node (new, or the one its
    // SupplementId names) and one keyed index list of the consumed leaves'
    // links per created node, when both lists are non-empty. A node the rule
    // took a value from (CRuleFrame::NoteWrite) and removed from the tree is
    // joined into the node that took it: a keyed index list of the removed
    // node's leaves under the taker's link. The lists are emptied. Without
    // an alignment record only the lists are emptied.
    void CommitRuleChanges(CRuleFrame& frame, MTBase::CAlignmentRecord* alignment);
    // Lexical phrases (rule_phrases.cpp): the phrase list's head patterns
    // matched against runs of sibling nodes under the run's root (a run
    // starts at the root's second child at the earliest and never takes in
    // its last child). With `sort` the list is ordered by size first and
    // each match is marked (BeginPhrasal on its first word, EndPhrasal on
    // its last); without, each match is merged into one new word node with
    // the entry's translations, recorded and committed in `frame`. Nothing
    // without a frame entry or phrases.
    void ApplyLexicalPhrases(CRuleFrame* frame, bool sort);
    // As the merge, with the new node's source word rewritten from the
    // pattern (headword and tail), in the frame of entry 0.
    void ExpandWordNodes();

    // The debug run's queries (rule_trace.cpp); they change nothing.
    // "At Start" before a run began; "Finished" once it ended or failed;
    // "Error" for a running executor without a frame; otherwise two lines
    // joined by a line feed: "Ruleset: NAME        Rule #N" with, for two
    // or more values, "          Stack: " and the second value, and the
    // listing of the next instruction with, for one or more values, six
    // blanks and the first value (an integer 0 or 1 followed by " (False)"
    // or " (True)").
    MTBase::CStrDyn FormatTrace() const;
    // The current frame's procedure name; empty without one.
    MTBase::CStrDyn GetCurrentRuleset() const;
    CTreeNode GetRunRoot() const { return runRoot_; }
    // The path from the run root to the current frame's pattern-walker
    // node; empty without a frame.
    MTBase::CNodePath DescribeCurrentNode() const;
    // While running: the path from the run root to the node the next
    // instruction's node reference names, for a test showing a node
    // reference and for PushSynthAttr and PushStringAttr; empty otherwise.
    MTBase::CNodePath DescribeOperandNode() const;
    MTBase::CStrDyn& GetBreakpointName() { return breakpoint_; }
    // Orders the phrase list by decreasing size (head tokens plus hyphens),
    // keeping the order among equal sizes; a size larger than any the
    // process has seen is traced ("new max patterns = %d").
    void SortPhrasesBySize();
    // Whether token `token` (with the cursor's repeat mark `repeat`) matches
    // node `node`: 0 no, 1 yes, 2 yes and the token also covers the next
    // node. For a contraction `scan` is moved onto its last node.
    int32_t MatchNode(const MTBase::CStrDyn& token, uint8_t repeat, const CTreeNode& node,
                      CTreeWalker& scan);
    // Sets the query on a word or punctuation node; other nodes are left.
    static void AssignTokenAttr(const CTreeNode& node, const MTBase::CAttrQuery& query);
    const MTBase::CTokenCursorList& GetPhrases() const { return phrases_; }

    // Makes room for n frame entries (status 3000 and no entries when
    // memory is short).
    void ReserveFrameEntries(uint32_t n);

    void SetRuleTracer(MTBase::CReferentStack* tracer) { tracer_ = tracer; }
    void SetBreakpoint(const MTBase::CStrDyn& name) { breakpoint_ = name; }
    void SetStepState(int32_t state) { stepState_ = state; }

    MTBase::CLexicon& GetSourceLexicon() { return source_; }
    MTBase::CLexicon& GetTargetLexicon() { return target_; }
    MTBase::CAlignmentRecord* GetAlignment() const { return alignment_; }
    int32_t GetStatus() const { return status_; }
    int32_t GetTraceState() const { return traceState_; }
    int32_t GetStepState() const { return stepState_; }
    int32_t GetTestCounter() const { return testCounter_; }
    // The innermost active frame; null when none.
    CRuleFrame* GetCurrentFrame() const;
    const MTBase::CAntecedentTable& GetWorkingAntecedents() const { return antecedents_; }
    MTBase::CAntecedentTable& GetWorkingAntecedents() { return antecedents_; }
    MTBase::CArrayDyn<CObjectNodePair>& GetFinishedVerbs() { return finishedVerbs_; }

    int32_t refCount = 0;

  private:
    enum class ValueStep : uint8_t { kDone, kBroken, kNotCarriedOut };
    // The tests, values and attribute actions (rule_values.cpp) on the
    // current frame: kBroken when the instruction would break the value
    // stack or the node rack, kNotCarriedOut for any other opcode.
    ValueStep ExecuteValueInstruction(CRuleFrame& frame, MTBase::CProcedureImage& image,
                                      const MTBase::RuleInstruction& ins);

    // The walker, tree and word instructions (rule_tree_actions.cpp) and
    // the verb-frame instructions (rule_frame_actions.cpp; `rule` is the
    // rule being run), answering as ExecuteValueInstruction.
    ValueStep ExecuteTreeInstruction(CRuleFrame& frame, MTBase::CProcedureImage& image,
                                     const MTBase::RuleInstruction& ins);
    ValueStep ExecuteFrameInstruction(CRuleFrame& frame, MTBase::CProcedureImage& image,
                                      const MTBase::RuleInstruction& ins, int32_t rule);
    static void DropVerbFrame(CRuleFrame& frame);
    // The phrase run shared by ApplyLexicalPhrases and ExpandWordNodes.
    enum class PhraseEffect : uint8_t { kMark, kMerge, kExpand };
    void RunPhrases(CRuleFrame* frame, PhraseEffect effect);
    // The nodes a head match consumed, in order, and where each head
    // token's nodes begin among them: one token may cover several nodes (a
    // contraction's parts, a compound's parts).
    struct PhraseRun {
        std::vector<CTreeNode> nodes;
        std::vector<size_t> tokenStarts;
    };
    // Whether phrase `cursor`'s head matches from `scan`'s next node, with
    // the nodes it consumed in `run`; false with `broken` set when a token
    // could not be read.
    bool MatchHead(MTBase::CTokenCursor& cursor, CTreeWalker scan, PhraseRun& run, bool& broken);
    // Marks the matched run: BeginPhrasal on its first node (or where the
    // compound it starts in begins with the same literal), EndPhrasal on its
    // last; false when a token could not be read.
    bool MarkPhrasal(MTBase::CTokenCursor& cursor, const PhraseRun& run);
    // Replaces the matched run after `at` by one word node; false when a
    // token could not be read.
    bool MergePhrase(MTBase::CTokenCursor& cursor, const PhraseRun& run, CTreeWalker& at,
                     CRuleFrame& frame, bool expand);

    // Deletes `frame` and its callers.
    static void DestroyChain(CRuleFrame* frame);
    // The "FIREBREAK" switch of the source side's command line.
    bool FirebreakOn() const;
    // Takes a failed frame's status into the executor's (the frame's
    // becomes 0).
    void TakeFrameStatus(CRuleFrame& frame);
    // A new frame without a caller; null, with the status set (3000, or
    // the frame's own), when it could not be built.
    CRuleFrame* BuildOuterFrame(MTBase::CRuleDB* db, const MTBase::CStrDyn& name,
                                const CTreeNode& root);

    int32_t status_ = 0;
    MTBase::CLexicon source_;
    MTBase::CLexicon target_;
    uint8_t runMode_ = 0;
    MTBase::CRuleDB* db_ = nullptr;
    int32_t stepState_ = 0;
    int32_t currentEntry_ = 0;
    CFrameEntry* entries_ = nullptr;
    uint32_t entryCount_ = 0;
    uint32_t entryCapacity_ = 0;
    uint8_t oneRule_ = 0;
    MTBase::CAlignmentRecord* alignment_ = nullptr;
    MTBase::CAntecedentTable antecedents_;
    MTBase::CTokenCursorList phrases_;
    CTreeNode runRoot_;
    int32_t traceState_ = 0;
    MTBase::CStrDyn breakpoint_;
    MTBase::CProcedureImageCache* imageCache_ = nullptr;
    MTBase::CStrFlagListCache* frameValue_ = nullptr;
    uint8_t profiling_ = 0;
    int32_t testCounter_ = 0;
    CRuleTestMemo testMemo_;
    MTBase::CArrayDyn<CObjectNodePair> finishedVerbs_;
    CPrecompiledRules* compiledRules_ = nullptr;  // while RunCompiledRules runs
    MTBase::CReferentStack* tracer_ = nullptr;
};

// A counted handle on an executor.
class CRuleExecutorHandle {
  public:
    CRuleExecutorHandle() = default;
    CRuleExecutorHandle(const CRuleExecutorHandle& other) { Assign(other); }
    CRuleExecutorHandle& operator=(const CRuleExecutorHandle& other) {
        Assign(other);
        return *this;
    }
    ~CRuleExecutorHandle() { Release(); }

    // A new executor with count 1; status 3000 (and no executor) when
    // memory is short.
    void Create(uint8_t runMode, const MTBase::CLexicon& source, const MTBase::CLexicon& target,
                MTBase::CAlignmentRecord* alignment, MTBase::CProcedureImageCache* cache,
                MTBase::CStrFlagListCache* frameValue);
    void Assign(const CRuleExecutorHandle& other);
    void Release();

    CRuleExecutor* Get() const { return body_; }

    // The executor's trace queries; without an executor an empty text,
    // node or path.
    MTBase::CStrDyn FormatTrace() const;
    MTBase::CStrDyn GetCurrentRuleset() const;
    CTreeNode GetRunRoot() const;
    MTBase::CNodePath DescribeCurrentNode() const;
    MTBase::CNodePath DescribeOperandNode() const;
    // The executor's breakpoint name, which the caller may overwrite;
    // without an executor a process-wide string emptied on every call.
    MTBase::CStrDyn& GetBreakpointName();
    CRuleExecutor* operator->() const { return body_; }

    int32_t status = 0;

  private:
    CRuleExecutor* body_ = nullptr;
};
