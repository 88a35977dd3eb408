/*
 * Builds each kind of body with new and puts it into a handle in the same expression, so a factory
 * never holds a bare pointer and the handle is the body's first owner. A body that could not be
 * allocated comes out as an empty handle.
 */
#include "mt/engine/rules/tree/tree_make.h"

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/tree/aux_node.h"
#include "mt/engine/rules/tree/group_node.h"
#include "mt/engine/rules/tree/number_node.h"
#include "mt/engine/rules/tree/punct_node.h"
#include "mt/engine/rules/tree/root_node.h"
#include "mt/engine/rules/tree/string_node.h"
#include "mt/engine/rules/tree/terminal_node.h"
#include "mt/engine/rules/tree/word_node.h"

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

CTreeNode TreeMakeGroupNode(int32_t groupType, const CTreeNode& primary) {
    return CTreeNode(new CGroupNode(groupType, primary));
}

CTreeNode TreeMakeWordNode(const MTBase::CTranslationSlot& slot) {
    return CTreeNode(new CWordNode(slot));
}

CTreeNode TreeMakeNumberNode(const MTBase::CStrDyn& text, int32_t language) {
    CTreeNode node(new CNumberNode(text, language));
    // Set through the handle once the body exists. The default address means the source side; the
    // target side gets no LiteralWord here.
    node.SetAttrValue(MTBase::CNodeAddress(), MTBase::RuleAttr::LiteralWord,
                      MTBase::CVarDyn::ConstructStr(text));
    return node;
}

CTreeNode TreeMakeAuxNode(const CTreeNode& root, const CTreeNode& referenced, int32_t auxType) {
    return CTreeNode(new CAuxNode(root, referenced, auxType));
}
