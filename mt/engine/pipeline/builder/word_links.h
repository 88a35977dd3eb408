// Word links imposed on word nodes (word_links.cpp): what a client fixed
// about a source word on an earlier translation of the same sentence.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/core/word_link.h"
#include "mt/libraries/objectstate/str_dyn.h"

// Applies `link` to the word node `node`, word number `word` whose node
// text is `text`, in this order: a literal link (flag bit 0) replaces the
// node in its place by a literal word node of `text` in the two languages
// (SupplementId word + 1, PreventLexical) and `node` then names it; flag
// bit 1 sets PreventLexical; the link's part of speech, its translation
// texts (plain or "#" compound texts), and its fixed tense and number,
// person (without a part of speech) and case restrict the node's
// alternatives to those that have them, each only when some alternative
// does. Values and texts that name nothing restrict nothing.
void ApplyWordLink(const MTBase::CWordLink& link, CTreeNode& node, int32_t word,
                   const MTBase::CStrDyn& text, int32_t sourceLanguage, int32_t targetLanguage);
