// The tree dump: the debug text of a whole sentence tree.
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/libraries/objectstate/str_dyn.h"

// "Tree", then each node's GetDebugText(flag) in pre-order, one a line,
// indented by 4 spaces per level below `root`; a level opens with a line
// "/" and closes with a line "\" at its indentation. Lines are separated by
// "\n". The walk is a loop, so any depth is fine. For a root with child A
// that has child B, the lines are (between the bars):
//   |Tree|
//   |    /|
//   |    A|
//   |        /|
//   |        B|
//   |        \|
//   |    \|
MTBase::CStrDyn TreeDump(CTreeNodeRep& root, int32_t flag);
