// CGroupNode: a phrase node over words (noun phrase, verb phrase, clause and
// the other group types), with up to eight counted references to other
// nodes and attribute tables of its own.
//
// Position 0 of the references is the primary reference, usually the head
// word. The references keep their nodes alive but do not make them
// children. An address's part selects what an attribute operation reaches:
// kNodeAddressOwn the group's own values (reads fall back to the primary
// reference for attributes never stored on the group), kNodeAddressPrimary
// the primary reference, kNodeAddressReferents every reference position.
// Other parts answer false and change nothing.
//
// A group that reaches itself again through its references (itself, or a
// cycle of groups) answers the empty result on the inner call (false, the
// empty value, no change) instead of recursing without end.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/wordinfo/word_attr_values.h"

inline constexpr uint32_t kGroupRefCapacity = 8;

class CGroupNode : public CTreeNodeRep {
  public:
    // Archive class id 2.
    static constexpr int32_t kClassId = 2;

    // `primary` (possibly empty) in position 0; one position in use.
    CGroupNode(int32_t groupType, const CTreeNode& primary);

    int32_t GetClassId() const override { return kClassId; }
    // Archive record: the reserved field (int32), the reference count k
    // (int32, at most 8; more fails the reader), k node references, the
    // source table (attribute-value reference) and its stored set (bit map
    // of 81 bits, without storage when empty), the target table and its
    // set, the group type (int32).
    const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const override;
    CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step) override;
    // The eight reference positions.
    std::span<CTreeNode> GetHeldNodes() override;
    // The group type.
    int32_t GetNodeType() const override { return groupType; }

    // Position 0 becomes `node`; a count of 0 becomes 1. Nothing when
    // `node` keeps this group alive (ClosesLoop).
    void SetPrimaryRef(const CTreeNode& node) override;
    // A non-empty node goes into the next position while fewer than eight
    // are in use; otherwise, or when `node` keeps this group alive
    // (ClosesLoop), nothing.
    void AddReference(const CTreeNode& node) override;
    // Position 0 while the count is at least 1, else the empty handle.
    CTreeNode GetPrimaryRef() override;
    // Clears every position holding `node`'s body: position 0 is emptied in
    // place; a later one is closed up (the following references move down,
    // the count falls by one).
    void RemoveReference(const CTreeNode& node) override;

    // Part 0 false; part 1 the primary's answer; part 2 true when every
    // position in use answers true (an empty one answers false).
    bool IsAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    bool HasAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    // Part 0 nothing; part 1 on the primary; part 2 on every position.
    void SetAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    void ExcludeAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    void SubtractAttr(const MTBase::CNodeAddress& address,
                      const MTBase::CAttrQuery& query) override;
    void GuessAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query,
                   int32_t extra) override;
    void Disambiguate(const MTBase::CNodeAddress& address, MTBase::CLexicon* lexicon,
                      int32_t flag) override;
    void ChangeWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                    MTBase::CLexicon* lexicon) override;
    void ChangeDictionaryWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                              MTBase::CLexicon* source, MTBase::CLexicon* target) override;
    void ReplaceDictionaryWord(const MTBase::CNodeAddress& address, const MTBase::CStrDyn& text,
                               MTBase::CLexicon* source, MTBase::CLexicon* target) override;
    // Part 0: the group's own value on the address's side when stored
    // there, else the primary's; parts 1 and 2: the primary's.
    MTBase::CVarDyn GetAttrValue(const MTBase::CNodeAddress& address, int32_t attr) override;
    // Part 0: stores on the address's side; part 1 the primary's; part 2
    // every position's.
    void SetAttrValue(const MTBase::CNodeAddress& address, int32_t attr,
                      const MTBase::CVarDyn& value) override;
    // The primary's answer, whatever the part.
    MTBase::CVarDyn GetAttrText(const MTBase::CNodeAddress& address, int32_t attr,
                                const MTBase::CStrDyn& text) override;

    // Every reference with a body asks its AgreesWith slot; false at the
    // first false, true when at least one answered and all said true.
    bool AgreesWith(const CTreeNode& other, int32_t flag, int32_t attr) override;
    // The same over CTreeNode::AgreesWith of each reference with `other`.
    bool AgreesWithNode(const CTreeNode& other, int32_t attr, int32_t flag) override;

    // The type's name; with a low flag byte of 0 also ", ref={...}": the
    // index path of each reference ("NONE" for an empty primary, "Out" for
    // a reference under no parent), joined by ", ".
    MTBase::CStrDyn GetDebugText(int32_t flag) override;

    int32_t reserved = 0;
    CTreeNode refs[kGroupRefCapacity];
    uint32_t refCount = 1;  // positions in use, 0 .. refCount - 1
    MTBase::CWordAttrValuesRef sourceAttrs;
    std::bitset<MTBase::kWordAttrValueCount> sourceSet;  // attributes stored on the source side
    MTBase::CWordAttrValuesRef targetAttrs;              // released before the source table
    std::bitset<MTBase::kWordAttrValueCount> targetSet;
    int32_t groupType = 0;

  private:
    // Whether a reference to `node` would close a loop of counted links:
    // `node` is this group or one of its ancestors, or keeps it alive
    // through references (CTreeNode::KeepsAlive). Such a tree would never
    // be freed.
    bool ClosesLoop(const CTreeNode& node) const;

    // Calls `fn` with the handle of every node the address's part 1 or 2
    // names, in order; nothing for part 0 or another part, or on re-entry.
    template <class Fn>
    void ForEachTarget(const MTBase::CNodeAddress& address, Fn fn);
    // The primary's (part 1) or every position's (part 2) answer; false on
    // re-entry and for any other part.
    template <class Fn>
    bool TestTargets(const MTBase::CNodeAddress& address, Fn test);
    template <class Fn>
    bool AllReferencesAgree(Fn agrees);

    bool busy_ = false;  // set while a call runs through the references
};

// Follows primary references from `start` to the first node of type `type`
// (`start` itself when it is one): `found` is that node, or empty when the
// chain ends first. False when the chain comes back to a node it has
// passed (damaged references); `found` is then empty. Takes at most three
// times as many steps as the chain has nodes.
bool FollowPrimaryRefs(const CTreeNode& start, int32_t type, CTreeNode& found);
