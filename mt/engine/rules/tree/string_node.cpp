#include "mt/engine/rules/tree/string_node.h"

#include "mt/engine/core/rule_keywords.h"

using MTBase::CStrDyn;

int32_t CStringNode::GetNodeType() const {
    return MTBase::RuleNodeType::StringNode;
}

CStrDyn CStringNode::GetDebugText(int32_t) {
    CStrDyn debug("String(\"");
    debug.Append(text);
    debug.Append("\")");
    return debug;
}

CStrDyn CStringNode::WriteText() {
    CStrDyn chunks = CTreeNodeRep::WriteText();
    chunks.AppendTagged(text);
    chunks.AppendTagged(sourceAttrs.GetAsText());
    chunks.AppendTagged(targetAttrs.GetAsText());
    return chunks;
}

void CStringNode::ReadText(CStrDyn& chunks) {
    text = chunks.TakeTagged();
    sourceAttrs.AssignFromText(chunks.TakeTagged());
    targetAttrs.AssignFromText(chunks.TakeTagged());
}
