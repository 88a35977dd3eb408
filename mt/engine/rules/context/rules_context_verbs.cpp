// CRulesContext: verb-frame actions (slots 25-46).
#include "mt/engine/rules/context/rules_context.h"
#include "mt/engine/rules/executor/rule_executor.h"

using MTBase::CStrDyn;
using MTBase::CVarDyn;

int32_t CRulesContext::MakeStr(Text /*preposition*/) {
    Count();
    Pop();
    return 0;
}

int32_t CRulesContext::MakeNum(int32_t /*role*/) {
    Count();
    Pop();
    return 0;
}

int32_t CRulesContext::AddObjStr(Text /*preposition*/) {
    Count();
    return 0;
}

int32_t CRulesContext::AddObjNum(int32_t /*role*/) {
    Count();
    return 0;
}

int32_t CRulesContext::PushCValueStr(Text text) {
    Count();
    Push(CVarDyn::ConstructStr(CStrDyn(text)));
    return 0;
}

int32_t CRulesContext::PushCValueNum(int32_t value) {
    Count();
    Push(CVarDyn::ConstructInt(value));
    return 0;
}

int32_t CRulesContext::MatchVerb(Text /*headword*/) {
    Count();
    PushTruth(false);
    return 0;
}

int32_t CRulesContext::ChangeVerb(Text /*headword*/) {
    Count();
    return 0;
}

int32_t CRulesContext::Particle(Text /*text*/) {
    Count();
    PushTruth(false);
    return 0;
}

int32_t CRulesContext::ObjStr(Text /*preposition*/) {
    Count();
    PushTruth(false);
    return 0;
}

int32_t CRulesContext::ObjNum(int32_t /*role*/) {
    Count();
    PushTruth(false);
    return 0;
}

int32_t CRulesContext::FinishFrameRule() {
    Count();
    executor_->CommitRuleChanges(*frame_, executor_->GetAlignment());
    return 0;
}

int32_t CRulesContext::DeleteObjectStr(Text /*preposition*/) {
    Count();
    return 0;
}

int32_t CRulesContext::DeleteObjectNum(int32_t /*role*/) {
    Count();
    return 0;
}

int32_t CRulesContext::InitFrame() {
    Count();
    CurrentIntoRegister();
    frame_->createdNodes.RemoveAll();
    frame_->consumedLeaves.RemoveAll();
    return 0;
}

int32_t CRulesContext::DeleteParticle() {
    Count();
    return 0;
}

int32_t CRulesContext::MatchParticleObjectStr(Text /*preposition*/) {
    Count();
    PushTruth(false);
    return 0;
}

int32_t CRulesContext::MatchParticleObjectNum(int32_t /*role*/) {
    Count();
    PushTruth(false);
    return 0;
}

int32_t CRulesContext::AddParticle(Text /*particle*/) {
    Count();
    return 0;
}

int32_t CRulesContext::Adv(Text /*adverb*/) {
    Count();
    PushTruth(false);
    return 0;
}

int32_t CRulesContext::MakeAdverb(Text /*adverb*/) {
    Count();
    Pop();
    return 0;
}

int32_t CRulesContext::GotoVerb() {
    Count();
    return 0;
}

int32_t CRulesContext::AddTargetWord(int32_t /*pos*/) {
    Count();
    Pop();
    return 0;
}

int32_t CRulesContext::Delete() {
    Count();
    CTreeNode node = CurrentIntoRegister();
    frame_->pattern.Retreat();
    node.Remove();
    return 0;
}
