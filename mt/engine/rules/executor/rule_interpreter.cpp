#include <array>
#include <cstdio>

#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/executor/rule_profiler.h"
#include "mt/libraries/objectstate/dyn_trace.h"

using MTBase::CProcedureImage;
using MTBase::CStrDyn;
using MTBase::RuleInstruction;

namespace {

enum : uint8_t {
    kOpJump = 189,
    kOpJumpIfTrue = 190,
    kOpJumpIfFalse = 191,
    kOpReturn = 193,
    kOpCall = 194,
    kOpRuleSucceed = 195,
    kOpCallIntrinsic = 210,
    kOpPushRuleAllowed = 211,
    kOpCallKeyedRules = 214,
    kOpBeginRule = 217,
};

// "Damaged rule code in <procedure> at <position>" to the trace hook.
void TraceDamage(const CStrDyn& procedure, uint32_t position) {
    char text[32];
    std::snprintf(text, sizeof text, " at %u", position);
    CStrDyn message("Damaged rule code in ");
    message.Append(procedure);
    message.Append(CStrDyn(text));
    MTBase::DynTraceMessage(message.GetText());
}

// What the interpreter needs to know of an opcode on every instruction,
// looked up in one table instead of asked through switches.
enum OpcodeTraits : uint8_t {
    // A test that reads the tree or the root's values and changes nothing:
    // the same instruction on the same pattern position answers the same.
    kRepeatableTest = 1,
    // After it the answers of the tests asked before it still hold: a test
    // that only reads, a jump, a rule's bookkeeping.
    kKeepsTestAnswers = 2,
};

constexpr std::array<uint8_t, 256> MakeOpcodeTraits() {
    std::array<uint8_t, 256> traits{};
    constexpr uint8_t kReadOnlyTests[] = {
        17,  // HasAttr
        18,  // IsAttr
        49,  // NotHasAttr
        50,  // NotIsAttr
        22,  // GroupNode
        54,  // NotGroupNode
        23,  // PunctNode
        55,  // NotPunctNode
        25,  // ChildCount
        24,  // GlobalEqual
        56,  // NotGlobalEqual
    };
    for (const uint8_t opcode : kReadOnlyTests)
        traits[opcode] = kRepeatableTest | kKeepsTestAnswers;
    for (const uint8_t opcode :
         {kOpJump, kOpJumpIfTrue, kOpJumpIfFalse, kOpBeginRule, kOpPushRuleAllowed}) {
        traits[opcode] = kKeepsTestAnswers;
    }
    return traits;
}

constexpr std::array<uint8_t, 256> kOpcodeTraits = MakeOpcodeTraits();

bool RepeatableTest(uint8_t opcode) {
    return (kOpcodeTraits[opcode] & kRepeatableTest) != 0;
}

bool KeepsTestAnswers(uint8_t opcode) {
    return (kOpcodeTraits[opcode] & kKeepsTestAnswers) != 0;
}

// The node a profiler line names: the scan walker's, or the pattern
// walker's when the scan walker is not on a node.
CStrDyn ProfilerLabel(const CRuleFrame& frame) {
    const CTreeNode scanned = frame.scan.GetCurrentNode();
    return RuleNodeLabel(scanned.IsEmpty() ? frame.pattern.GetCurrentNode() : scanned);
}

}  // namespace

int32_t CRuleExecutor::Interpret(CRuleFrame** slot) {
    if (slot == nullptr || *slot == nullptr) {
        status_ = 1;
        return kRunEnded;
    }
    CRuleFrame* frame = *slot;
    if (status_ != 0 || frame->image.IsEmpty()) return kRunEnded;

    const MTBase::CProcedureImageRef held = frame->image;
    CProcedureImage* image = frame->image.Get();
    uint32_t pos = frame->position;
    uint32_t firstAllowed = frame->savedFirstAllowed;
    int32_t rule = frame->savedRule;
    int32_t count = 0;
    bool fetched = false;
    // Frames pushed by this call that are still running: the only ones the
    // budget stop may free.
    uint32_t created = 0;
    const int32_t budget = GetRuleOperationBudget();

    auto save = [&] {
        frame->savedFirstAllowed = firstAllowed;
        frame->savedRule = rule;
        frame->savedCount = count;
        frame->position = pos;
    };
    auto stop = [&](int32_t result) {
        *slot = frame;
        return result;
    };
    auto restartPass = [&] {
        pos = image->GetEntryOffset();
        frame->depth = 0;
        if (stepState_ == 2) stepState_ = 1;
    };
    // Leaves the current frame for its caller; false when it is the
    // outermost one (the run has ended).
    auto endFrame = [&] {
        if (stepState_ == 2 || stepState_ == 3) stepState_ = 1;
        if (frame->caller == nullptr) return false;
        CRuleFrame* caller = frame->caller;
        delete frame;
        if (created > 0) --created;
        frame = caller;
        image = frame->image.Get();
        pos = frame->position;
        if (frame->keyedEntry != 0) {
            // Positioned once, when control first comes back to it; a
            // later return from a procedure it calls keeps its walkers.
            frame->keyedEntry = 0;
            frame->StartTraversal();
        }
        if (breakpoint_.GetLength() != 0 && breakpoint_.Equals(frame->name)) {
            stepState_ = 1;
        }
        return true;
    };
    // Goes on to where a jump can go on to (JumpOnward, FalseJumpPast),
    // counting what it passes over as carried out, so that the operation
    // budget stops a run where it would have stopped anyway. Not while
    // stepping, nor where the budget would run out on the way.
    auto passOver = [&](const CProcedureImage::JumpPast& past) {
        if (runMode_ == 2 || (past.tests == 0 && past.jumps == 0)) return;
        const int64_t counted = count + 2 * static_cast<int64_t>(past.tests) + past.jumps;
        if (counted >= budget) return;
        pos = past.to;
        count = static_cast<int32_t>(counted);
        testCounter_ += static_cast<int32_t>(past.tests);
    };
    // The position of the instruction just carried out when it was a test
    // that only reads the tree (see RepeatableTest), else kNoTest.
    constexpr uint32_t kNoTest = UINT32_MAX;
    uint32_t testAt = kNoTest;
    auto damaged = [&](uint32_t at) {
        TraceDamage(frame->name, at);
        status_ = kRuleExecBadCode;
        return stop(kRunEnded);
    };

    testMemo_.Forget();
    for (;;) {
        ++count;
        if (stepState_ == 1 && runMode_ == 2 && fetched) {
            save();
            return stop(kRunPaused);
        }
        const uint32_t at = pos;
        // Decoded once per image; valid while the image lives, which the
        // frame holding it ensures until this instruction is done.
        const RuleInstruction* fetch = image->InstructionAt(at);
        if (fetch == nullptr) {
            // An opcode that is never carried out stops quietly; code that
            // ends or breaks off where an instruction should be is damage.
            if (at >= image->GetCodeLength() ||
                MTBase::RuleOpcodeLayout(image->GetCode()[at]) != nullptr) {
                return damaged(at);
            }
            status_ = kRuleExecBadCode;
            return stop(kRunEnded);
        }
        const RuleInstruction& ins = *fetch;
        fetched = true;
        pos = static_cast<uint32_t>(ins.next);
        const MTBase::RuleOperand& op = ins.operands[0];
        const uint32_t testBefore = testAt;
        testAt = kNoTest;
        if (!KeepsTestAnswers(ins.opcode)) testMemo_.Forget();

        switch (ins.opcode) {
            case kOpJump:
                pos = op.value;
                passOver(image->JumpOnward(at));
                break;
            case kOpJumpIfTrue:
            case kOpJumpIfFalse: {
                if (frame->depth == 0) return damaged(at);
                const bool truth = frame->values[--frame->depth].value != 0;
                if (truth != (ins.opcode == kOpJumpIfTrue)) break;
                pos = op.value;
                // The alternatives of a rule begin with the same tests:
                // those that would fail again are passed over too.
                passOver(!truth && testBefore != kNoTest ? image->FalseJumpPast(testBefore)
                                                         : image->JumpOnward(at));
                break;
            }
            case kOpBeginRule:
                rule = op.value;
                break;
            case kOpPushRuleAllowed: {
                frame->ForgetRuleChanges();
                testCounter_ = 0;
                const uint32_t n = op.value;
                if (!frame->PushTruth(n >= firstAllowed)) return damaged(at);
                rule = static_cast<int32_t>(n);
                if (stepState_ == 0 && n >= firstAllowed && FirebreakOn()) stepState_ = 1;
                break;
            }
            case kOpRuleSucceed: {
                CommitRuleChanges(*frame, alignment_);
                testCounter_ = 0;
                const bool wantLabel = tracer_ != nullptr || (RuleProfilerLogOpen() && !profiling_);
                if (wantLabel) {
                    const CTreeNode scanned = frame->scan.GetCurrentNode();
                    if (tracer_ != nullptr) {
                        tracer_->AddEntry(frame->name, rule,
                                          RuleNodeLabel(frame->pattern.GetCurrentNode()));
                    }
                    if (RuleProfilerLogOpen() && !profiling_) {
                        WriteRuleProfilerLine(
                            frame->name, rule,
                            RuleNodeLabel(scanned.IsEmpty() ? frame->pattern.GetCurrentNode()
                                                            : scanned));
                    }
                }
                if (oneRule_ != 0) {
                    save();
                    return stop(kRunOneRule);
                }
                switch (image->GetTraversalKind()) {
                    case MTBase::kTraversalDepth:
                    case MTBase::kTraversalTop:
                        frame->pattern = frame->scan;
                        frame->pattern.StepForward();
                        firstAllowed = static_cast<uint32_t>(rule) + 1;
                        restartPass();
                        break;
                    case MTBase::kTraversalBottomUp:
                        // Both walkers stand on the pass's node: the later
                        // rules are tried there.
                        frame->pattern = frame->scan;
                        firstAllowed = static_cast<uint32_t>(rule) + 1;
                        restartPass();
                        break;
                    case MTBase::kTraversalRightReduce:
                        for (CTreeNode& slotNode : frame->rack) slotNode.Release();
                        if (frame->passFlag == 0) {
                            frame->pattern = frame->scan;
                            frame->pattern.StepForward();
                            firstAllowed = 0;
                            restartPass();
                        } else {
                            // The reduction ends the called procedure; its
                            // caller starts its own pass again.
                            const int32_t step = stepState_;
                            if (!endFrame()) return stop(kRunEnded);
                            stepState_ = step;
                            firstAllowed = 0;
                            restartPass();
                        }
                        break;
                    default:
                        break;
                }
                break;
            }
            case kOpReturn: {
                firstAllowed = 0;
                if (RuleProfilerLogOpen() && profiling_) {
                    WriteRuleProfilerLine(frame->name, testCounter_, ProfilerLabel(*frame));
                }
                testCounter_ = 0;
                bool next = false;  // restart the pass at the next node
                bool walked = true;
                switch (image->GetTraversalKind()) {
                    case MTBase::kTraversalProcedure:
                    case MTBase::kTraversalUnnamed:
                        break;
                    case MTBase::kTraversalDepth:
                    case MTBase::kTraversalVerbFrame:
                        frame->scan.StepForward();
                        if (frame->scan.Advance()) {
                            frame->pattern = frame->scan;
                            frame->scan.Retreat();
                            next = true;
                        }
                        break;
                    case MTBase::kTraversalRightReduce:
                    case MTBase::kTraversalReduceSet:
                        if (frame->scan.GetState() == kWalkOnNode && frame->passFlag == 0) {
                            frame->pattern = frame->scan;
                            frame->scan.Retreat();
                            next = true;
                        }
                        break;
                    case MTBase::kTraversalTop:
                        frame->scan.StepForward();
                        frame->pattern = frame->scan;
                        frame->pattern.StepForward();
                        next = frame->pattern.GetState() == kWalkOnNode;
                        break;
                    case MTBase::kTraversalBottomUp:
                        frame->scan.Retreat();
                        if (frame->scan.GetState() == kWalkOnNode) {
                            frame->scan.SetCurrent(LastLeafOf(frame->scan.GetCurrentNode()));
                        } else {
                            frame->scan.AscendToParent();
                        }
                        frame->pattern = frame->scan;
                        next = !frame->pattern.GetCurrentNode().GetParent().IsEmpty();
                        break;
                    default:
                        MTBase::DynTraceMessage("not supported yet!");
                        walked = false;
                        break;
                }
                if (!walked) break;
                if (next) {
                    restartPass();
                } else if (!endFrame()) {
                    save();
                    return stop(kRunEnded);
                }
                break;
            }
            case kOpCall: {
                const CStrDyn callee = image->GetConstant(op.value).text;
                if (breakpoint_.GetLength() != 0 && breakpoint_.Equals(callee)) {
                    stepState_ = 1;
                }
                frame->position = pos;
                auto* called = new (std::nothrow)
                    CRuleFrame(db_, callee, frame, frame->scan.GetRoot(), imageCache_, frameValue_);
                if (called == nullptr) {
                    MTBase::DynTraceMessage("Out of memory!");
                    status_ = kRuleExecNoMemory;
                    return stop(kRunEnded);
                }
                if (called->status != 0) {
                    TakeFrameStatus(*called);
                    delete called;
                    return stop(kRunEnded);
                }
                if (image->GetTraversalKind() == MTBase::kTraversalReduceSet) {
                    called->scan = frame->scan;
                    called->pattern = frame->scan;
                    called->pattern.StepForward();
                    called->passFlag = 1;
                }
                frame = called;
                ++created;
                image = frame->image.Get();
                pos = frame->position;
                break;
            }
            case kOpCallKeyedRules: {
                save();
                CRuleFrame* current = frame;
                CallKeyedRules(op.Signed(), current);
                for (CRuleFrame* f = current; f != frame; f = f->caller) ++created;
                frame = current;
                image = frame->image.Get();
                pos = frame->position;
                firstAllowed = frame->savedFirstAllowed;
                rule = frame->savedRule;
                // Control has reached the last frame pushed: its walkers
                // stand where its build placed them.
                frame->keyedEntry = 0;
                if (breakpoint_.GetLength() != 0 && breakpoint_.Equals(frame->name)) {
                    stepState_ = 1;
                }
                if (frame->status != 0) TakeFrameStatus(*frame);
                if (status_ != 0) return stop(kRunEnded);
                break;
            }
            case kOpCallIntrinsic:
                CallIntrinsic(frame->pattern, op.Signed());
                break;
            default: {
                // The three groups share no opcode; tests, the most frequent,
                // are asked first.
                uint32_t testClass = 0;
                if (RepeatableTest(ins.opcode)) {
                    testAt = at;
                    testClass = image->InstructionClass(at);
                    bool truth = false;
                    if (testMemo_.Recall(testClass, truth)) {
                        ++testCounter_;
                        if (!frame->PushTruth(truth)) return damaged(at);
                        break;
                    }
                }
                ValueStep step = ExecuteValueInstruction(*frame, *image, ins);
                if (testClass != 0 && step == ValueStep::kDone) {
                    testMemo_.Keep(testClass, frame->values[frame->depth - 1].value != 0);
                }
                if (step == ValueStep::kNotCarriedOut) {
                    step = ExecuteTreeInstruction(*frame, *image, ins);
                }
                if (step == ValueStep::kNotCarriedOut) {
                    step = ExecuteFrameInstruction(*frame, *image, ins, rule);
                }
                switch (step) {
                    case ValueStep::kDone:
                        break;
                    case ValueStep::kBroken:
                        return damaged(at);
                    case ValueStep::kNotCarriedOut:
                        status_ = kRuleExecBadCode;
                        return stop(kRunEnded);
                }
                break;
            }
        }

        if (count >= budget) {
            status_ = kRuleExecBudget;
            MTBase::DynTraceMessage("Engine could not finish translation of sentence");
            for (; created > 0 && frame->caller != nullptr; --created) {
                CRuleFrame* caller = frame->caller;
                delete frame;
                frame = caller;
            }
            return stop(kRunEnded);
        }
    }
}
