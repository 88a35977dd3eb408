/*
 * Keeps a punctuation token apart from its output form: the constructor stores the token as Word
 * on both sides, while GetText prefers a TargetWord set later.
 */
#include "mt/engine/rules/tree/punct_node.h"

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/tree/punct_kinds.h"

using MTBase::CStrDyn;
using MTBase::CVarDyn;

CPunctNode::CPunctNode(const CStrDyn& tokenText) : CTextNode(tokenText) {
    const CVarDyn word = CVarDyn::ConstructStr(tokenText);
    sourceAttrs.SetValue(MTBase::RuleAttr::Word, word);
    targetAttrs.SetValue(MTBase::RuleAttr::Word, word);
}

int32_t CPunctNode::GetNodeType() const {
    return MTBase::RuleNodeType::PunctNode;
}

int32_t CPunctNode::GetPunctKind() const {
    return PunctKindOf(text);
}

CStrDyn CPunctNode::GetText() const {
    const CVarDyn target = targetAttrs.GetValue(MTBase::RuleAttr::TargetWord);
    // The constructor does not set TargetWord, so an untouched node gives its token, as does one
    // whose TargetWord is not a string.
    return target.type == MTBase::kVarDynStr ? target.ToStrDyn() : text;
}

CStrDyn CPunctNode::GetDebugText(int32_t) {
    CStrDyn debug("Punct \"");
    debug.Append(text);
    debug.AppendChar('"');
    return debug;
}
