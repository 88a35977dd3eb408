#include "mt/engine/rules/tree/tree_make.h"

#include "mt/engine/rules/tree/punct_node.h"
#include "mt/engine/rules/tree/root_node.h"
#include "mt/engine/rules/tree/string_node.h"
#include "mt/engine/rules/tree/terminal_node.h"

CTreeNode TreeMakeRootNode() {
    return CTreeNode(new CRootNode);
}

CTreeNode TreeMakeTerminalNode(uint8_t startFlag) {
    return CTreeNode(new CTerminalNode(startFlag));
}

CTreeNode TreeMakePunctNode(const MTBase::CStrDyn& text) {
    return CTreeNode(new CPunctNode(text));
}

CTreeNode TreeMakeStringNode(const MTBase::CStrDyn& text) {
    return CTreeNode(new CStringNode(text));
}
