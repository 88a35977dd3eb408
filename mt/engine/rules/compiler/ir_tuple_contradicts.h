// CIrTupleContradicts: whether two tests of the same node can never hold
// together. Beyond the direct exclusion of CIrNode::Excludes it compares
// what each test implies (CIrNodeListRef::Closure): an IsAttr of the
// node's own word implies the HasAttr of the same part of speech, an
// attribute test of any class implies the part-of-speech test, a test on
// the node's own attributes implies that the node is a word, a test of a
// punctuation kind that it is a punctuation node, and NotHasAttr of the
// node's own word implies NotIsAttr. Only what holds on every tree is
// implied: the optimising emitter decides tests by it.
#pragma once

#include "mt/engine/rules/compiler/ir_node.h"

namespace MTBase {

// False unless both tuples have equal primary positions and addresses;
// then true when a excludes b, or some tuple implied by a excludes some
// tuple implied by b.
bool CIrTupleContradicts(const CIrNode& a, const CIrNode& b);

}  // namespace MTBase
