// The archive of parse trees: node references and node records over the
// archive reader and writer (core/archive/archive.h has the encoding and the
// reader's failure rules; node_records.h the records of the kinds).
//
//   node reference   handle status (int32), archive id (int32: 0 for no
//                    node); when the id is not 0 and the node has not been
//                    written before in this archive: class id (byte, 0-8)
//                    and the node record
//   node record      base record, then the record of its class
//   base record      state (int32), child count (int32), then four node
//                    references: parent, next sibling, previous sibling
//                    (written with status 0), first child
//
// Class ids: 0 plain node, 1 word, 2 group, 3 punctuation, 4 string, 5
// auxiliary, 6 number, 7 root, 8 terminal (each kind's kClassId).
//
// Nodes keep their identity: a node reachable several times (as parent,
// sibling, child, reference or list item) is written once, at its first
// occurrence, and every later occurrence names its archive id. The writer
// numbers the nodes of one archive 1, 2, 3 ... in the order it writes them;
// the reader only matches an id against the ids it has read before in the
// same archive. The object tables hold the bodies uncounted: the nodes
// written or read through one archive must outlive it.
//
// Neither side recurses per link: a pending record waits on an explicit
// stack while the record of a node it names is written or read, so trees of
// any depth and width go through (a root with 100,000 children is a chain
// of 100,000 sibling records, each inside the one before).
//
// Reading checks what a tree must be before the nodes go into use: every
// link of a node read goes to a node of the same read; the children of a
// node form one chain of next-sibling links whose parent and
// previous-sibling links point back and whose length is the child count; a
// node without a parent has no siblings; no node keeps itself alive
// through its children and the nodes it holds (a group's references, the
// root's node list): a group may refer to an earlier sibling or to a node
// below an ancestor, never to itself or an ancestor;
// and every node is held by something besides its children (the node read
// is held by the handle, so write a node without a parent). Any other
// shape, a class id above 8, a group with more than 8 references, or a
// failure of the core reader fails the read: the handle is left empty and
// every node of the read is dismantled through the reader's object table,
// all of their links cleared before any node is freed.
#pragma once

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/core/tree_node.h"

namespace MTBase {

// Writes the node reference and, when the node is new to this archive, its
// record, then the records of every new node reached from it.
CArchiveWriter& ArchiveWriteNodeRef(CArchiveWriter& writer, const ::CTreeNode& node);
// Reads one node reference into `node` (its old body released first) with
// every record it brings. False when the reader failed.
bool ArchiveReadNodeRef(CArchiveReader& reader, ::CTreeNode& node);

}  // namespace MTBase
