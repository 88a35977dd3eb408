// CRulesContext: verb-frame actions (slots 25-46) on the frame's verb frame
// (verbframe/verb_frame.h). Without a verb frame a test pushes 0 and an
// action does nothing; MakeStr, MakeNum and MakeAdverb still pop their
// value, AddObjStr and AddObjNum pop nothing.
#include <new>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/context/rules_context.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/tree/group_node.h"
#include "mt/engine/rules/verbframe/frame_words.h"
#include "mt/engine/rules/verbframe/verb_frame.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

namespace {

// The verb's primary reference, source side.
CNodeAddress VerbPrimary() {
    CNodeAddress address;
    address.part = MTBase::kNodeAddressPrimary;
    return address;
}

}  // namespace

// Clearing the pointer matters as much as the delete: the other actions take null to mean that
// there is no verb frame, and a second drop then does nothing.
void CRulesContext::DropVerbFrame() {
    delete frame_->verbFrame;
    frame_->verbFrame = nullptr;
}

// Puts the register and the pattern walker on the same node, so that later tests through either
// one see the object or adverb just found.
void CRulesContext::MoveOnto(const CTreeNode& node) {
    register_ = node;
    frame_->pattern.SetCurrent(node);
}

// Gives an object a new role or preposition. The popped value says which object: a string is
// looked up as a preposition under role 0, another value as a role number. After PushConstant 5
// and Make "with", the object of role 5 gets role 0 and "with". If none is found, nothing changes.
int32_t CRulesContext::Make(int32_t role, const CStrDyn& preposition) {
    Count();
    // Popped before the test for a verb frame, so the stack depth afterwards is the same with and
    // without one.
    const CVarDyn value = Pop();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs == nullptr) return 0;
    const bool found = value.type == MTBase::kVarDynStr
                           ? verbs->FindObject(0, value.ToStrDyn(), false)
                           : verbs->FindObject(value.ToInt(), CStrDyn(), false);
    if (found) {
        verbs->ChangeCurrentObject(role, preposition);
        // Only the walker moves here; register_ keeps its node, unlike in MoveOnto.
        frame_->pattern.SetCurrent(verbs->GetCurrentObjectNode());
    }
    return 0;
}

int32_t CRulesContext::MakeStr(Text preposition) {
    return Make(0, CStrDyn(preposition));
}

int32_t CRulesContext::MakeNum(int32_t role) {
    return Make(role, CStrDyn());
}

int32_t CRulesContext::AddObj(int32_t role, const CStrDyn& preposition) {
    Count();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs == nullptr) return 0;
    // Both values are checked for before the first pop, so a short stack is caught before it is
    // half consumed.
    NeedValues(2);
    // The rule pushes the determiner first and the head second, as in "the", "house", so the head
    // comes off first.
    const CStrDyn head = Pop().ToStrDyn();
    const CStrDyn determiner = Pop().ToStrDyn();
    verbs->AddObject(role, preposition, determiner, head, *frame_);
    return 0;
}

int32_t CRulesContext::AddObjStr(Text preposition) {
    return AddObj(0, CStrDyn(preposition));
}

int32_t CRulesContext::AddObjNum(int32_t role) {
    return AddObj(role, CStrDyn());
}

int32_t CRulesContext::PushCValueStr(Text text) {
    return PushConstantStr(text);
}

int32_t CRulesContext::PushCValueNum(int32_t value) {
    return PushConstantNum(value);
}

// Pushes 1 when the verb has this headword, is not barred by PreventLexical and, if the text
// carried a reflexive marker, also has attribute bit 7. With the marker " oneself", "look oneself"
// is cut to "look" and the bit is asked for; plain "look" skips that test.
int32_t CRulesContext::MatchVerb(Text headword) {
    Count();
    NeedRoom();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs == nullptr) {
        PushTruth(false);
        return 0;
    }
    CStrDyn text(headword);
    // The register moves to the verb even when the match fails; the pattern walker stays where it
    // was.
    register_ = verbs->verb;
    const CNodeAddress primary = VerbPrimary();
    bool reflexiveOk = true;
    MTBase::CLexiconRep* body = executor_->GetSourceLexicon().GetBody();
    if (body != nullptr && body->GetInflector().StripReflexiveMarker(&text)) {
        reflexiveOk = register_.IsAttr(primary, IntQuery(MTBase::kAttrQueryAttrBit, kPosVerb, 7));
    }
    // PreventLexical through the primary reference (the interpreter reads
    // the VerbBar's own value first).
    const int32_t prevent =
        register_.GetAttrValue(primary, MTBase::RuleAttr::PreventLexical).ToInt();
    PushTruth(prevent == 0 && reflexiveOk &&
              register_.IsAttr(primary, TextQuery(MTBase::kAttrQueryHeadword, kPosVerb, text)));
    return 0;
}

int32_t CRulesContext::ChangeVerb(Text headword) {
    Count();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs == nullptr) return 0;
    register_ = verbs->verb;
    // The new word is looked up in the target lexicon, while MatchVerb takes its inflector from
    // the source one.
    register_.ChangeWord(VerbPrimary(), CStrDyn(headword), &executor_->GetTargetLexicon());
    return 0;
}

int32_t CRulesContext::Particle(Text text) {
    Count();
    NeedRoom();
    CVerbFrame* verbs = frame_->verbFrame;
    PushTruth(verbs != nullptr && verbs->IsParticlePreposition(CStrDyn(text)));
    return 0;
}

// Common body of the four object tests. A hit moves register and walker onto the object and pushes
// 1; a miss pushes 0 and leaves both in place. The string forms pass role 0, the number forms an
// empty preposition.
int32_t CRulesContext::FindObject(int32_t role, const CStrDyn& preposition, bool particle) {
    Count();
    NeedRoom();
    CVerbFrame* verbs = frame_->verbFrame;
    const bool found = verbs != nullptr && verbs->FindObject(role, preposition, particle);
    if (found) MoveOnto(verbs->GetCurrentObjectNode());
    PushTruth(found);
    return 0;
}

int32_t CRulesContext::ObjStr(Text preposition) {
    return FindObject(0, CStrDyn(preposition), false);
}

int32_t CRulesContext::ObjNum(int32_t role) {
    return FindObject(role, CStrDyn(), false);
}

int32_t CRulesContext::MatchParticleObjectStr(Text preposition) {
    return FindObject(0, CStrDyn(preposition), true);
}

int32_t CRulesContext::MatchParticleObjectNum(int32_t role) {
    return FindObject(role, CStrDyn(), true);
}

// Commits while the verb frame still exists, then drops it. Until the next InitFrame, object and
// verb tests push 0.
int32_t CRulesContext::FinishFrameRule() {
    Count();
    executor_->CommitRuleChanges(*frame_, executor_->GetAlignment());
    DropVerbFrame();
    return 0;
}

int32_t CRulesContext::DeleteObjectStr(Text preposition) {
    Count();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs == nullptr) return 0;
    const CStrDyn text(preposition);
    if (verbs->FindObject(0, text, false)) {
        // An object wins over an adverb of the same text. The adverb is tried only for a non-empty
        // text, so an empty one can delete nothing but an object.
        verbs->DeleteCurrentObject(*frame_);
    } else if (text.GetLength() != 0 && verbs->FindAdverb(text)) {
        verbs->DeleteAdverb(*frame_);
    }
    return 0;
}

int32_t CRulesContext::DeleteObjectNum(int32_t role) {
    Count();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs != nullptr && verbs->FindObject(role, CStrDyn(), false)) {
        verbs->DeleteCurrentObject(*frame_);
    }
    return 0;
}

// Builds a verb frame on the pattern walker's node, replacing an earlier one, and forgets the rule
// changes noted so far.
int32_t CRulesContext::InitFrame() {
    Count();
    CurrentIntoRegister();
    DropVerbFrame();
    frame_->verbFrame = new (std::nothrow)
        CVerbFrame(register_, &executor_->GetSourceLexicon(), &executor_->GetTargetLexicon());
    frame_->ForgetRuleChanges();
    // A frame that could not be built on this node is dropped at once. Failed allocation and
    // failed building thus both end as a null pointer, the one state the other actions test for.
    if (frame_->verbFrame != nullptr && frame_->verbFrame->failed != 0) DropVerbFrame();
    return 0;
}

int32_t CRulesContext::DeleteParticle() {
    Count();
    if (frame_->verbFrame != nullptr) frame_->verbFrame->DeleteParticle(*frame_);
    return 0;
}

int32_t CRulesContext::AddParticle(Text particle) {
    Count();
    if (frame_->verbFrame != nullptr) frame_->verbFrame->AddParticle(CStrDyn(particle), *frame_);
    return 0;
}

int32_t CRulesContext::Adv(Text adverb) {
    Count();
    NeedRoom();
    CVerbFrame* verbs = frame_->verbFrame;
    const bool found = verbs != nullptr && verbs->FindAdverb(CStrDyn(adverb));
    if (found) MoveOnto(verbs->adverb);
    PushTruth(found);
    return 0;
}

int32_t CRulesContext::MakeAdverb(Text adverb) {
    Count();
    // The pop comes first here too, so a missing verb frame, a number or an unknown adverb still
    // uses up the value.
    const CVarDyn value = Pop();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs != nullptr && value.type == MTBase::kVarDynStr &&
        verbs->FindAdverb(value.ToStrDyn())) {
        // The adverb was found but could not be changed. The exception leaves the rules object's
        // run, and RunCompiledRules turns it into kRuleExecBadCode.
        if (!verbs->MakeAdverb(CStrDyn(adverb))) throw CDorlicException(kDorlicBadOperand);
        MoveOnto(verbs->adverb);
    }
    return 0;
}

// Follows the primary references from the verb down to a word node and puts the walker there. If
// the chain cannot be followed the run stops as bad code; if it yields an empty node the walker
// stays.
int32_t CRulesContext::GotoVerb() {
    Count();
    CVerbFrame* verbs = frame_->verbFrame;
    if (verbs == nullptr) return 0;
    if (!FollowPrimaryRefs(verbs->verb, MTBase::RuleNodeType::WordNode, register_)) {
        throw CDorlicException(kDorlicBadOperand);
    }
    if (!register_.IsEmpty()) frame_->pattern.SetCurrent(register_);
    return 0;
}
