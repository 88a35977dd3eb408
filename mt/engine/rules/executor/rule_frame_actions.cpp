// The interpreter's verb-frame instructions: they work on the frame's verb
// frame (verbframe/verb_frame.h), which InitFrame builds over the pattern
// walker's node and FinishFrameRule ends.
#include <new>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/executor/rule_profiler.h"
#include "mt/engine/rules/tree/group_node.h"
#include "mt/engine/rules/verbframe/frame_words.h"
#include "mt/engine/rules/verbframe/verb_frame.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
using MTBase::RuleInstruction;
using MTBase::RuleOperand;

namespace {

// A rule value read as a verb-frame object selector: a text selects by
// preposition (role 0), anything else by role.
struct ObjectSelector {
    // The constant 1051 gives role 1051 with empty text; "a" gives role 0 with text "a". An
    // integer 0 and an empty text both end up as role 0 with no text, which DeleteObject has to
    // tell apart from a real preposition.
    explicit ObjectSelector(const CVarDyn& value) {
        if (value.type == MTBase::kVarDynStr) {
            text = value.ToStrDyn();
        } else {
            role = value.ToInt();
        }
    }
    int32_t role = 0;
    CStrDyn text;
};

// The verb's primary reference, source side.
CNodeAddress VerbPrimaryAddress() {
    CNodeAddress address;
    address.part = MTBase::kNodeAddressPrimary;
    return address;
}

}  // namespace

// Does nothing when there is no verb frame. The pointer is cleared because the other instructions
// take null to mean that no clause is being worked on.
void CRuleExecutor::DropVerbFrame(CRuleFrame& frame) {
    delete frame.verbFrame;
    frame.verbFrame = nullptr;
}

// Interpret asks this group last, after the value and tree instructions. kBroken ends the run as
// damaged code, kNotCarriedOut ends it with the same status but no trace message. The opcodes here
// are not among those that keep test answers, so remembered answers are forgotten before each one
// runs.
CRuleExecutor::ValueStep CRuleExecutor::ExecuteFrameInstruction(CRuleFrame& frame,
                                                                MTBase::CProcedureImage& image,
                                                                const RuleInstruction& ins,
                                                                int32_t rule) {
    // Read once on entry, so it dangles as soon as DropVerbFrame has run; InitFrame and
    // FinishFrameRule must not use it after that.
    CVerbFrame* verbs = frame.verbFrame;
    CTreeWalker& walker = frame.pattern;
    const CVarDyn constant = image.GetConstant(ins.operands[0].value);
    // The count goes into testCounter_, which Interpret writes to the profiler line at Return. A
    // sixth value on the stack is refused and becomes kBroken.
    auto pushTruth = [&](bool truth, bool counted = true) {
        if (counted) ++testCounter_;
        return frame.PushTruth(truth) ? ValueStep::kDone : ValueStep::kBroken;
    };
    auto pop = [&](CVarDyn& value) {
        if (frame.depth == 0) return false;
        value = frame.values[--frame.depth];
        return true;
    };

    switch (ins.opcode) {
        case 106: {  // InitFrame
            // A second InitFrame without a FinishFrameRule between them would otherwise leak the
            // first verb frame.
            DropVerbFrame(frame);
            frame.verbFrame =
                new (std::nothrow) CVerbFrame(walker.GetCurrentNode(), &source_, &target_);
            // Records left by an earlier rule are discarded here, not committed, so the next
            // commit covers only what is done from this point on.
            frame.ForgetRuleChanges();
            // A failed build and a lack of memory both leave the pointer null. The procedure goes
            // on regardless: MatchVerb then pushes false, and the editing instructions change
            // nothing.
            if (frame.verbFrame != nullptr && frame.verbFrame->failed != 0) DropVerbFrame(frame);
            return ValueStep::kDone;
        }
        case 99: {  // MatchVerb
            if (verbs == nullptr) return pushTruth(false, false);
            // The list belongs to the executor, so a clause that has been finished stays refused
            // even after a new InitFrame builds another verb frame over it.
            for (uint32_t i = 0; i < finishedVerbs_.GetSize(); ++i) {
                if (finishedVerbs_.GetAt(i).node.IsSame(verbs->clause)) return pushTruth(false);
            }
            const CTreeNode& verb = verbs->verb;
            const CNodeAddress primary = VerbPrimaryAddress();
            CStrDyn headword = constant.ToStrDyn();
            bool reflexiveOk = true;
            MTBase::CLexiconRep* body = source_.GetBody();
            // Stripping shortens headword in place: with the marker " oneself", "look oneself" is
            // compared as "look", but the verb must then also answer the attribute-bit query with
            // 7.
            if (body != nullptr && body->GetInflector().StripReflexiveMarker(&headword)) {
                reflexiveOk =
                    verb.IsAttr(primary, IntQuery(MTBase::kAttrQueryAttrBit, kPosVerb, 7));
            }
            const int32_t prevent =
                verb.GetAttrValue(CNodeAddress(), MTBase::RuleAttr::PreventLexical).ToInt();
            return pushTruth(
                prevent == 0 && reflexiveOk &&
                verb.IsAttr(primary, TextQuery(MTBase::kAttrQueryHeadword, kPosVerb, headword)));
        }
        case 102:    // Obj
        case 108: {  // MatchParticleObject
            if (verbs == nullptr) return pushTruth(false);
            const ObjectSelector selector(constant);
            // The two opcodes differ only in the last argument. A successful find also selects the
            // current object, which the next call reads; on failure the walker stays where it was.
            if (!verbs->FindObject(selector.role, selector.text, ins.opcode == 108)) {
                return pushTruth(false);
            }
            walker.SetCurrent(verbs->GetCurrentObjectNode());
            return pushTruth(true);
        }
        case 110:  // Adv
            if (verbs == nullptr || constant.type != MTBase::kVarDynStr ||
                !verbs->FindAdverb(constant.ToStrDyn())) {
                return pushTruth(false);
            }
            walker.SetCurrent(verbs->adverb);
            return pushTruth(true);
        case 101:  // Particle
            return pushTruth(verbs != nullptr && verbs->IsParticlePreposition(constant.ToStrDyn()));
        case 96: {  // Make
            CVarDyn value;
            // The value is popped before the verb frame is checked, so the stack depth afterwards
            // is the same with or without a frame.
            if (!pop(value)) return ValueStep::kBroken;
            // The popped value says which object to find, the constant what it becomes:
            // PushConstant 1051 then Make "a" turns the direct object into a prepositional one
            // with "a".
            const ObjectSelector selector(value);
            if (verbs == nullptr || !verbs->FindObject(selector.role, selector.text, false)) {
                return ValueStep::kDone;
            }
            const ObjectSelector made(constant);
            verbs->ChangeCurrentObject(made.role, made.text);
            walker.SetCurrent(verbs->GetCurrentObjectNode());
            return ValueStep::kDone;
        }
        case 111: {  // MakeAdverb
            CVarDyn value;
            if (!pop(value)) return ValueStep::kBroken;
            if (verbs != nullptr && value.type == MTBase::kVarDynStr &&
                constant.type == MTBase::kVarDynStr && verbs->FindAdverb(value.ToStrDyn())) {
                // An adverb that is not found is simply skipped, but one that is found and cannot
                // be changed, as when its primary references loop, stops the run.
                if (!verbs->MakeAdverb(constant.ToStrDyn())) return ValueStep::kBroken;
                walker.SetCurrent(verbs->adverb);
            }
            return ValueStep::kDone;
        }
        case 97: {  // AddObj: head on top, determiner below
            // Without a verb frame the two values are dropped all the same,
            // so that they cannot pile up on the stack.
            CVarDyn head;
            CVarDyn determiner;
            if (verbs == nullptr) {
                // The results are ignored, so a short stack is tolerated here, while with a verb
                // frame it is kBroken. From a, b, c the head is c, the determiner b, and a
                // remains.
                pop(head);
                pop(determiner);
                return ValueStep::kDone;
            }
            if (!pop(head) || !pop(determiner)) return ValueStep::kBroken;
            const ObjectSelector selector(constant);
            verbs->AddObject(selector.role, selector.text, determiner.ToStrDyn(), head.ToStrDyn(),
                             frame);
            return ValueStep::kDone;
        }
        case 105: {  // DeleteObject
            if (verbs == nullptr) return ValueStep::kDone;
            const ObjectSelector selector(constant);
            if (verbs->FindObject(selector.role, selector.text, false)) {
                verbs->DeleteCurrentObject(frame);
            } else if (selector.role == 0 && selector.text.GetLength() != 0 &&
                       verbs->FindAdverb(selector.text)) {
                verbs->DeleteAdverb(frame);
            }
            return ValueStep::kDone;
        }
        case 107:  // DeleteParticle
            if (verbs != nullptr) verbs->DeleteParticle(frame);
            return ValueStep::kDone;
        case 109:  // AddParticle
            if (verbs != nullptr) verbs->AddParticle(constant.ToStrDyn(), frame);
            return ValueStep::kDone;
        case 100: {  // ChangeVerb
            if (verbs == nullptr) return ValueStep::kDone;
            const CNodeAddress primary = VerbPrimaryAddress();
            verbs->verb.ChangeWord(primary, constant.ToStrDyn(), &target_);
            const bool logOpen = RuleVerbFrameLogOpen();
            if (tracer_ != nullptr || logOpen) {
                // The label is read back from the verb after the change instead of being copied
                // from the constant, and only when a tracer or the log will use it.
                const CStrDyn changed =
                    verbs->verb.GetAttrValue(primary, MTBase::RuleAttr::Word).ToStrDyn();
                if (tracer_ != nullptr) tracer_->AddEntry(frame.name, rule, changed);
                if (logOpen) WriteVerbFrameLine(frame.name, rule, changed);
            }
            return ValueStep::kDone;
        }
        case 112: {  // GotoVerb
            if (verbs == nullptr) return ValueStep::kDone;
            CTreeNode node;
            // Primary references that loop make this fail and end the run as bad code. A walk that
            // succeeds without finding a word leaves the walker in place.
            if (!FollowPrimaryRefs(verbs->verb, MTBase::RuleNodeType::WordNode, node)) {
                return ValueStep::kBroken;
            }
            if (!node.IsEmpty()) walker.SetCurrent(node);
            return ValueStep::kDone;
        }
        case 104:  // FinishFrameRule
            // The commit happens even without a verb frame.
            CommitRuleChanges(frame, alignment_);
            if (verbs != nullptr) {
                // The clause is copied into the list before the drop, because verbs is deleted by
                // it. The text stays empty, as MatchVerb compares only the node.
                finishedVerbs_.Add(CObjectNodePair{CStrDyn(), verbs->clause});
                DropVerbFrame(frame);
            }
            return ValueStep::kDone;
        default:
            return ValueStep::kNotCarriedOut;
    }
}
