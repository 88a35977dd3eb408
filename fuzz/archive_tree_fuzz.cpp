// Archive of parse trees: the bytes are read as one node reference with the
// records it brings. Whatever reads back is written, read again and written
// again: both writes must be the same bytes. Then the tree is dumped and
// walked, and every node is asked for its text, an attribute value and its
// auxiliary reference, whatever the shape and values it came with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/rules/tree/tree_archive.h"
#include "mt/engine/rules/tree/tree_dump.h"
#include "mt/engine/rules/tree/tree_walker.h"

namespace {

using namespace MTBase;

std::vector<uint8_t> Written(const ::CTreeNode& node) {
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    ArchiveWriteNodeRef(writer, node);
    return stream.GetBytes();
}

void Exercise(const ::CTreeNode& root) {
    if (root.IsEmpty()) return;
    TreeDump(*root.GetRep(), 0);
    CTreeWalker walker(root, ::CTreeNode());
    CNodeAddress target;
    target.side = 1;
    do {
        const ::CTreeNode node = walker.GetCurrentNode();
        if (node.IsEmpty()) continue;
        node.GetRep()->GetText();
        node.GetDebugText(0);
        node.GetAttrValue(target, 40);
        node.GetRep()->GetAuxReference();
        node.GetPrimaryRef();
    } while (walker.Advance());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CArchiveMemoryStream input(data, size);
    CArchiveReader reader(input);
    ::CTreeNode tree;
    if (!ArchiveReadNodeRef(reader, tree)) return 0;

    const std::vector<uint8_t> first = Written(tree);
    CArchiveMemoryStream again(first);
    CArchiveReader againReader(again);
    ::CTreeNode copy;
    if (!ArchiveReadNodeRef(againReader, copy) || again.GetRemaining() != 0) std::abort();
    if (Written(copy) != first) std::abort();
    Exercise(copy);
    return 0;
}
