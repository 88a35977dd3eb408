/*
 * Writes a string node as tagged chunks and reads them back, taking either whole chunks or nothing
 * from a damaged text.
 */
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
    // The base call supplies the leading type chunk, which ReadText expects to be gone already.
    CStrDyn chunks = CTreeNodeRep::WriteText();
    chunks.AppendTagged(text);
    chunks.AppendTagged(sourceAttrs.GetAsText());
    chunks.AppendTagged(targetAttrs.GetAsText());
    return chunks;
}

namespace {

// Takes the leading chunk into `out` when it holds as many characters as
// its header says; false, taking nothing, when it was cut short.
bool TakeWholeChunk(CStrDyn& chunks, CStrDyn& out) {
    CStrDyn rest = chunks;
    out = rest.TakeTagged();
    // Rebuilds the header from the length really taken: if "~5#" is followed by only two
    // characters, this gives "~2#" and the comparison fails.
    CStrDyn header = MTBase::StrDynConcat('~', CStrDyn::ConstructFromULong(out.GetLength()));
    header.AppendChar('#');
    if (!chunks.Mid(0, header.GetLength()).Equals(header)) {
        out = CStrDyn();
        return false;
    }
    // The caller's text advances only on success.
    chunks = rest;
    return true;
}

}  // namespace

void CStringNode::ReadText(CStrDyn& chunks) {
    CStrDyn fields[3];
    for (CStrDyn& field : fields) {
        if (!chunks.HasTagged()) break;
        if (!TakeWholeChunk(chunks, field)) {
            // Fields already read are dropped too, so no half-filled node results.
            for (CStrDyn& taken : fields) taken = CStrDyn();
            break;
        }
    }
    // Also runs after a failed read, replacing the old text.
    text = fields[0];
    sourceAttrs.AssignFromText(fields[1]);
    targetAttrs.AssignFromText(fields[2]);
}
