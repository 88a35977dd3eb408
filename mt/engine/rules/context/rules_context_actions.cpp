// CRulesContext: attribute, tree and value actions (slots 9-14, 47-60,
// 63-75, 77-79, 81-85 and 88).
#include "mt/engine/rules/context/rules_context.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/tree/punct_kinds.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/verbframe/frame_words.h"

using MTBase::CStrDyn;
using MTBase::CVarDyn;

void CRulesContext::InsertNew(const CTreeNode& node, bool created) {
    register_ = node;
    if (node.IsEmpty()) return;
    frame_->pattern.Insert(node);
    if (created) frame_->AddCreatedNode(node);
}

int32_t CRulesContext::AttrChange(Address address, int32_t query, int32_t pos, const CVarDyn& value,
                                  AttrAction action) {
    Count();
    const CTreeNode& node = CurrentIntoRegister();
    const MTBase::CAttrQuery q = MakeQuery(query, pos, value);
    switch (action) {
        case AttrAction::kSet:
            node.SetAttr(AddressOf(address), q);
            break;
        case AttrAction::kExclude:
            node.ExcludeAttr(AddressOf(address), q);
            break;
        case AttrAction::kSubtract:
            node.SubtractAttr(AddressOf(address), q);
            break;
    }
    return 0;
}

int32_t CRulesContext::SetAttrStr(Address address, int32_t query, int32_t pos, Text text) {
    return AttrChange(address, query, pos, CVarDyn::ConstructStr(CStrDyn(text)), AttrAction::kSet);
}

int32_t CRulesContext::SetAttrNum(Address address, int32_t query, int32_t pos, int32_t value) {
    return AttrChange(address, query, pos, CVarDyn::ConstructInt(value), AttrAction::kSet);
}

int32_t CRulesContext::ExcludeAttrStr(Address address, int32_t query, int32_t pos, Text text) {
    return AttrChange(address, query, pos, CVarDyn::ConstructStr(CStrDyn(text)),
                      AttrAction::kExclude);
}

int32_t CRulesContext::ExcludeAttrNum(Address address, int32_t query, int32_t pos, int32_t value) {
    return AttrChange(address, query, pos, CVarDyn::ConstructInt(value), AttrAction::kExclude);
}

int32_t CRulesContext::SubtractAttrStr(Address address, int32_t query, int32_t pos, Text text) {
    return AttrChange(address, query, pos, CVarDyn::ConstructStr(CStrDyn(text)),
                      AttrAction::kSubtract);
}

int32_t CRulesContext::SubtractAttrNum(Address address, int32_t query, int32_t pos, int32_t value) {
    return AttrChange(address, query, pos, CVarDyn::ConstructInt(value), AttrAction::kSubtract);
}

int32_t CRulesContext::GuessAttrStr(Address address, int32_t query, int32_t pos, int32_t extra,
                                    Text text) {
    Count();
    CurrentIntoRegister().GuessAttr(
        AddressOf(address), MakeQuery(query, pos, CVarDyn::ConstructStr(CStrDyn(text))), extra);
    return 0;
}

int32_t CRulesContext::GuessAttrNum(Address address, int32_t query, int32_t pos, int32_t extra,
                                    int32_t value) {
    Count();
    CurrentIntoRegister().GuessAttr(AddressOf(address),
                                    MakeQuery(query, pos, CVarDyn::ConstructInt(value)), extra);
    return 0;
}

int32_t CRulesContext::PushSynthAttr(Ref ref, Address address, int32_t attr) {
    Count();
    NeedRoom();
    const CTreeNode& node = ResolveIntoRegister(ref);
    if (node.IsEmpty()) {
        Push(CVarDyn());
    } else {
        frame_->PushFrom(node, node.GetAttrValue(AddressOf(address), attr));
    }
    return 0;
}

int32_t CRulesContext::PushStringAttr(Ref ref, Address address, int32_t attr, Text text) {
    Count();
    NeedRoom();
    const CTreeNode& node = ResolveIntoRegister(ref);
    if (node.IsEmpty()) {
        Push(CVarDyn());
    } else {
        frame_->PushFrom(node, node.GetAttrText(AddressOf(address), attr, CStrDyn(text)));
    }
    return 0;
}

int32_t CRulesContext::AddGroup(int32_t type) {
    Count();
    InsertNew(TreeMakeGroupNode(type, CTreeNode()), false);
    return 0;
}

int32_t CRulesContext::AddSourceWord(int32_t pos) {
    Count();
    const CStrDyn word = Pop().ToStrDyn();
    const CTreeNode node =
        TreeMakeWordNode(executor_->GetSourceLexicon().LookupWordNode(word, 0, nullptr));
    InsertNew(node, false);
    if (node.IsEmpty()) return 0;
    const MTBase::CNodeAddress own;
    node.SetAttr(own, MakeQuery(MTBase::kAttrQueryPos, pos, CVarDyn::ConstructInt(0)));
    node.Disambiguate(own, &executor_->GetTargetLexicon(), 0);
    frame_->AddCreatedNode(node);
    return 0;
}

int32_t CRulesContext::AddTargetWord(int32_t pos) {
    Count();
    const CStrDyn word = Pop().ToStrDyn();
    InsertNew(TreeMakeWordNode(LookupTargetSlot(word, static_cast<uint8_t>(pos),
                                                &executor_->GetTargetLexicon(),
                                                &executor_->GetSourceLexicon(), 1)),
              true);
    return 0;
}

int32_t CRulesContext::AddPunctuation(int32_t kind) {
    Count();
    InsertNew(TreeMakePunctNode(PunctKindText(kind)), true);
    return 0;
}

int32_t CRulesContext::AddStringNode() {
    Count();
    InsertNew(TreeMakeStringNode(Pop().ToStrDyn()), true);
    return 0;
}

int32_t CRulesContext::AddAuxNode(int32_t auxType, int32_t rack) {
    Count();
    const CTreeNode& referenced = Rack(rack);
    InsertNew(TreeMakeAuxNode(frame_->pattern.GetRoot(), referenced, auxType), false);
    return 0;
}

int32_t CRulesContext::MoveNode(int32_t rack) {
    Count();
    frame_->pattern.Insert(Rack(rack));
    return 0;
}

int32_t CRulesContext::SetSynthAttr(Address address, int32_t attr) {
    Count();
    const CVarDyn value = Pop();
    const CTreeNode& node = CurrentIntoRegister();
    node.SetAttrValue(AddressOf(address), attr, value);
    frame_->NoteWrite(node);
    return 0;
}

int32_t CRulesContext::PushConstantStr(Text text) {
    Count();
    Push(CVarDyn::ConstructStr(CStrDyn(text)));
    return 0;
}

int32_t CRulesContext::PushConstantNum(int32_t value) {
    Count();
    Push(CVarDyn::ConstructInt(value));
    return 0;
}

int32_t CRulesContext::PushGlobal(int32_t index) {
    Count();
    Push(frame_->root.GetRootValue(index));
    return 0;
}

int32_t CRulesContext::DescendInto() {
    Count();
    frame_->pattern.DescendInto();
    return 0;
}

int32_t CRulesContext::AscendToParent() {
    Count();
    frame_->pattern.AscendToParent();
    return 0;
}

int32_t CRulesContext::SetNodeRack(Ref ref, int32_t rack) {
    Count();
    CTreeNode& slot = Rack(rack);
    register_ = frame_->pattern.TakeNode(RefOf(ref));
    slot = register_;
    return 0;
}

int32_t CRulesContext::AddReference(int32_t rack) {
    Count();
    frame_->pattern.GetCurrentNode().AddReference(Rack(rack));
    return 0;
}

int32_t CRulesContext::SetPrimaryRef(int32_t rack) {
    Count();
    frame_->pattern.GetCurrentNode().SetPrimaryRef(Rack(rack));
    return 0;
}

int32_t CRulesContext::RemoveRef(int32_t rack) {
    Count();
    Rack(rack).RemoveReference(frame_->pattern.GetCurrentNode());
    return 0;
}

int32_t CRulesContext::MoveAllGroup(int32_t /*unused*/) {
    Count();
    for (int32_t i = 0; i < frame_->groupCount; ++i) frame_->pattern.Insert(frame_->groups[i]);
    return 0;
}

int32_t CRulesContext::RemoveAllRef(int32_t rack) {
    Count();
    const CTreeNode& holder = Rack(rack);
    for (int32_t i = 0; i < frame_->groupCount; ++i) holder.RemoveReference(frame_->groups[i]);
    return 0;
}

int32_t CRulesContext::DefAllGroup(Ref ref) {
    Count();
    frame_->groupCount = 0;
    // The list holds 32 nodes; further matches stay in the tree.
    while (frame_->groupCount < static_cast<int32_t>(kRuleNodeRegisters)) {
        register_ = frame_->pattern.TakeNode(RefOf(ref));
        if (register_.IsEmpty()) break;
        frame_->groups[frame_->groupCount++] = register_;
    }
    register_.Release();
    return 0;
}

int32_t CRulesContext::Compare(bool negated) {
    Count();
    NeedValues(2);
    const uint32_t depth = frame_->depth;
    const bool equal = frame_->values[depth - 1].Equals(frame_->values[depth - 2]);
    frame_->depth = depth - 2;
    frame_->PushTruth(equal != negated);
    return 0;
}

int32_t CRulesContext::CompareEqual() {
    return Compare(false);
}

int32_t CRulesContext::CompareNotEqual() {
    return Compare(true);
}

int32_t CRulesContext::Delete() {
    Count();
    CTreeNode node = CurrentIntoRegister();
    frame_->pattern.Retreat();
    frame_->AddConsumedLeaves(node);
    node.Remove();
    return 0;
}

int32_t CRulesContext::Disambiguate(Address address) {
    Count();
    CurrentIntoRegister().Disambiguate(AddressOf(address), &executor_->GetTargetLexicon(), 0);
    return 0;
}

int32_t CRulesContext::PushProdSynth(Address address, int32_t attr, int32_t rack) {
    Count();
    const CTreeNode& held = Rack(rack);
    NeedRoom();
    frame_->PushFrom(held, held.GetAttrValue(AddressOf(address), attr));
    return 0;
}

int32_t CRulesContext::SetNodeRefAttr(Address address, int32_t attr, int32_t rack) {
    Count();
    const int32_t item = frame_->pattern.GetRoot().AddRootItem(Rack(rack));
    frame_->pattern.GetCurrentNode().SetAttrValue(AddressOf(address), attr,
                                                  CVarDyn::ConstructInt(item));
    return 0;
}

int32_t CRulesContext::ClearNodeLists(int32_t /*unused*/) {
    Count();
    frame_->ForgetRuleChanges();
    return 0;
}

int32_t CRulesContext::CD_ChangeWord(Address address) {
    Count();
    const CStrDyn text = Pop().ToStrDyn();
    CurrentIntoRegister().ChangeDictionaryWord(
        AddressOf(address), text, &executor_->GetSourceLexicon(), &executor_->GetTargetLexicon());
    return 0;
}

int32_t CRulesContext::CD_CombineParticle(Address address) {
    Count();
    const CStrDyn text = Pop().ToStrDyn();
    CurrentIntoRegister().CDCombineParticle(
        AddressOf(address), text, &executor_->GetSourceLexicon(), &executor_->GetTargetLexicon());
    return 0;
}

int32_t CRulesContext::CD_CombineParticleAs(Address address, int32_t pos) {
    Count();
    const CStrDyn text = Pop().ToStrDyn();
    CurrentIntoRegister().CDCombineParticleAs(
        AddressOf(address), text, &executor_->GetSourceLexicon(), &executor_->GetTargetLexicon(),
        static_cast<uint8_t>(pos));
    return 0;
}

int32_t CRulesContext::BeginRule(int32_t /*unused*/) {
    Count();
    return 0;
}

int32_t CRulesContext::PopTruth() {
    return Pop().value;
}
