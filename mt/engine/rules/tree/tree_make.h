// The factories of the node kinds. Each answers a handle on a new body
// (count 1), or the empty handle when memory is short.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/libraries/objectstate/str_dyn.h"

// A CRootNode.
CTreeNode TreeMakeRootNode();
// A CTerminalNode: the start marker when `startFlag` is non-zero, else the
// end marker.
CTreeNode TreeMakeTerminalNode(uint8_t startFlag);
// A CPunctNode of `text`.
CTreeNode TreeMakePunctNode(const MTBase::CStrDyn& text);
// A CStringNode of `text`.
CTreeNode TreeMakeStringNode(const MTBase::CStrDyn& text);
// A CWordNode over `slot` (sharing its body).
CTreeNode TreeMakeWordNode(const MTBase::CTranslationSlot& slot);
// A CGroupNode of the group type with `primary` (possibly empty) as its
// primary reference.
CTreeNode TreeMakeGroupNode(int32_t groupType, const CTreeNode& primary);
// A CNumberNode of `text` in the language (1000-1005), with the text as
// given in the source side's LiteralWord.
CTreeNode TreeMakeNumberNode(const MTBase::CStrDyn& text, int32_t language);
// A CAuxNode of the type over `referenced`, listed in `root`'s node list
// (the rules pass the pattern walker's limit node).
CTreeNode TreeMakeAuxNode(const CTreeNode& root, const CTreeNode& referenced, int32_t auxType);
