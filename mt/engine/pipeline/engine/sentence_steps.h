// The steps of a sentence's translation that work on its tree alone: the
// session's options as root values, the hyphen rule for Capitalized, and
// the comma clean-up after each rule run.
#pragma once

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
