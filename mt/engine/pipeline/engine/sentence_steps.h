// The steps of a sentence's translation that work on its tree alone: the
// session's options as root values, the hyphen rule for Capitalized, the
// markup tags kept out of the rules' way, and the comma clean-up after
// each rule run.
#pragma once

#include <vector>

#include "mt/engine/core/alignment_record.h"
#include "mt/engine/core/tree_node.h"

class CSessionOptions;

// Root values from the options (texts compared byte-exact): AuthorGender,
// Audience, VariantSpelling, AddressType (left unset when "Address" names
// none of its ten values), then Parenthetical False when `parenthetical`,
// then Var1 to Var5 as texts.
void SetRootOptions(const CTreeNode& root, const CSessionOptions& options, bool parenthetical);

// A capitalised node whose source word starts, inside its unit, at a '-'
// followed by a lower-case letter loses Capitalized (False). Nodes are
// paired with the record's source word-index table by position after the
// Start node.
void ClearCapitalsAfterHyphens(const CTreeNode& root, const MTBase::CAlignmentRecord& alignment);

// The markup tags among a sentence's words, taken out of the tree while
// the rules run, so that no rule sees a tag between words it joins; each
// remembers its place among the other words. Putting them back places a
// pair of tags (an opening tag and the next closing tag of its name) around
// the words it wrapped, wherever the rules moved them: the opening tag
// before the first (and before its auxiliary node), the closing tag after
// the last. A pair that wrapped words the rules all removed is left out
// (a pair that wrapped none stays). A tag without a partner goes where its
// neighbour went: a closing tag after the word before it, any other before
// the word after it; where the rules removed that word, before the next
// remaining word, else after the last one. Every other tag is put back
// once; tags put at one place keep their source order. The double
// quotation marks around one word (the "old" cat) stand aside as a pair
// of tags, so that the word agrees and moves as it would without them.
class CTagsAside {
  public:
    // Takes the tags out of the children of `root`.
    explicit CTagsAside(const CTreeNode& root);
    // Puts them back into the tree of `root`; the object is empty after.
    void PutBack(const CTreeNode& root);

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Tag {
        CTreeNode node;
        bool closing;
        size_t wordsBefore;  // how many of words_ preceded it
        size_t partner;      // an opening tag's closing tag in tags_, or kNone
        CTreeNode after;     // where a closing tag goes once its pair is placed
        bool handled;        // a closing tag left out or put back with its pair
    };
    std::vector<CTreeNode> words_;  // the other children, in source order
    std::vector<Tag> tags_;
};
