// The handle's attribute operations and its forwarders to the body's
// virtual operations.
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/tree_node.h"

using MTBase::CAttrQuery;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

namespace {

// Calls `slot` (node body, address without path) on the node that the
// address's path reaches from `self`; `empty` when it reaches none. A
// handle keeps the node while the slot runs.
template <typename Result, typename Slot>
Result AtAddress(const CTreeNode& self, const CNodeAddress& address, Result empty, Slot slot) {
    // The body gets the caller's address as it stands here, so neither a tree walk nor a copy of
    // the address is made.
    if (address.path.GetBody() == nullptr) {
        // The node itself (the rules ask this most): the address is already
        // one without a path.
        const CTreeNode target = self;
        // An empty handle has no body to call, so the caller's `empty` value is the answer and
        // GetRep is not dereferenced.
        if (target.IsEmpty()) return empty;
        return slot(*target.GetRep(), address);
    }
    // The path is resolved from `self`, not from the root of the tree. A path that leads nowhere,
    // such as a step to item 2 under a node with one child, ends in the `empty` answer below.
    const CTreeNode target = self.GetNodeAt(address.path);
    if (target.IsEmpty()) return empty;
    // The path was relative to `self` and is used up once the target is found, so the body gets a
    // fresh address whose path stays empty. The caller's address is const and keeps its path.
    CNodeAddress own;
    // Everything but the path is copied by hand. A field added to CNodeAddress must be copied here
    // too, or it would reach the body only when the address has no path.
    own.reserved = address.reserved;
    own.part = address.part;
    own.side = address.side;
    own.pairIndex = address.pairIndex;
    own.translationIndex = address.translationIndex;
    own.nameIndex = address.nameIndex;
    return slot(*target.GetRep(), own);
}

}  // namespace

// False also stands for an address that reaches no node, so a caller cannot tell that case from a
// plain no.
bool CTreeNode::IsAttr(const CNodeAddress& address, const CAttrQuery& query) const {
    return AtAddress(*this, address, false, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        return node.IsAttr(own, query);
    });
}

bool CTreeNode::HasAttr(const CNodeAddress& address, const CAttrQuery& query) const {
    return AtAddress(*this, address, false, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        return node.HasAttr(own, query);
    });
}

// Gives an empty CVarDyn when the address reaches no node.
CVarDyn CTreeNode::GetAttrValue(const CNodeAddress& address, int32_t attr) const {
    return AtAddress(*this, address, CVarDyn(), [&](CTreeNodeRep& node, const CNodeAddress& own) {
        return node.GetAttrValue(own, attr);
    });
}

CVarDyn CTreeNode::GetAttrText(const CNodeAddress& address, int32_t attr,
                               const CStrDyn& text) const {
    return AtAddress(*this, address, CVarDyn(), [&](CTreeNodeRep& node, const CNodeAddress& own) {
        return node.GetAttrText(own, attr, text);
    });
}

// When no node is reached, `out` stays as the caller passed it, so it should hold usable values
// beforehand.
void CTreeNode::GetWordInfo(const CNodeAddress& address, MTBase::CWordInfo& out) const {
    // AtAddress must have a result to return, and void cannot be the type of its `empty`
    // parameter. The 0 here and in the other void operations is a dummy that is thrown away.
    AtAddress(*this, address, 0, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        node.GetWordInfo(own, out);
        return 0;
    });
}

void CTreeNode::GuessAttr(const CNodeAddress& address, const CAttrQuery& query,
                          int32_t extra) const {
    AtAddress(*this, address, 0, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        node.GuessAttr(own, query, extra);
        return 0;
    });
}

void CTreeNode::Disambiguate(const CNodeAddress& address, CLexicon* lexicon, int32_t flag) const {
    AtAddress(*this, address, 0, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        node.Disambiguate(own, lexicon, flag);
        return 0;
    });
}

// The method is const because the handle itself does not change; the write goes to the body it
// points to. A write to an address that reaches no node is dropped without a sign to the caller.
void CTreeNode::SetAttrValue(const CNodeAddress& address, int32_t attr,
                             const CVarDyn& value) const {
    AtAddress(*this, address, 0, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        node.SetAttrValue(own, attr, value);
        return 0;
    });
}

void CTreeNode::SetAttr(const CNodeAddress& address, const CAttrQuery& query) const {
    AtAddress(*this, address, 0, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        node.SetAttr(own, query);
        return 0;
    });
}

void CTreeNode::ExcludeAttr(const CNodeAddress& address, const CAttrQuery& query) const {
    AtAddress(*this, address, 0, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        node.ExcludeAttr(own, query);
        return 0;
    });
}

void CTreeNode::SubtractAttr(const CNodeAddress& address, const CAttrQuery& query) const {
    AtAddress(*this, address, 0, [&](CTreeNodeRep& node, const CNodeAddress& own) {
        node.SubtractAttr(own, query);
        return 0;
    });
}

// For IsFromPhrase the two nodes agree when they share at least one of the conjugation codes; any
// other code is decided by the body. `flag` matters only in the second case.
bool CTreeNode::AgreesWith(const CTreeNode& other, int32_t attr, int32_t flag) const {
    // An empty handle agrees with nothing, whatever the code.
    if (body_ == nullptr) return false;
    if (attr != MTBase::RuleAttr::IsFromPhrase) return body_->AgreesWithNode(other, attr, flag);
    const CNodeAddress own;
    const CVarDyn isTrue = CVarDyn::ConstructInt(MTBase::RuleValue::True);
    // The loop counts through the codes, so it relies on the conjugation codes lying in one
    // unbroken run from CWFirstSingular to CWThirdPlural. A code inserted between them would join
    // the test.
    for (int32_t code = MTBase::RuleAttr::CWFirstSingular; code <= MTBase::RuleAttr::CWThirdPlural;
         ++code) {
        // Both nodes must hold True for the same code: third singular on one and first plural on
        // the other is no match. The other node is asked only when this one holds True.
        if (GetAttrValue(own, code).Equals(isTrue) &&
            other.GetAttrValue(own, code).Equals(isTrue)) {
            return true;
        }
    }
    return false;
}

// An empty handle reports type 0. The forwarders below likewise answer for an empty handle with
// false, 0 or an empty object, or do nothing.
int32_t CTreeNode::GetNodeType() const {
    return body_ != nullptr ? body_->GetNodeType() : 0;
}

// Here `flag` comes before `attr`, the reverse of AgreesWith above. Both are int32_t, so the
// compiler will not notice swapped arguments.
bool CTreeNode::AgreesWithBody(const CTreeNode& other, int32_t flag, int32_t attr) const {
    return body_ != nullptr && body_->AgreesWith(other, flag, attr);
}

bool CTreeNode::IsParticleOf(const CTreeNode& other, CLexicon* lexicon) const {
    return body_ != nullptr && body_->IsParticleOf(other, lexicon);
}

bool CTreeNode::IsParticleOfAs(const CTreeNode& other, CLexicon* lexicon, int32_t code) const {
    return body_ != nullptr && body_->IsParticleOfAs(other, lexicon, code);
}

// Unlike the attribute operations, this hands the address to this node's own body with its path
// still in it, so the path is not resolved here.
void CTreeNode::ChangeDictionaryWord(const CNodeAddress& address, const CStrDyn& text,
                                     CLexicon* source, CLexicon* target) const {
    if (body_ != nullptr) body_->ChangeDictionaryWord(address, text, source, target);
}

// The address goes on whole here too, path included.
void CTreeNode::ReplaceDictionaryWord(const CNodeAddress& address, const CStrDyn& text,
                                      CLexicon* source, CLexicon* target) const {
    if (body_ != nullptr) body_->ReplaceDictionaryWord(address, text, source, target);
}

void CTreeNode::SetPrimaryRef(const CTreeNode& node) const {
    if (body_ != nullptr) body_->SetPrimaryRef(node);
}

void CTreeNode::AddReference(const CTreeNode& node) const {
    if (body_ != nullptr) body_->AddReference(node);
}

CTreeNode CTreeNode::GetPrimaryRef() const {
    return body_ != nullptr ? body_->GetPrimaryRef() : CTreeNode();
}

CTreeNode CTreeNode::GetAuxReference() const {
    return body_ != nullptr ? body_->GetAuxReference() : CTreeNode();
}

void CTreeNode::RemoveReference(const CTreeNode& node) const {
    if (body_ != nullptr) body_->RemoveReference(node);
}

CStrDyn CTreeNode::GetWordTextRef() const {
    return body_ != nullptr ? body_->GetWordTextRef() : CStrDyn();
}

CStrDyn CTreeNode::GetDebugText(int32_t flag) const {
    return body_ != nullptr ? body_->GetDebugText(flag) : CStrDyn();
}

CVarDyn CTreeNode::GetRootValue(int32_t index) const {
    return body_ != nullptr ? body_->GetRootValue(index) : CVarDyn();
}

void CTreeNode::SetRootValue(int32_t index, const CVarDyn& value) const {
    if (body_ != nullptr) body_->SetRootValue(index, value);
}

void CTreeNode::CollectHeadwords(MTBase::CStrList& list, int32_t side) const {
    if (body_ != nullptr) body_->CollectHeadwords(list, side);
}

// As with the dictionary operations, the path in the address is left for the body to deal with.
void CTreeNode::ChangeWord(const CNodeAddress& address, const CStrDyn& text,
                           CLexicon* lexicon) const {
    if (body_ != nullptr) body_->ChangeWord(address, text, lexicon);
}

// An empty handle leaves `out` unchanged.
void CTreeNode::GetTranslationUnit(MTBase::CTranslationSlot& out) const {
    if (body_ != nullptr) body_->GetTranslationUnit(out);
}

int32_t CTreeNode::AddRootItem(const CTreeNode& node) const {
    return body_ != nullptr ? body_->AddRootItem(node) : 0;
}

CTreeNode CTreeNode::GetRootItem(int32_t index) const {
    return body_ != nullptr ? body_->GetRootItem(index) : CTreeNode();
}
