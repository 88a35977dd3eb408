// The rule language's intrinsic functions and the commit of a rule's
// created and consumed nodes to the sentence's alignment record.
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/verbframe/frame_words.h"

using MTBase::CAlignmentRecord;
using MTBase::CNodeAddress;
using MTBase::CPronounFeatures;
using MTBase::CVarDyn;
using MTBase::CWordLink;
namespace RA = MTBase::RuleAttr;

namespace {

// Ids that CallIntrinsic switches on; an id outside these five reaches its default branch and
// changes nothing.
constexpr int32_t kInflectWord = 300;
constexpr int32_t kInflectVerb = 301;
constexpr int32_t kClassifyNP = 302;
constexpr int32_t kCheckAntecedent = 303;
constexpr int32_t kCheckVerbAntecedent = 304;

// Word-link slots whose fixed values the inflection calls take over, and
// the node attribute each sets.
struct FixedSlot {
    int32_t slot;
    int32_t attr;
};
constexpr FixedSlot kFixedSlots[] = {{4, RA::Tense}, {5, RA::Number},  {6, RA::Person},
                                     {7, RA::Case},  {9, RA::Perfect}, {10, RA::Mood}};

// Same order as the values array in SetAntecedentAttrs, which pairs the two by index: person,
// number, gender, human. Reorder both together.
constexpr int32_t kAntecedentAttrs[] = {RA::AntecedentPerson, RA::AntecedentNumber,
                                        RA::AntecedentGender, RA::AntecedentHuman};

// Reads one attribute as an integer; the callers below treat 0 as "not set".
int32_t IntAttr(const CTreeNode& node, const CNodeAddress& address, int32_t attr) {
    return node.GetAttrValue(address, attr).ToInt();
}

// The node's agreement as read on the side the address names.
CPronounFeatures Agreement(const CTreeNode& node, const CNodeAddress& address) {
    CPronounFeatures features;
    features.person = IntAttr(node, address, RA::Person);
    features.number = IntAttr(node, address, RA::Number);
    features.gender = IntAttr(node, address, RA::Gender);
    features.human = IntAttr(node, address, RA::HumanFlag);
    return features;
}

// Writes all four values to the side that SideAddress(1) names, zeros included, so a feature that
// is 0 here replaces whatever the node held there.
void SetAntecedentAttrs(const CTreeNode& node, const CPronounFeatures& features) {
    const int32_t values[] = {features.person, features.number, features.gender, features.human};
    for (size_t i = 0; i < 4; ++i) {
        node.SetAttrValue(SideAddress(1), kAntecedentAttrs[i], CVarDyn::ConstructInt(values[i]));
    }
}

// Climbs to the topmost ancestor and checks its type. A subtree that a rule has cut out tops out
// at some node other than the Root, which is how removed nodes are told from those still in place.
bool InTree(const CTreeNode& node) {
    CTreeNode top = node;
    for (CTreeNode up = top.GetParent(); !up.IsEmpty(); up = up.GetParent()) top = up;
    return top.GetNodeType() == MTBase::RuleNodeType::Root;
}

// A node the rule took a value from and then removed is joined into the
// node that took it: that node's word link also stands for the removed
// node's source words.
void RecordJoinedWords(const CRuleFrame& frame, CAlignmentRecord& alignment) {
    const auto count = static_cast<int32_t>(alignment.GetWordLinkCount());
    for (uint32_t i = 0; i < frame.takenValues.GetSize(); ++i) {
        const CRuleFrame::Taken& taken = frame.takenValues.GetAt(i);
        // SupplementId is one-based with 0 for none, while link indexes start at 0: an attribute
        // of 3 gives link 2, and 0 gives -1, which the next test rejects.
        const int32_t heir = IntAttr(taken.onto, CNodeAddress(), RA::SupplementId) - 1;
        // A join needs a valid link on the receiving node, a source that has left the tree and a
        // receiver that is still in it. A source still in the tree keeps standing for its own
        // words.
        if (heir < 0 || heir >= count || InTree(taken.from) || !InTree(taken.onto)) continue;
        MTBase::CArrayDyn<CTreeNode> leaves;
        AppendLeaves(taken.from, leaves);
        MTBase::CKeyedIndexList group;
        group.key = heir;
        for (uint32_t j = 0; j < leaves.GetSize(); ++j) {
            const int32_t word = IntAttr(leaves.GetAt(j), CNodeAddress(), RA::SupplementId) - 1;
            // Leaves without a word link add nothing, and a group left empty is not recorded.
            if (word >= 0) group.indexes.Add(word);
        }
        if (group.indexes.GetSize() > 0) alignment.AddLinkGroup(group);
    }
}

}  // namespace

// Works on the walker's current node and returns nothing: results are left in node attributes or
// in antecedents_. kClassifyNP stores entries there that the two antecedent checks can later find,
// so it has to run before a check that relies on them.
void CRuleExecutor::CallIntrinsic(CTreeWalker& walker, int32_t id) {
    const CTreeNode node = walker.GetCurrentNode();
    const CNodeAddress own;
    const CNodeAddress target = SideAddress(1);
    // Shared by both antecedent checks. The six person flags are read as consecutive attribute ids
    // starting at CWFirstSingular, so those ids must stay adjacent and in order. When no
    // antecedent is found, the node's antecedent attributes stay as they are.
    auto checkVerbAntecedent = [&] {
        bool persons[6];
        for (int32_t i = 0; i < 6; ++i)
            persons[i] = IntAttr(node, own, RA::CWFirstSingular + i) != 0;
        const CTreeNode found = antecedents_.FindLatestOverPersons(
            persons[0], persons[1], persons[2], persons[3], persons[4], persons[5]);
        if (!found.IsEmpty()) SetAntecedentAttrs(node, Agreement(found, target));
    };

    switch (id) {
        case kInflectWord:
        case kInflectVerb: {
            const int32_t supplement = IntAttr(node, own, RA::SupplementId);
            CWordLink link;
            if (supplement != 0 && alignment_ != nullptr) {
                link = alignment_->GetWordLink(supplement - 1);
            }
            const CNodeAddress primary(1, MTBase::CNodePath(), MTBase::kNodeAddressPrimary, 0, 0,
                                       0);
            // The fixed values must be on the node before the inflection call below, which takes
            // them from there. Slots that are not fixed leave the node's attribute alone.
            for (const FixedSlot& fixed : kFixedSlots) {
                if (!link.IsAttrFixed(fixed.slot)) continue;
                node.SetAttrValue(primary, fixed.attr,
                                  CVarDyn::ConstructInt(link.GetAttrValue(fixed.slot)));
            }
            if (id == kInflectWord) {
                target_.InflectNominal(node, walker.GetRoot(), &source_);
            } else {
                target_.InflectVerbForms(node, walker.GetRoot(), &source_);
            }
            return;
        }
        case kClassifyNP: {
            const CNodeAddress primary(0, MTBase::CNodePath(), MTBase::kNodeAddressPrimary, 0, 0,
                                       0);
            // Only nouns are stored. The entry is keyed by the agreement on the node's own side,
            // but holds the node too, so a later check can read its agreement on the other side.
            if (node.IsAttr(primary, IntQuery(MTBase::kAttrQueryPos, kPosNoun, 0))) {
                antecedents_.Store(Agreement(node, own), node);
            }
            return;
        }
        case kCheckAntecedent: {
            CPronounFeatures features = Agreement(node, own);
            const CTreeNode found = antecedents_.FindLatest(features);
            const CPronounFeatures theirs = Agreement(found, target);
            // The node's own features win and the antecedent fills only the zeros: own person 3
            // and number 0 with an antecedent of person 1 and number 2 give person 3 and number 2.
            if (features.person == 0) features.person = theirs.person;
            if (features.number == 0) features.number = theirs.number;
            if (features.gender == 0) features.gender = theirs.gender;
            if (features.human == 0) features.human = theirs.human;
            SetAntecedentAttrs(node, features);
            // Runs after the write above, so an antecedent found by the person flags replaces all
            // four values just set.
            checkVerbAntecedent();
            return;
        }
        case kCheckVerbAntecedent:
            checkVerbAntecedent();
            return;
        default:
            return;
    }
}

// Records which source words the created nodes stand for, then clears the frame's lists. The
// clearing happens without an alignment record too, so one rule's changes are not committed again
// with the next.
void CRuleExecutor::CommitRuleChanges(CRuleFrame& frame, CAlignmentRecord* alignment) {
    // Joins go first: a parenthetical after a joined word finds the node
    // it joined before any new word the rule made from it.
    if (alignment != nullptr) RecordJoinedWords(frame, *alignment);
    const uint32_t created = frame.createdNodes.GetSize();
    const uint32_t consumed = frame.consumedLeaves.GetSize();
    // Created nodes are linked only when leaves were consumed as well; otherwise there are no
    // source words to tie them to and they get no SupplementId here.
    if (alignment != nullptr && created != 0 && consumed != 0) {
        for (uint32_t i = 0; i < created; ++i) {
            const CTreeNode& node = frame.createdNodes.GetAt(i);
            // Read again for each node, since the previous turn may have added a link. With 5
            // links, a new node takes index 5 and SupplementId 6.
            const auto count = static_cast<int32_t>(alignment->GetWordLinkCount());
            CWordLink link;
            MTBase::CWordInfo info;
            node.GetWordInfo(CNodeAddress(), info);
            link.SetText1(info.GetWord());
            int32_t linked = IntAttr(node, CNodeAddress(), RA::SupplementId) - 1;
            // An index at or past the count (rules can write the attribute)
            // makes a new link, as no index does.
            if (linked >= count) linked = -1;
            if (linked < 0) {
                link.SetSourceIndex(-1);
                linked = count;
                node.SetAttrValue(CNodeAddress(), RA::SupplementId,
                                  CVarDyn::ConstructInt(count + 1));
            } else {
                link.SetSourceIndex(linked);
            }
            // The link written is a fresh one holding just the text and source index, also when it
            // goes to an existing index.
            alignment->SetWordLink(linked, link);
            MTBase::CKeyedIndexList group;
            group.key = linked;
            // Each created node is tied to the whole consumed list: two created nodes and three
            // consumed leaves give two groups of three indexes.
            for (uint32_t j = 0; j < consumed; ++j) {
                group.indexes.Add(
                    IntAttr(frame.consumedLeaves.GetAt(j), CNodeAddress(), RA::SupplementId) - 1);
            }
            alignment->AddLinkGroup(group);
        }
    }
    frame.ForgetRuleChanges();
}
