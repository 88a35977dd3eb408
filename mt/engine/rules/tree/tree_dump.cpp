/*
 * Writes the tree in one loop without recursion or a stack: the nodes' own parent links lead back
 * up when a level runs out. `parent` is the node whose child level is open.
 */
#include "mt/engine/rules/tree/tree_dump.h"

using MTBase::CStrDyn;

namespace {

void AppendLine(CStrDyn& text, uint32_t indent, const CStrDyn& line) {
    text.AppendChar('\n');
    text.Append(CStrDyn(' ', indent));
    text.Append(line);
}

}  // namespace

CStrDyn TreeDump(CTreeNodeRep& root, int32_t flag) {
    uint32_t indent = 4;
    CStrDyn text("Tree");
    AppendLine(text, indent, "/");
    CTreeNodeRep* node = root.firstChild.GetRep();
    CTreeNodeRep* parent = &root;
    for (;;) {
        while (node != nullptr) {
            AppendLine(text, indent, node->GetDebugText(flag));
            if (node->firstChild.GetRep() != nullptr) {
                AppendLine(text, indent + 4, "/");
                indent += 4;
                parent = node;
                node = node->firstChild.GetRep();
            } else {
                node = node->nextSibling.GetRep();
            }
        }
        AppendLine(text, indent, "\\");
        if (parent == &root) break;
        indent -= 4;
        // Reads the sibling before `parent` moves up, since both come from the node whose level
        // has just closed.
        node = parent->nextSibling.GetRep();
        parent = parent->parent.GetRep();
    }
    return text;
}
