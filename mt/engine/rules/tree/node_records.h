// Archive records of the node kinds that are not node records themselves
// (tree_archive.h has the node references and the node record; each kind's
// header its own record):
//
//   sentence values   header word (int32: the values' state), then 32
//   (of the root)     values (value records), sentence values 0 to 31
//
// The reader replaces the values by those read and answers whether the
// reader is still sound; on failure the values are left empty with state 0
// (3000 when memory ran out).
#pragma once

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/rules/tree/root_node.h"

namespace MTBase {

CArchiveWriter& ArchiveWriteGlobals(CArchiveWriter& writer, const ::CRootNode::CValues& values);
bool ArchiveReadGlobals(CArchiveReader& reader, ::CRootNode::CValues& values);

}  // namespace MTBase
