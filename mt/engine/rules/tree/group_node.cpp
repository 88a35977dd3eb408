/*
 * Implements a phrase node that holds counted references to other nodes and passes attribute
 * operations on to them. An address's part chooses between the group's own tables, the primary
 * reference and every position in use; two shared helpers make that choice for most operations.
 * Because references can form cycles, calls that go through them share one busy flag, and a call
 * that comes back to the same group ends with an empty result. The setters also refuse references
 * that would keep the group itself alive.
 */
#include "mt/engine/rules/tree/group_node.h"

#include "mt/engine/core/rule_code_names.h"

using MTBase::CAttrQuery;
using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

namespace {

// Marks a group busy for one call through its references; `entered` is
// false when the group was busy already (the call came back to it).
class CReentryGuard {
  public:
    // The flag's old state is saved in entered before the body sets it. Only the outermost guard
    // then clears it; an inner one must leave it set, or the outer call would lose its protection.
    explicit CReentryGuard(bool& busy) : busy_(busy), entered(!busy) { busy_ = true; }
    ~CReentryGuard() {
        if (entered) busy_ = false;
    }
    CReentryGuard(const CReentryGuard&) = delete;
    CReentryGuard& operator=(const CReentryGuard&) = delete;

  private:
    bool& busy_;

  public:
    const bool entered;
};

}  // namespace

// refCount starts at 1, so position 0 counts as in use even when the primary is empty.
CGroupNode::CGroupNode(int32_t type, const CTreeNode& primary) : groupType(type) {
    refs[0] = primary;
}

bool CGroupNode::ClosesLoop(const CTreeNode& node) const {
    return node.KeepsAlive(this);
}

void CGroupNode::SetPrimaryRef(const CTreeNode& node) {
    if (ClosesLoop(node)) return;
    refs[0] = node;
    if (refCount == 0) refCount = 1;
}

void CGroupNode::AddReference(const CTreeNode& node) {
    // An emptied position 0 still counts as in use, so a reference added after the primary was
    // removed goes behind it and does not become the new primary.
    if (node.IsEmpty() || refCount >= kGroupRefCapacity || ClosesLoop(node)) return;
    refs[refCount++] = node;
}

CTreeNode CGroupNode::GetPrimaryRef() {
    return refCount >= 1 ? refs[0] : CTreeNode();
}

void CGroupNode::RemoveReference(const CTreeNode& node) {
    if (node.IsEmpty()) return;
    uint32_t i = 0;
    while (i < refCount) {
        if (!refs[i].IsSame(node)) {
            ++i;
        } else if (i == 0) {
            // The slot is kept so that no later reference slides into the primary's place:
            // removing P from P, A, B leaves an empty position, A, B.
            refs[0].Release();
            ++i;
        } else {
            // The index stays put because the next reference has just moved into it. Removing A
            // from P, A, A, B gives P, A, B and then P, B. The release clears the leftover copy in
            // the old last slot, which would otherwise keep its node alive.
            for (uint32_t j = i; j + 1 < refCount; ++j) refs[j] = refs[j + 1];
            refs[--refCount].Release();
        }
    }
}

bool FollowPrimaryRefs(const CTreeNode& start, int32_t type, CTreeNode& found) {
    // Two cursors, one twice as fast: they meet only on a loop.
    CTreeNode slow = start;
    CTreeNode fast = start;
    for (;;) {
        for (int step = 0; step < 2; ++step) {
            // The fast cursor tests each node before leaving it, so a match is found before a loop
            // can be reported. For a group whose primary is itself, both cursors stand on it after
            // the first round and the answer is false.
            if (fast.IsEmpty() || fast.GetNodeType() == type) {
                found = fast;
                return true;
            }
            fast = fast.GetPrimaryRef();
        }
        slow = slow.GetPrimaryRef();
        if (slow.IsSame(fast)) {
            found.Release();
            return false;
        }
    }
}

template <class Fn>
void CGroupNode::ForEachTarget(const CNodeAddress& address, Fn fn) {
    CReentryGuard guard(busy_);
    if (!guard.entered) return;
    if (address.part == MTBase::kNodeAddressPrimary) {
        fn(GetPrimaryRef());
    } else if (address.part == MTBase::kNodeAddressReferents) {
        // The callback gets its own copy of the handle, so the node stays alive even if the call
        // changes this position.
        for (uint32_t i = 0; i < refCount; ++i) fn(CTreeNode(refs[i]));
    }
}

template <class Fn>
bool CGroupNode::TestTargets(const CNodeAddress& address, Fn test) {
    CReentryGuard guard(busy_);
    if (!guard.entered) return false;
    if (address.part == MTBase::kNodeAddressPrimary) return test(GetPrimaryRef());
    if (address.part != MTBase::kNodeAddressReferents) return false;
    // Empty positions are tested too, unlike in AllReferencesAgree. With no position in use the
    // answer is true.
    for (uint32_t i = 0; i < refCount; ++i) {
        if (!test(CTreeNode(refs[i]))) return false;
    }
    return true;
}

bool CGroupNode::IsAttr(const CNodeAddress& address, const CAttrQuery& query) {
    // The address is passed on unchanged, so a reference that is itself a group applies the same
    // part to its own references.
    return TestTargets(address, [&](const CTreeNode& ref) { return ref.IsAttr(address, query); });
}

bool CGroupNode::HasAttr(const CNodeAddress& address, const CAttrQuery& query) {
    return TestTargets(address, [&](const CTreeNode& ref) { return ref.HasAttr(address, query); });
}

void CGroupNode::SetAttr(const CNodeAddress& address, const CAttrQuery& query) {
    ForEachTarget(address, [&](const CTreeNode& ref) { ref.SetAttr(address, query); });
}

void CGroupNode::ExcludeAttr(const CNodeAddress& address, const CAttrQuery& query) {
    ForEachTarget(address, [&](const CTreeNode& ref) { ref.ExcludeAttr(address, query); });
}

void CGroupNode::SubtractAttr(const CNodeAddress& address, const CAttrQuery& query) {
    ForEachTarget(address, [&](const CTreeNode& ref) { ref.SubtractAttr(address, query); });
}

void CGroupNode::GuessAttr(const CNodeAddress& address, const CAttrQuery& query, int32_t extra) {
    ForEachTarget(address, [&](const CTreeNode& ref) { ref.GuessAttr(address, query, extra); });
}

void CGroupNode::Disambiguate(const CNodeAddress& address, CLexicon* lexicon, int32_t flag) {
    ForEachTarget(address, [&](const CTreeNode& ref) { ref.Disambiguate(address, lexicon, flag); });
}

void CGroupNode::ChangeWord(const CNodeAddress& address, const CStrDyn& text, CLexicon* lexicon) {
    ForEachTarget(address, [&](const CTreeNode& ref) { ref.ChangeWord(address, text, lexicon); });
}

void CGroupNode::ChangeDictionaryWord(const CNodeAddress& address, const CStrDyn& text,
                                      CLexicon* source, CLexicon* target) {
    ForEachTarget(address, [&](const CTreeNode& ref) {
        ref.ChangeDictionaryWord(address, text, source, target);
    });
}

void CGroupNode::ReplaceDictionaryWord(const CNodeAddress& address, const CStrDyn& text,
                                       CLexicon* source, CLexicon* target) {
    ForEachTarget(address, [&](const CTreeNode& ref) {
        ref.ReplaceDictionaryWord(address, text, source, target);
    });
}

CVarDyn CGroupNode::GetAttrValue(const CNodeAddress& address, int32_t attr) {
    if (address.part == MTBase::kNodeAddressOwn && attr >= 0 &&
        static_cast<uint32_t>(attr) < MTBase::kWordAttrValueCount) {
        const bool target = address.side != 0;
        // The stored bit decides, not the value: an empty value stored on the group still hides
        // the primary's. Each side has its own bit, so storing on the target side leaves source
        // reads falling back to the primary.
        if ((target ? targetSet : sourceSet).test(static_cast<size_t>(attr))) {
            return (target ? targetAttrs : sourceAttrs).GetValue(static_cast<uint32_t>(attr));
        }
    }
    if (address.part > MTBase::kNodeAddressReferents) return CVarDyn();
    CReentryGuard guard(busy_);
    if (!guard.entered) return CVarDyn();
    return GetPrimaryRef().GetAttrValue(address, attr);
}

void CGroupNode::SetAttrValue(const CNodeAddress& address, int32_t attr, const CVarDyn& value) {
    if (address.part == MTBase::kNodeAddressOwn) {
        // An index outside the table is dropped here, whereas a read with such an index is passed
        // to the primary.
        if (attr < 0 || static_cast<uint32_t>(attr) >= MTBase::kWordAttrValueCount) return;
        const bool target = address.side != 0;
        (target ? targetSet : sourceSet).set(static_cast<size_t>(attr));
        (target ? targetAttrs : sourceAttrs).SetValue(static_cast<uint32_t>(attr), value);
        return;
    }
    ForEachTarget(address, [&](const CTreeNode& ref) { ref.SetAttrValue(address, attr, value); });
}

CVarDyn CGroupNode::GetAttrText(const CNodeAddress& address, int32_t attr, const CStrDyn& text) {
    CReentryGuard guard(busy_);
    if (!guard.entered) return CVarDyn();
    return GetPrimaryRef().GetAttrText(address, attr, text);
}

template <class Fn>
bool CGroupNode::AllReferencesAgree(Fn agrees) {
    CReentryGuard guard(busy_);
    if (!guard.entered) return false;
    bool answered = false;
    for (uint32_t i = 0; i < refCount; ++i) {
        const CTreeNode ref(refs[i]);
        if (ref.IsEmpty()) continue;
        if (!agrees(ref)) return false;
        answered = true;
    }
    // Stays false when every position is empty, so a group without references never agrees by
    // default.
    return answered;
}

bool CGroupNode::AgreesWith(const CTreeNode& other, int32_t flag, int32_t attr) {
    // The two agreement methods take flag and attr in opposite orders, as do the handle calls they
    // use. Both are int32_t, so a swap would compile unnoticed.
    return AllReferencesAgree(
        [&](const CTreeNode& ref) { return ref.AgreesWithBody(other, flag, attr); });
}

bool CGroupNode::AgreesWithNode(const CTreeNode& other, int32_t attr, int32_t flag) {
    return AllReferencesAgree(
        [&](const CTreeNode& ref) { return ref.AgreesWith(other, attr, flag); });
}

CStrDyn CGroupNode::GetDebugText(int32_t flag) {
    CStrDyn text = MTBase::RuleNodeTypeName(groupType);
    // Only the low byte counts: 0x100 still lists the references, while 1 gives the bare type
    // name.
    if ((flag & 0xff) != 0) return text;
    text.Append(", ref={");
    for (uint32_t i = 0; i < refCount; ++i) {
        const CTreeNode& ref = refs[i];
        // Later empty positions are skipped, but an empty primary prints "NONE", so position 0
        // always stays recognisable and the comma before each later entry is right.
        if (i > 0 && ref.IsEmpty()) continue;
        if (i > 0) text.Append(", ");
        if (ref.IsEmpty()) {
            text.Append("NONE");
            continue;
        }
        const CStrDyn path = ref.GetIndexPath();
        text.Append(path.GetLength() == 0 ? CStrDyn("Out") : path);
    }
    text.AppendChar('}');
    return text;
}
