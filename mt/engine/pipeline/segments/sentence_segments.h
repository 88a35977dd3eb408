// Parenthetical segments: the text between a '(' and its ')' is translated
// apart from the rest of the sentence and put back afterwards after the
// node that then carries the source position of the word before its '('.
//
// SplitParentheticals empties the sentence root into segment roots: one
// per parenthetical, in the order of their '(' (Start, the nodes, End;
// root value Parenthetical True; the parentheses dropped), and last, always,
// the main segment (root value Parenthetical False). "(s)"/"(S)" right after
// a word and a three-character non-zero number in parentheses are not
// segments; a '(' without a ')' stays in the main segment with everything
// after it.
//
// MergeParentheticals moves every segment's nodes back into the sentence
// root: first the main segment's, then each parenthetical between a new
// "(" and ")" after its anchor leaf (SupplementId, attribute 45, is a
// top-level node's token index + 1, set by the tokeniser and kept by the
// rules). When the rules joined the word before the '(' into another
// word (a link group of `links` lists it under that word's link), that
// word is the anchor; when the word is gone otherwise, the first leaf at or
// after its source position is.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/engine/core/alignment_info.h"
#include "mt/engine/core/tree_node.h"

struct SentenceSegment {
    CTreeNode root;
    // The '(' token index (its SupplementId - 1); -1 for the main segment.
    int32_t first = -1;
    // The ')' SupplementId (token index + 1); -1 for the main segment.
    int32_t last = -1;
};

// `unused` is not read. `segments` is appended to.
void SplitParentheticals(const CTreeNode& root, int32_t unused,
                         std::vector<SentenceSegment>& segments);

// The segment roots are left empty; an empty list changes nothing.
// `links` may be null (no joined words).
void MergeParentheticals(const std::vector<SentenceSegment>& segments, const CTreeNode& root,
                         const MTBase::CAlignmentInfo* links);
