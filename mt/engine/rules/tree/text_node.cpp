/*
 * Routes attribute reads and writes to one of two tables by the same test on the address's side,
 * so both agree on the table.
 */
#include "mt/engine/rules/tree/text_node.h"

using MTBase::CNodeAddress;
using MTBase::CVarDyn;

CVarDyn CTextNode::GetAttrValue(const CNodeAddress& address, int32_t attr) {
    const MTBase::CWordAttrValuesRef& table = address.side != 0 ? targetAttrs : sourceAttrs;
    return table.GetValue(static_cast<uint32_t>(attr));
}

void CTextNode::SetAttrValue(const CNodeAddress& address, int32_t attr, const CVarDyn& value) {
    // Bound by reference so that the write reaches the node's member, not a local copy.
    MTBase::CWordAttrValuesRef& table = address.side != 0 ? targetAttrs : sourceAttrs;
    table.SetValue(static_cast<uint32_t>(attr), value);
}
