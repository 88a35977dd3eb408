// The base behaviour of the node body's virtual operations.
#include "mt/engine/core/tree_node.h"

using MTBase::CAttrQuery;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

// The base writes nothing to the archive and returns null, so a body kind that has something to
// save must override this.
const CTreeNode* CTreeNodeRep::WriteTo(MTBase::CArchiveWriter&, uint32_t) const {
    return nullptr;
}

// Nothing is taken from the archive, which stays where the caller left it.
CTreeNode* CTreeNodeRep::ReadFrom(MTBase::CArchiveReader&, uint32_t) {
    return nullptr;
}

bool CTreeNodeRep::IsAttr(const CNodeAddress&, const CAttrQuery&) {
    return false;
}

bool CTreeNodeRep::HasAttr(const CNodeAddress&, const CAttrQuery&) {
    return false;
}

// The answer is false for whatever node is passed, even one that holds this same body.
bool CTreeNodeRep::AgreesWith(const CTreeNode&, int32_t, int32_t) {
    return false;
}

bool CTreeNodeRep::AgreesWithNode(const CTreeNode&, int32_t, int32_t) {
    return false;
}

bool CTreeNodeRep::IsParticleOf(const CTreeNode&, CLexicon*) {
    return false;
}

bool CTreeNodeRep::IsParticleOfAs(const CTreeNode&, CLexicon*, int32_t) {
    return false;
}

void CTreeNodeRep::ChangeDictionaryWord(const CNodeAddress&, const CStrDyn&, CLexicon*, CLexicon*) {
}

void CTreeNodeRep::ReplaceDictionaryWord(const CNodeAddress&, const CStrDyn&, CLexicon*,
                                         CLexicon*) {}

void CTreeNodeRep::SetAttr(const CNodeAddress&, const CAttrQuery&) {}

void CTreeNodeRep::ExcludeAttr(const CNodeAddress&, const CAttrQuery&) {}

void CTreeNodeRep::SubtractAttr(const CNodeAddress&, const CAttrQuery&) {}

void CTreeNodeRep::GuessAttr(const CNodeAddress&, const CAttrQuery&, int32_t) {}

void CTreeNodeRep::Disambiguate(const CNodeAddress&, CLexicon*, int32_t) {}

// The node is dropped, not stored: GetPrimaryRef still returns an empty handle after this call.
void CTreeNodeRep::SetPrimaryRef(const CTreeNode&) {}

void CTreeNodeRep::AddReference(const CTreeNode&) {}

// An empty result ends a walk along primary references. PrimaryChildOfType then returns the child
// it found in this node.
CTreeNode CTreeNodeRep::GetPrimaryRef() {
    return CTreeNode();
}

// CTreeNode::Remove tells each former ancestor of a removed node. A body that keeps no references
// has nothing to drop.
void CTreeNodeRep::RemoveReference(const CTreeNode&) {}

CVarDyn CTreeNodeRep::GetAttrValue(const CNodeAddress&, int32_t) {
    return CVarDyn();
}

// Each value comes from GetAttrValue, so a kind that overrides the single read gets the batch read
// as well. `out` needs at least as many elements as `attrs`; elements past that count keep their
// old values.
void CTreeNodeRep::GetAttrValues(const CNodeAddress& address, std::span<const int32_t> attrs,
                                 std::span<CVarDyn> out) {
    for (size_t i = 0; i < attrs.size(); ++i) out[i] = GetAttrValue(address, attrs[i]);
}

void CTreeNodeRep::SetAttrValue(const CNodeAddress&, int32_t, const CVarDyn&) {}

// Values are set one by one in the order of `attrs`, through the overridable SetAttrValue.
// `values` must be at least as long as `attrs`, since its length is not checked.
void CTreeNodeRep::SetAttrValues(const CNodeAddress& address, std::span<const int32_t> attrs,
                                 std::span<const CVarDyn> values) {
    for (size_t i = 0; i < attrs.size(); ++i) SetAttrValue(address, attrs[i], values[i]);
}

CVarDyn CTreeNodeRep::GetAttrText(const CNodeAddress&, int32_t, const CStrDyn&) {
    return CVarDyn();
}

CTreeNode CTreeNodeRep::GetAuxReference() {
    return CTreeNode();
}

int32_t CTreeNodeRep::AddRootItem(const CTreeNode&) {
    return 0;
}

CTreeNode CTreeNodeRep::GetRootItem(int32_t) {
    return CTreeNode();
}

CVarDyn CTreeNodeRep::GetRootValue(int32_t) {
    return CVarDyn();
}

void CTreeNodeRep::SetRootValue(int32_t, const CVarDyn&) {}

// The caller's word info is left as it was passed in, so it must already hold usable values.
void CTreeNodeRep::GetWordInfo(const CNodeAddress&, MTBase::CWordInfo&) {}

MTBase::CWordInfo* CTreeNodeRep::RefWord(const CNodeAddress&) {
    return nullptr;
}

const MTBase::CWordInfo* CTreeNodeRep::PeekWord(const CNodeAddress&) {
    return nullptr;
}

CStrDyn CTreeNodeRep::GetWordTextRef() {
    return CStrDyn();
}

CStrDyn CTreeNodeRep::GetDebugText(int32_t) {
    return CStrDyn();
}

void CTreeNodeRep::SwapSides() {}

// The base adds no headword of its own and only passes the list on to the direct children, in
// order. An override that still wants its subtree collected has to call this or walk the children
// itself.
void CTreeNodeRep::CollectHeadwords(MTBase::CStrList& list, int32_t side) {
    // A handle on each child keeps it while a kind's collection runs.
    for (CTreeNode child = firstChild; !child.IsEmpty(); child.MoveToNextSibling()) {
        child.GetRep()->CollectHeadwords(list, side);
    }
}

void CTreeNodeRep::ChangeWord(const CNodeAddress&, const CStrDyn&, CLexicon*) {}

void CTreeNodeRep::GetTranslationUnit(MTBase::CTranslationSlot&) {}

// The text is the tagged node type number alone; children and references are not written.
CStrDyn CTreeNodeRep::WriteText() {
    CStrDyn text;
    text.AppendTagged(CStrDyn::ConstructFromLong(GetNodeType()));
    return text;
}

// The text is not consumed, not even the type number that WriteText puts there.
void CTreeNodeRep::ReadText(CStrDyn&) {}
