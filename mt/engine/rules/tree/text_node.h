// CTextNode: the common body of the punctuation and string nodes: a token
// text with a source and a target attribute table.
//
// These nodes hold attributes only through GetAttrValue and SetAttrValue;
// the query-based tests and changes keep the base behaviour (false,
// nothing).
#pragma once

#include <cstdint>

#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/wordinfo/word_attr_values.h"
#include "mt/libraries/objectstate/str_dyn.h"

class CTextNode : public CTreeNodeRep {
  public:
    // Archive record (punctuation and string nodes alike): the text
    // (string), the source and the target table (attribute-value
    // references).
    const CTreeNode* WriteTo(MTBase::CArchiveWriter& writer, uint32_t step) const override;
    CTreeNode* ReadFrom(MTBase::CArchiveReader& reader, uint32_t step) override;
    // From the target table when the address's side is non-zero, else from
    // the source table; a value the table does not hold reads empty.
    MTBase::CVarDyn GetAttrValue(const MTBase::CNodeAddress& address, int32_t attr) override;
    // Into the target table when the address's side is non-zero, else into
    // the source table (which is first made this node's own).
    void SetAttrValue(const MTBase::CNodeAddress& address, int32_t attr,
                      const MTBase::CVarDyn& value) override;

    MTBase::CStrDyn text;                    // the token as it stood
    MTBase::CWordAttrValuesRef sourceAttrs;  // by attribute number; no table at first
    MTBase::CWordAttrValuesRef targetAttrs;  // released before the source table

  protected:
    CTextNode() = default;
    explicit CTextNode(const MTBase::CStrDyn& tokenText) : text(tokenText) {}
};
