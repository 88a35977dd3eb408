// CTreeNode: the handle of a parse-tree node; CTreeNodeRep: the base of every
// node body.
//
// Contract:
// - This is the engine's one parse-tree node handle. It sits in the engine
//   core so that everything below the parse tree (antecedent tables,
//   alignment records, the lexicon, the inflectors) can hold and ask nodes;
//   the node kinds live in the rules layer (mt/engine/rules/tree/) and are
//   reached from here only through the virtual operations and node-type
//   codes, never by casts.
// - A handle is {status, body}. The body counts in `refcount` every handle
//   and every counted link that points at it (a plain unsigned count: the
//   engine admits one call at a time, and a tree is used by one thread).
// - A handle without a body is the empty node; every operation accepts it
//   and answers the empty result (0, false, the empty handle, the empty
//   string, the empty value) without changing anything.
// - Both classes are in the global namespace. MTBase::CTreeNodeRep is the
//   unrelated generic tree value: code inside namespace MTBase writes
//   ::CTreeNode and ::CTreeNodeRep, and no file naming them uses
//   `using namespace MTBase`.
//
// Tree links. A body holds a counted link to its parent, to its first child
// and to its next sibling, and an uncounted pointer to its previous sibling.
// So a child keeps its parent alive, and a node that sits in a tree has a
// refcount of at least its child count plus one (the parent's first-child
// link or the previous sibling's next-sibling link). The children of a node
// form one chain whose length is the child count; every child's parent link
// and previous-sibling pointer point back. A first-child link carries the
// status of the handle that was inserted, next-sibling links status 0, a
// parent link the status of the parent's link or handle used when linking.
//
// Release. When a handle or link drops a body's count to its child count,
// only the children's parent links still hold it: nothing outside can reach
// it, so the body is dismantled (children whose only holder it was go the
// same way) and freed. Dismantling runs from a work list threaded through
// the bodies, so trees of any depth and width die without recursion. A
// child held by an outside handle survives, detached, when its tree dies.
//
// Bodies come from the small-block pool (CMTAllocator) through the class's
// non-throwing operator new: `new Kind(...)` answers null when memory is
// short, and a handle on null is the empty node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/node_address.h"
#include "mt/libraries/objectstate/node_path.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {
class CArchiveReader;
class CArchiveWriter;
class CLexicon;
class CStrList;
class CTranslationSlot;
class CWordInfo;
}  // namespace MTBase

class CTreeNodeRep;

// The path step that CNodePath does not name: the first child of type
// `arg` of the node, then of its primary reference, and so on along the
// primary references (ResolvePath).
inline constexpr int32_t kNodeStepPrimaryChild = 5;

class CTreeNode {
  public:
    CTreeNode() = default;
    // Takes `body` (null: the empty node), adding a reference; status 0.
    explicit CTreeNode(CTreeNodeRep* body);
    // Shares the other's body and copies its status.
    CTreeNode(const CTreeNode& other);
    CTreeNode& operator=(const CTreeNode& other) {
        Assign(other);
        return *this;
    }
    ~CTreeNode() { Release(); }

    // Copies the other's status; when the bodies differ, also shares the
    // other's body and releases the old one. `other` may live inside the
    // body released.
    void Assign(const CTreeNode& other);
    // Makes `body` (null: none) this handle's body, adding a reference and
    // releasing the old one; nothing when it is the body already. The status
    // stays.
    void Attach(CTreeNodeRep* body);
    // Drops this handle's reference (see Release in the file comment); the
    // handle is then empty. The status stays.
    void Release();
    // Release, out of line: what code holding many handles calls when one
    // goes out of use.
    void ReleaseHandle();

    bool IsEmpty() const { return body_ == nullptr; }
    // The body, null for the empty node. It lives while this handle holds it.
    CTreeNodeRep* GetRep() const { return body_; }
    bool IsSame(const CTreeNode& other) const { return body_ == other.body_; }

    // --- Navigation. Each answers a new handle, empty when there is no such
    // node. Parent, first child and next sibling carry their link's status;
    // the others status 0 unless said otherwise.
    CTreeNode GetParent() const;
    CTreeNode GetFirstChild() const;
    CTreeNode GetNextSibling() const;
    CTreeNode GetPrevSibling() const;
    CTreeNode GetLastChild() const;
    // Child n counted from 1 (n of 1 or less: the first-child link itself);
    // empty past the last child.
    CTreeNode GetChild(int32_t n) const;
    // The highest ancestor; a copy of this handle when it has no parent.
    CTreeNode GetTopmost() const;
    // The number of ancestors.
    int32_t GetDepth() const;
    // The 1-based position among the parent's children; 0 without a parent.
    int32_t GetChildIndex() const;
    // The child indexes from the topmost ancestor down, joined by "." ("3.1"
    // for the first child of the root's third child); empty without a
    // parent.
    MTBase::CStrDyn GetIndexPath() const;
    // Replaces this handle's body by its next sibling (the link's status
    // too); empty at the end of the chain.
    void MoveToNextSibling();
    int32_t GetChildCount() const;

    // Whether this node keeps `other` alive once the tree around it is
    // released: `other` is this node, lies below it, or is reached from
    // them through group references (GetHeldNodes) and what lies below the
    // nodes referenced. Parent and sibling links hold nothing here, since
    // the release of a tree undoes them. A counted link from `other` to
    // this node would close a loop that no release undoes.
    bool KeepsAlive(const CTreeNodeRep* other) const;

    // --- Structure changes. This handle names the node acted on; `node` is
    // the node linked. A change that would put a node next to or under
    // itself or one of its descendants does nothing, as does any change on
    // an empty handle or with an empty node, and one that would put `node`
    // under a node it keeps alive through references (KeepsAlive).
    //
    // Links `node` just before this node, under this node's parent (nothing
    // without a parent). A linked `node` is first taken out with Remove.
    void InsertBefore(const CTreeNode& node);
    // Links `node` just after this node, under this node's parent (nothing
    // without a parent). A linked `node` is first taken out with Remove.
    void InsertAfter(const CTreeNode& node);
    // Makes `node` the first child. A linked `node` is first taken out with
    // Remove.
    void PrependChild(const CTreeNode& node);
    // Makes `node` the last child. A linked `node` is first taken out with
    // Remove.
    void AppendChild(const CTreeNode& node);
    // AppendChild for callers appending many children: `last` is the child
    // appended before (or empty) and becomes `node`. When `last` is still
    // this node's last child, `node` goes after it without walking the
    // children.
    void AppendChild(const CTreeNode& node, CTreeNode& last);
    // Detaches this node from its parent without telling anyone; it keeps
    // its children, has no parent and no siblings afterwards, and lives on
    // while a handle holds it. Nothing without a parent.
    void Unlink();
    // Unlink, then RemoveReference of this node on every former ancestor, so
    // that group nodes above drop it from their references.
    void Remove();

    // --- Node addresses. Applies the path's steps from this node and answers
    // the node reached, or null when a step finds nothing; an empty path
    // reaches this node. Steps (kind, arguments):
    //   kNodeStepItem (1, n = ItemNumber(): arg the high byte, arg2 the low
    //     byte): child n counted from 1 (0 and 1: the first child);
    //   kNodeStepChild (2, type t in arg): the first child of type t;
    //   kNodeStepParent (3): the parent;
    //   kNodeStepAncestor (4, type t in arg): from the parent upwards, the
    //     first node of type t; reaching the root (RuleNodeType::Root) or a
    //     node without a parent gives no node, even when t is the root's type;
    //   kNodeStepPrimaryChild (5, type t in arg): the first child of type t
    //     of the node, then of its primary reference, and so on; the child
    //     found last when a node has no primary reference; no node when a
    //     node lacks such a child or the references return to a node passed;
    //   any other kind leaves the node as it is.
    // The body answered lives while the tree holds it.
    CTreeNodeRep* ResolvePath(const MTBase::CNodePath& path) const;
    // A counted handle on what ResolvePath reaches (empty when nothing).
    CTreeNode GetNodeAt(const MTBase::CNodePath& path) const;
    // The path from this node to `other`, in parent steps and child-number
    // steps: empty for the same body or an empty node; from a deeper node a
    // parent step first; from the same depth a parent step, the path between
    // the parents and the child number of `other`; from a shallower node the
    // path to `other`'s parent and then `other`'s child number. A path that
    // does not fit (more than 50 steps, a child number above
    // CNodePathStep::kMaxItemNumber) is refused: the empty path.
    MTBase::CNodePath PathTo(const CTreeNode& other) const;

    // --- Attribute operations. Each resolves the address's path from this
    // node; when no node is reached it answers the empty result (false, the
    // empty value, `out` untouched) and does nothing. Otherwise it calls the
    // slot of that name on the node reached with a copy of the address whose
    // path is empty.
    bool IsAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) const;
    bool HasAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) const;
    MTBase::CVarDyn GetAttrValue(const MTBase::CNodeAddress& address, int32_t attr) const;
    MTBase::CVarDyn GetAttrText(const MTBase::CNodeAddress& address, int32_t attr,
                                const MTBase::CStrDyn& text) const;
    void GetWordInfo(const MTBase::CNodeAddress& address, MTBase::CWordInfo& out) const;
    void GuessAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query,
                   int32_t extra) const;
    void Disambiguate(const MTBase::CNodeAddress& address, MTBase::CLexicon* lexicon,
                      int32_t flag) const;
    void SetAttrValue(const MTBase::CNodeAddress& address, int32_t attr,
                      const MTBase::CVarDyn& value) const;
    void SetAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) const;
    void ExcludeAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) const;
    void SubtractAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) const;

    // The rule test AgreesWith: false without a body. Attribute code
    // RuleAttr::IsFromPhrase (66) is the conjugation agreement: true when
    // one of CWFirstSingular .. CWThirdPlural (34-39) holds True on the own
    // source attributes of both nodes. Any other code asks this node's
    // AgreesWithNode.
    bool AgreesWith(const CTreeNode& other, int32_t attr, int32_t flag) const;

    // --- Forwarders: the slot of the same name on the body (the empty result
    // without one). AgreesWithBody forwards to the body's AgreesWith slot,
    // which node kinds use to ask one another.
    int32_t GetNodeType() const;
    bool AgreesWithBody(const CTreeNode& other, int32_t flag, int32_t attr) const;
    bool IsParticleOf(const CTreeNode& other, MTBase::CLexicon* lexicon) const;
    bool IsParticleOfAs(const CTreeNode& other, MTBase::CLexicon* lexicon, int32_t code) const;
    void ChangeDictionaryWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                              MTBase::CLexicon* source, MTBase::CLexicon* target) const;
    void ReplaceDictionaryWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                               MTBase::CLexicon* source, MTBase::CLexicon* target) const;
    void SetPrimaryRef(const CTreeNode& node) const;
    void AddReference(const CTreeNode& node) const;
    CTreeNode GetPrimaryRef() const;
    // For an auxiliary node the node it stands for; empty for other kinds.
    CTreeNode GetAuxReference() const;
    void RemoveReference(const CTreeNode& node) const;
    MTBase::CStrDyn GetWordTextRef() const;
    MTBase::CStrDyn GetDebugText(int32_t flag) const;
    MTBase::CVarDyn GetRootValue(int32_t index) const;
    void SetRootValue(int32_t index, const MTBase::CVarDyn& value) const;
    void CollectHeadwords(MTBase::CStrList& list, int32_t side) const;
    void ChangeWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                    MTBase::CLexicon* lexicon) const;
    void GetTranslationUnit(MTBase::CTranslationSlot& out) const;

    // --- Particle combinations of the rules (tree_node_particles.cpp). Both
    // join `particle` in front of the address's Word with its first letter
    // lower-cased, make that the node's dictionary word and store it as
    // Word. CDCombineParticle changes the dictionary word (keeping the
    // node's values); CDCombineParticleAs replaces it and then keeps only
    // the alternatives of part of speech `partOfSpeech`.
    void CDCombineParticle(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& particle,
                           MTBase::CLexicon* source, MTBase::CLexicon* target) const;
    void CDCombineParticleAs(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& particle,
                             MTBase::CLexicon* source, MTBase::CLexicon* target,
                             uint8_t partOfSpeech) const;
    int32_t AddRootItem(const CTreeNode& node) const;
    CTreeNode GetRootItem(int32_t index) const;

    int32_t status = 0;  // 0 in normal use; copied along, never interpreted

  private:
    friend class CTreeNodeRep;

    CTreeNodeRep* body_ = nullptr;
};

// The base node body. A new body has every field zero. Node kinds derive
// from it, append their own data, and override the virtual operations
// below; each comment says what the base does. Callers go through the
// handle's operations where it has them.
class CTreeNodeRep : public MTBase::CObjectState {
  public:
    CTreeNodeRep() = default;
    CTreeNodeRep(const CTreeNodeRep&) = delete;
    CTreeNodeRep& operator=(const CTreeNodeRep&) = delete;
    // Kinds release their own data; the base links are empty by then unless
    // the body was deleted outside a release, in which case they are
    // released like any handle.
    virtual ~CTreeNodeRep() = default;

    // Bodies live in the small-block pool. Null when memory is short (the
    // constructor then does not run).
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The archive class id: 0 for the base.
    virtual int32_t GetClassId() const { return 0; }
    // The kind's archive record, the part after the base record, in parts
    // between the node references it holds: the tree archive
    // (rules/tree/tree_archive.h) reads and writes the references and calls
    // these once per part, so that no reference recurses. WriteTo writes
    // the part after reference `step` (step 0: the start of the record) up
    // to the next reference and answers the handle that reference stands
    // for, or null after the last part. ReadFrom reads the same part and
    // answers the handle the next reference is read into, or null at the
    // end and when the reader failed. A handle answered stays valid until
    // the next call. The base record is empty.
    virtual const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const;
    virtual CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step);
    // The counted links to other nodes the kind holds besides the tree
    // links (a group's references, the root's node list): none for the
    // base.
    virtual std::span<CTreeNode> GetHeldNodes() { return {}; }
    // The node-type code (RuleNodeType): 0.
    virtual int32_t GetNodeType() const { return 0; }
    // The punctuation kind (RulePunct): 0.
    virtual int32_t GetPunctKind() const { return 0; }
    // Empty.
    virtual MTBase::CStrDyn GetText() const { return MTBase::CStrDyn(); }
    // False.
    virtual bool IsAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query);
    // False.
    virtual bool HasAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query);
    // False.
    virtual bool AgreesWith(const CTreeNode& other, int32_t flag, int32_t attr);
    // False.
    virtual bool AgreesWithNode(const CTreeNode& other, int32_t attr, int32_t flag);
    // False.
    virtual bool IsParticleOf(const CTreeNode& other, MTBase::CLexicon* lexicon);
    // False.
    virtual bool IsParticleOfAs(const CTreeNode& other, MTBase::CLexicon* lexicon, int32_t code);
    // Nothing.
    virtual void ChangeDictionaryWord(const MTBase::CNodeAddress& address,
                                      const MTBase::CStrDyn& text, MTBase::CLexicon* source,
                                      MTBase::CLexicon* target);
    // Nothing.
    virtual void ReplaceDictionaryWord(const MTBase::CNodeAddress& address,
                                       const MTBase::CStrDyn& text, MTBase::CLexicon* source,
                                       MTBase::CLexicon* target);
    // Nothing.
    virtual void SetAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query);
    // Nothing.
    virtual void ExcludeAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query);
    // Nothing.
    virtual void SubtractAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query);
    // Nothing.
    virtual void GuessAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query,
                           int32_t extra);
    // Nothing.
    virtual void Disambiguate(const MTBase::CNodeAddress& address, MTBase::CLexicon* lexicon,
                              int32_t flag);
    // Nothing.
    virtual void SetPrimaryRef(const CTreeNode& node);
    // Nothing.
    virtual void AddReference(const CTreeNode& node);
    // The empty handle.
    virtual CTreeNode GetPrimaryRef();
    // Nothing.
    virtual void RemoveReference(const CTreeNode& node);
    // The empty value.
    virtual MTBase::CVarDyn GetAttrValue(const MTBase::CNodeAddress& address, int32_t attr);
    // GetAttrValue of each of `attrs` into `out` (as long), for a caller
    // that reads several values of one node: kinds that find their values
    // in one place find them once. By default one GetAttrValue each.
    virtual void GetAttrValues(const MTBase::CNodeAddress& address,
                               std::span<const int32_t> attrs, std::span<MTBase::CVarDyn> out);
    // Nothing.
    virtual void SetAttrValue(const MTBase::CNodeAddress& address, int32_t attr,
                              const MTBase::CVarDyn& value);
    // SetAttrValue of each of `attrs` (in order) to the value beside it, for
    // a caller that writes several values of one node: kinds that keep their
    // values in one place reach it once. By default one SetAttrValue each.
    virtual void SetAttrValues(const MTBase::CNodeAddress& address,
                               std::span<const int32_t> attrs,
                               std::span<const MTBase::CVarDyn> values);
    // The empty value.
    virtual MTBase::CVarDyn GetAttrText(const MTBase::CNodeAddress& address, int32_t attr,
                                        const MTBase::CStrDyn& text);
    // The empty handle.
    virtual CTreeNode GetAuxReference();
    // Appends `node` to the root's node list and answers its 1-based index:
    // 0 for the base.
    virtual int32_t AddRootItem(const CTreeNode& node);
    // Item `index` (from 1) of the root's node list: the empty handle.
    virtual CTreeNode GetRootItem(int32_t index);
    // Sentence value `index` of the root: the empty value.
    virtual MTBase::CVarDyn GetRootValue(int32_t index);
    // Nothing.
    virtual void SetRootValue(int32_t index, const MTBase::CVarDyn& value);
    // Fills `out` with the word information the address names: untouched.
    virtual void GetWordInfo(const MTBase::CNodeAddress& address, MTBase::CWordInfo& out);
    // The one word that every read, test and write of the address reaches
    // (GetWordInfo, GetAttrValue(s), IsAttr, SetAttrValue(s)), for a caller
    // that reads and writes several of its values in one call: the handle
    // inside the node, made the node's own as a write makes it, so that its
    // own operations (which copy a shared body first) act as the node's
    // would. Null for the base and whenever the address reaches no word or
    // more than one. The reference lives while the node is held and nothing
    // but value reads and writes, tests and GetWordInfo act on the node:
    // sharing or changing its word or alternatives (GetTranslationUnit, the
    // filters, ChangeWord, the dictionary operations, SwapSides, an archive
    // read) ends it.
    virtual MTBase::CWordInfo* RefWord(const MTBase::CNodeAddress& address);
    // The word RefWord would hand out, for reading and testing only: null
    // where RefWord's is, and the node's word is not made its own (a word
    // shared with other nodes stays shared). The reference lives as
    // RefWord's does, and ends as well at any write to the node.
    virtual const MTBase::CWordInfo* PeekWord(const MTBase::CNodeAddress& address);
    // Empty.
    virtual MTBase::CStrDyn GetWordTextRef();
    // Empty.
    virtual MTBase::CStrDyn GetDebugText(int32_t flag);
    // Nothing.
    virtual void SwapSides();
    // CollectHeadwords on every child in order, so that the headwords of all
    // word nodes below are collected.
    virtual void CollectHeadwords(MTBase::CStrList& list, int32_t side);
    // Nothing.
    virtual void ChangeWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                            MTBase::CLexicon* lexicon);
    // Fills `out` with the node's translation slot: untouched.
    virtual void GetTranslationUnit(MTBase::CTranslationSlot& out);
    // The node in tagged chunks (CStrDyn::AppendTagged): the decimal node
    // type, then the kind's data (none for the base).
    virtual MTBase::CStrDyn WriteText();
    // Takes the kind's chunks, those after the type chunk, from the front of
    // `chunks`: nothing for the base.
    virtual void ReadText(MTBase::CStrDyn& chunks);

    uint32_t refcount = 0;                // handles and counted links on this body
    int32_t childCount = 0;               // length of the child chain
    CTreeNode parent;                     // counted; empty for a root or a detached node
    CTreeNode firstChild;                 // counted
    CTreeNodeRep* prevSibling = nullptr;  // not counted; null for a first child
    CTreeNode nextSibling;                // counted

  private:
    friend class CTreeNode;

    // Called when a reference less leaves `body` held only by its children:
    // dismantles and frees it and everything only it held, without
    // recursion.
    static void Collect(CTreeNodeRep* body);
    // Takes the children out one by one, then the body's other links, then
    // deletes it.
    static void Dismantle(CTreeNodeRep* body);
};

inline CTreeNode::CTreeNode(CTreeNodeRep* body) : body_(body) {
    if (body_ != nullptr) ++body_->refcount;
}

inline CTreeNode::CTreeNode(const CTreeNode& other) : status(other.status), body_(other.body_) {
    if (body_ != nullptr) ++body_->refcount;
}

inline void CTreeNode::Release() {
    CTreeNodeRep* body = body_;
    body_ = nullptr;
    if (body != nullptr && --body->refcount == static_cast<uint32_t>(body->childCount)) {
        CTreeNodeRep::Collect(body);
    }
}

inline void CTreeNode::Attach(CTreeNodeRep* body) {
    if (body == body_) return;
    // Count the new body before the old one goes: the old body may be the
    // last holder of the new one.
    if (body != nullptr) ++body->refcount;
    Release();
    body_ = body;
}

inline void CTreeNode::Assign(const CTreeNode& other) {
    const int32_t otherStatus = other.status;
    Attach(other.body_);
    status = otherStatus;
}
