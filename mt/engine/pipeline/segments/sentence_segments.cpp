/*
 * Takes the parentheticals out of a sentence tree and later puts them back by source position.
 * Splitting moves nodes rather than copying them, so the sentence root ends up empty and each
 * segment root owns its part. Merging first restores the main segment, then searches its leaves
 * for the place of each parenthetical. The link between the two steps is the SupplementId, a token
 * index + 1, which SentenceSegment keeps for both parentheses.
 */
#include "mt/engine/pipeline/segments/sentence_segments.h"

#include <algorithm>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/tree/tree_walker.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
namespace Attr = MTBase::RuleAttr;
namespace Punct = MTBase::RulePunct;
namespace Value = MTBase::RuleValue;

namespace {

constexpr int32_t kLookAheadLeaves = 3;

// An empty node gives 0, so callers can pass a child or sibling that may not exist.
int32_t PunctKind(const CTreeNode& node) {
    return node.IsEmpty() ? 0 : node.GetRep()->GetPunctKind();
}

int32_t SupplementId(const CTreeNode& node) {
    return node.GetAttrValue(CNodeAddress(), Attr::SupplementId).ToInt();
}

CStrDyn AttrText(const CTreeNode& node, int32_t attr) {
    return node.GetAttrValue(CNodeAddress(), attr).ToStrDyn();
}

// Unlinking lowers the parent's child count, which is what ends the loops that call this.
CTreeNode TakeFirstChild(const CTreeNode& root) {
    CTreeNode child = root.GetFirstChild();
    child.Unlink();
    return child;
}

void MoveChildren(const CTreeNode& from, CTreeNode to) {
    CTreeNode last;
    while (from.GetChildCount() > 0) to.AppendChild(TakeFirstChild(from), last);
}

CTreeNode MakeSegmentRoot(int32_t parenthetical) {
    CTreeNode root = TreeMakeRootNode();
    root.SetRootValue(MTBase::RuleGlobal::Parenthetical, CVarDyn::ConstructInt(parenthetical));
    return root;
}

// "(s)", "(S)" and a three-character non-zero number stay in place.
bool StaysInPlace(const CTreeNode& word, const CTreeNode& after) {
    if (PunctKind(after) != Punct::RParen) return false;
    const CStrDyn text = AttrText(word, Attr::Word);
    if (text.CompareText("s", MTBase::kStrDynIgnoreCase) == MTBase::kStrDynEqual) return true;
    // "(123)" stays in place; "(12)" fails on length and "(000)" on its value, so both become
    // segments.
    return text.GetLength() == 3 && text.ToInt() != 0;
}

// The new parenthesis carries the SupplementId of the original, so that a later parenthetical can
// find it as its anchor.
CTreeNode MakeParen(const char* text, int32_t supplementId) {
    CTreeNode node = TreeMakePunctNode(CStrDyn(text));
    node.SetAttrValue(CNodeAddress(), Attr::SupplementId, CVarDyn::ConstructInt(supplementId));
    return node;
}

// The leaves under `root` in depth-first order.
std::vector<CTreeNode> Leaves(const CTreeNode& root) {
    std::vector<CTreeNode> leaves;
    // The loop below looks at a node before it tests for more, so a root without children is
    // answered here.
    if (root.GetChildCount() == 0) return leaves;
    CTreeWalker walker(root, CTreeNode());
    do {
        CTreeNode node = walker.GetCurrentNode();
        if (!node.IsEmpty() && node.GetChildCount() == 0) leaves.push_back(node);
    } while (walker.Advance());
    return leaves;
}

// The index in `leaves` of the anchor for `key`, or -1 (a ShiftedLeft
// anchor moves on to the ShiftedRight leaves among the next three).
int32_t FindAnchor(const std::vector<CTreeNode>& leaves, int32_t key) {
    const auto count = static_cast<int32_t>(leaves.size());
    int32_t anchor = -1;
    for (int32_t i = 0; i < count && anchor < 0; ++i) {
        // Key 0 means the '(' opened the sentence: the first leaf is taken whatever its
        // SupplementId.
        if (key == 0 || SupplementId(leaves[i]) == key) anchor = i;
    }
    if (anchor < 0 || !AttrText(leaves[anchor], Attr::SpecialPronoun).EqualsText("ShiftedLeft")) {
        return anchor;
    }
    int32_t shifted = 0;
    // With the anchor at 4 and 10 leaves, end is 8 and leaves 5, 6 and 7 are looked at.
    const int32_t end = std::min(count, anchor + 1 + kLookAheadLeaves);
    for (int32_t i = anchor + 1; i < end; ++i) {
        if (AttrText(leaves[i], Attr::SpecialPronoun).EqualsText("ShiftedRight")) {
            anchor = i;
            ++shifted;
        } else if (shifted > 0) {
            // Other leaves are passed over until the first ShiftedRight; after that, the first
            // different leaf ends the run. If 5 is plain and 6 and 7 are ShiftedRight, the anchor
            // becomes 7.
            break;
        }
    }
    return anchor;
}

bool Holds(const MTBase::CArrayDyn<int32_t>& indexes, int32_t index) {
    for (uint32_t i = 0; i < indexes.GetSize(); ++i) {
        if (indexes.GetAt(i) == index) return true;
    }
    return false;
}

// The index in `leaves` of the leaf the word with SupplementId `key` was
// joined into, or -1.
int32_t FindJoined(const std::vector<CTreeNode>& leaves, const MTBase::CAlignmentInfo* links,
                   int32_t key) {
    if (links == nullptr || key <= 0) return -1;
    for (uint32_t g = 0; g < links->linkGroups.GetSize(); ++g) {
        const MTBase::CKeyedIndexList& group = links->linkGroups.GetAt(g);
        // Groups hold token indexes, one less than a SupplementId, so key 5 is looked for as index
        // 4. A group headed by the word itself is skipped, since the caller has already failed to
        // find that leaf.
        if (group.key + 1 == key || !Holds(group.indexes, key - 1)) continue;
        const int32_t anchor = FindAnchor(leaves, group.key + 1);
        if (anchor >= 0) return anchor;
    }
    return -1;
}

// Puts one parenthetical back: "(" its nodes ")" after (key 0: before) the
// anchor, or at the end of a root without leaves.
void MergeSegment(const SentenceSegment& segment, CTreeNode root,
                  const MTBase::CAlignmentInfo* links) {
    CTreeNode open = MakeParen("(", segment.first + 1);
    // Gathered anew for each parenthetical, so the leaves include the parentheses put back before
    // it.
    std::vector<CTreeNode> leaves = Leaves(root);
    // The '(' token index equals the SupplementId of the token before it: if '(' is token 4, it
    // has SupplementId 5 and the word before it has 4.
    int32_t key = segment.first;
    int32_t highest = 0;
    for (const CTreeNode& leaf : leaves) highest = std::max(highest, SupplementId(leaf));
    int32_t anchor = leaves.empty() ? -1 : FindAnchor(leaves, key);
    if (anchor < 0) anchor = FindJoined(leaves, links, key);
    while (anchor < 0 && !leaves.empty()) {
        // Climbs to the next source position that still has a leaf: from 4, with 1, 2, 3 and 6
        // left, it stops at 6. A key past the highest falls back to it, so the search ends; if no
        // leaf has a positive SupplementId, the key becomes 0 and the parenthetical goes before
        // the first leaf.
        key = key > highest ? highest : key + 1;
        anchor = FindAnchor(leaves, key);
    }
    if (anchor < 0) {
        root.AppendChild(open);
    } else if (key == 0) {
        leaves[anchor].InsertBefore(open);
    } else {
        leaves[anchor].InsertAfter(open);
    }
    // Each node goes in behind the one just placed, which keeps the segment's order.
    CTreeNode previous = open;
    while (segment.root.GetChildCount() > 0) {
        CTreeNode node = TakeFirstChild(segment.root);
        previous.InsertAfter(node);
        previous = node;
    }
    previous.InsertAfter(MakeParen(")", segment.last));
}

}  // namespace

void SplitParentheticals(const CTreeNode& root, int32_t /*unused*/,
                         std::vector<SentenceSegment>& segments) {
    CTreeNode main = MakeSegmentRoot(Value::False);
    CTreeNode mainLast;
    while (root.GetChildCount() > 0) {
        // Taken off first, so that the root's first child is now the token after it.
        const CTreeNode open = TakeFirstChild(root);
        const CTreeNode word = root.GetFirstChild();
        if (PunctKind(open) != Punct::LParen || StaysInPlace(word, word.GetNextSibling())) {
            main.AppendChild(open, mainLast);
            continue;
        }
        CTreeNode segment = MakeSegmentRoot(Value::True);
        CTreeNode segmentLast;
        segment.AppendChild(TreeMakeTerminalNode(1), segmentLast);
        bool closed = false;
        // The first ')' closes the segment, even when another '(' came in between: "(a (b) c)"
        // gives the segment "a (b", and "c" and the last ")" go to the main segment.
        while (!closed && root.GetChildCount() > 0) {
            const CTreeNode node = TakeFirstChild(root);
            if (PunctKind(node) == Punct::RParen) {
                segment.AppendChild(TreeMakeTerminalNode(0), segmentLast);
                // For a '(' with SupplementId 2 and a ')' with 4, first is 1 and last is 4.
                segments.push_back({segment, SupplementId(open) - 1, SupplementId(node)});
                closed = true;
            } else {
                segment.AppendChild(node, segmentLast);
            }
        }
        // The search has emptied the root, so the outer loop ends after this. The Start node is
        // dropped before the nodes move back behind their '('.
        if (!closed) {
            main.AppendChild(open, mainLast);
            TakeFirstChild(segment);
            MoveChildren(segment, main);
        }
    }
    // Added last because MergeParentheticals takes the list's last entry as the main segment.
    segments.push_back({main, -1, -1});
}

void MergeParentheticals(const std::vector<SentenceSegment>& segments, const CTreeNode& root,
                         const MTBase::CAlignmentInfo* links) {
    if (segments.empty()) return;
    MoveChildren(segments.back().root, root);
    // Sentence order matters. In "a (b) (c)" the second '(' is token 4, so its key is 4, the
    // SupplementId of the first ")", which has to be back in the tree by then.
    for (size_t i = 0; i + 1 < segments.size(); ++i) MergeSegment(segments[i], root, links);
}
