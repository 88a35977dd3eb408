// The factories of the node kinds. Each answers a handle on a new body
// (count 1), or the empty handle when memory is short.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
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
