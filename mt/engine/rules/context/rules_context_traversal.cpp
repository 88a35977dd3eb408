// CRulesContext: traversal, pass, intrinsic and keyed-rule operations
// (slots 61, 62, 76, 80 and 86).
//
// W1 is the frame's scan walker, W2 its pattern walker, S the context's
// saved walker. A rules object drives a traversal of kind k as
//   BeginTraversal(k);
//   do { run the rules on W2's node, and after a success again while
//        RuleSucceed(k) answers 1 } while (NextTraversalNode(k));
// which visits the nodes the interpreter's passes visit.
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/context/rules_context.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/libraries/objectstate/dyn_trace.h"

using namespace MTBase;

// Clears the value stack and the return flag, then places both walkers by kind, of which only the
// low byte counts. An unknown kind answers -1, but by then the clearing, and the restore from
// saved_ under passFlag, have already happened.
int32_t CRulesContext::BeginTraversal(int32_t kind) {
    CRuleFrame& f = *frame_;
    f.depth = 0;
    returnFlag = 0;
    // passFlag stays set while a kTraversalReduceSet traversal is under way. A traversal begun
    // meanwhile starts from saved_ instead of placing its walkers afresh. NextTraversalNode leaves
    // saved_ one step behind the reduce set's node, so the forward step brings the pattern walker
    // back onto that node.
    if (f.passFlag != 0) {
        f.scan = saved_;
        f.pattern = saved_;
        f.pattern.StepForward();
    }
    switch (kind & 0xFF) {
        case kTraversalDepth:
        case kTraversalTop:
        case kTraversalVerbFrame:
            if (f.passFlag == 0) f.PlaceWalkers(false, false);
            break;
        case kTraversalRightReduce:
            if (f.passFlag == 0) f.PlaceWalkers(true, false);
            break;
        case kTraversalReduceSet:
            f.passFlag = 1;
            f.PlaceWalkers(true, false);
            saved_ = f.scan;
            break;
        case kTraversalProcedure:
        case kTraversalUnnamed:
            if (f.passFlag != 0) {
                f.pattern = f.scan;
            } else {
                f.PlaceWalkers(true, false);
            }
            break;
        case kTraversalBottomUp:
            f.PlaceWalkers(true, true);
            break;
        default:
            return -1;
    }
    return 0;
}

// Moves the walkers to the next node of the kind's order and answers 1 while there is one. For
// most kinds the scan walker is left one step behind the pattern walker, the position from which
// RuleSucceed finds the node again.
int32_t CRulesContext::NextTraversalNode(int32_t kind) {
    Count();
    CRuleFrame& f = *frame_;
    bool next = false;
    switch (kind & 0xFF) {
        case kTraversalReduceSet:
            if (f.scan.GetState() == kWalkOnNode) {
                f.pattern = f.scan;
                f.scan.Retreat();
                next = true;
            } else {
                // The set is used up. Clearing passFlag lets later traversals place their walkers
                // themselves instead of resuming from saved_.
                f.passFlag = 0;
            }
            saved_ = f.scan;
            break;
        case kTraversalRightReduce:
            if (f.scan.GetState() == kWalkOnNode && f.passFlag == 0) {
                f.pattern = f.scan;
                f.scan.Retreat();
                next = true;
            }
            break;
        case kTraversalDepth:
        case kTraversalVerbFrame:
            if (f.passFlag == 0) {
                // The scan walker rests just before the last node, so it first steps back onto it,
                // then advances to the next one, hands that to the pattern and retreats again.
                f.scan.StepForward();
                next = f.scan.Advance();
                f.pattern = f.scan;
                f.scan.Retreat();
            } else {
                f.pattern.StepForward();
                next = f.pattern.Advance();
            }
            break;
        case kTraversalTop:
            if (f.passFlag == 0) {
                f.scan.StepForward();
                f.pattern = f.scan;
            }
            f.pattern.StepForward();
            if (f.pattern.GetState() == kWalkOnNode) {
                next = true;
            } else if (f.passFlag == 0) {
                f.pattern.Retreat();
            } else {
                f.pattern = saved_;
            }
            break;
        case kTraversalBottomUp: {
            // Children come before their parent, right to left. With a root over A and B(x, y),
            // and y done, the order is x, B, A: a retreat that finds a node drops to its last
            // leaf, and one that finds nothing climbs to the parent.
            f.scan.Retreat();
            CTreeNode taken = f.scan.GetCurrentNode();
            if (taken.IsEmpty()) {
                f.scan.AscendToParent();
                taken = f.scan.GetCurrentNode();
            } else {
                taken = LastLeafOf(taken);
                f.scan.SetCurrent(taken);
            }
            f.pattern = f.scan;
            // A node without a parent is the root, which ends the traversal without being offered
            // to the rules.
            next = f.pattern.GetState() == kWalkOnNode && !taken.IsEmpty() &&
                   !taken.GetParent().IsEmpty();
            break;
        }
        case kTraversalProcedure:
        // These kinds run on a single placement, so there is no next node.
        case kTraversalUnnamed:
            break;
        default:
            DynTraceMessage("not supported yet!");
            break;
    }
    // Values the last rule left on the stack must not reach the rules of the next node.
    f.depth = 0;
    return next ? 1 : 0;
}

// The changes are committed before the walkers are set again, so the next try at this position
// sees the tree as the rule left it. Kinds that fall to the default answer 0, which moves the
// driver on after one success.
int32_t CRulesContext::RuleSucceed(int32_t kind) {
    Count();
    CRuleFrame& f = *frame_;
    executor_->CommitRuleChanges(f, executor_->GetAlignment());
    f.depth = 0;
    switch (kind & 0xFF) {
        case kTraversalDepth:
        case kTraversalTop:
            f.pattern = f.scan;
            f.pattern.StepForward();
            return 1;
        case kTraversalBottomUp:
            // Both walkers stand on the pass's node: the later rules are
            // tried there.
            f.pattern = f.scan;
            return 1;
        case kTraversalRightReduce:
            for (CTreeNode& held : f.rack) held.Release();
            if (f.passFlag == 0) {
                f.pattern = f.scan;
                f.pattern.StepForward();
                return 1;
            }
            // Inside a reduce set one success ends this traversal: the flag is raised and 0 tells
            // the driver not to try the node again.
            returnFlag = 1;
            return 0;
        default:
            return 0;
    }
}

int32_t CRulesContext::CallIntrinsic(int32_t code) {
    Count();
    // Taken before the call, so register_ keeps the node the pattern stood on even if the
    // intrinsic moves the walker.
    register_ = frame_->pattern.GetCurrentNode();
    executor_->CallIntrinsic(frame_->pattern, code);
    return 0;
}

int32_t CRulesContext::CallKeyedRules(int32_t stage, CKeyedRulesCallback* callback) {
    Count();
    if (stage == RuleStage::LexicalRules) {
        // The executor lends this frame a temporary entry and frees only the entry afterwards, so
        // the context's frame lives on.
        executor_->ApplyLexicalPhrasesThrough(frame_, false);
        return 0;
    }
    // The list lives on this call's stack, so the callback must not keep the pointer after it
    // returns.
    CStrList keys(true);
    CollectKeyedRuleKeys(frame_->pattern.GetRoot(), stage, keys);
    if (callback != nullptr) callback->RunKeyedRules(stage, &keys);
    return 0;
}
