// MTBase::CTreeNodeRep: the generic tree node (kind 9), a labelled node with
// an attribute bundle and ordered children, one of which may be the primary
// child (the head) and any number secondary children.
//
// Invariants every operation keeps: the primary index is -1 or a child
// index; secondary entries are child indexes (an entry filled for a gap may
// be 0 or 0xFFFFFFFF, as the operation that grows them says). Indexes out of
// range read as the null value or -1 and are never written.
//
// Nodes are shared bodies: change a node only through MakeUnique on the
// handle that holds it. The path operations make each child they enter
// unique and store it back, so other holders of the old nodes keep them.
//
// Paths are lists of steps walked from this node: leading CurNode symbols
// are skipped; an empty path acts here; a number n enters child n (nothing
// when out of range); Primary enters the primary child without consuming
// the step (acting here when there is none); Referents enters, with the same
// path, the primary child and then each secondary child (acting here when
// there are none); any other step counts as child 0.
//
// Text: "<", the label, "\n", the attribute bundle (with PrimaryChild and
// SecondaryChildren added for the indexes) indented by eight blanks, ">",
// and, with children, "/\n", each child's text (*NULL* for a null child)
// and "\n", a backslash and "\n", indented by four blanks. The reader reads
// such text back when every child is a node; ApplyChildIndices then turns
// the two members back into indexes. No binary form: 10002.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

class CTreeNodeRep : public TGenericBody<CTreeNodeRep> {
  public:
    CTreeNodeRep() : TGenericBody(kGenericTreeNode) {}

    // The tree-node body of `value`, or null for any other value.
    static CTreeNodeRep* AsTreeNode(const CGeneric& value) {
        return dynamic_cast<CTreeNodeRep*>(value.GetRep());
    }
    // Copy on write: a null handle gets a new node; a node only this handle
    // holds stays; otherwise the handle moves to a clone. A handle holding
    // another kind is left alone. CMemoryError when a node cannot be
    // allocated. Returns the handle's node (null for another kind).
    static CTreeNodeRep* MakeUnique(CGeneric& handle);

    // A new node sharing the label and bundle, with a copy of the children
    // (shared) and of the indexes; null when it cannot be allocated.
    CGenericBodyBase* Clone() const override;
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    // Equal: same label symbol, equal bundles, same primary index, the same
    // child bodies (identity) and equal secondary entries. Order: label
    // entry index (when both have one), primary index, child count,
    // secondary count, bundle, secondary entries, children (by body order).
    bool IsEqualTo(const CTreeNodeRep& other) const;
    bool IsLessThan(const CTreeNodeRep& other) const { return Compare(other) < 0; }
    bool IsLessOrEqualTo(const CTreeNodeRep& other) const { return Compare(other) <= 0; }

    const CGeneric& GetData() const { return m_data; }
    void SetData(const CGeneric& data) { m_data = data; }
    const CAssociationBundle& GetAttributes() const { return m_attributes; }
    void SetAttributes(const CAssociationBundle& attributes) { m_attributes = attributes; }

    int32_t GetChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // Child i; the null value when i is out of range.
    CGeneric GetChild(int32_t i) const;
    // Inserts before child i (later children and indexes move up); at or
    // past the end it is SetChild.
    void InsertChild(int32_t i, const CGeneric& value);
    // Stores child i, first growing the children to i + 1 with null
    // entries; indexes unchanged. Nothing for a negative i.
    void SetChild(int32_t i, const CGeneric& value);
    // Removes child i; the primary index and the secondary entries follow
    // (an index naming child i is dropped).
    void RemoveChild(int32_t i);

    // Primary index i when it names a child, else -1.
    void SetPrimaryChild(int32_t i);
    CGeneric GetPrimaryChild() const;
    int32_t GetPrimaryIndex() const { return m_primary; }
    bool IsPrimaryIndex(int32_t i) const { return i == m_primary; }

    int32_t GetSecondaryCount() const { return static_cast<int32_t>(m_secondary.size()); }
    CGeneric GetSecondaryChild(int32_t k) const;
    // Entry k, or -1 when k is out of range.
    int32_t GetSecondaryIndex(int32_t k) const;
    // Entry k = i when i names a child (the entries grown with 0 first).
    void SetSecondaryIndex(int32_t k, int32_t i);
    // Entry k = the index of the first child whose body is `value`'s body
    // (the entries grown with 0xFFFFFFFF first); nothing when none is.
    void SetSecondaryChild(int32_t k, const CGeneric& value);
    bool IsSecondaryIndex(int32_t i) const;

    // The attribute in this node's bundle, else inherited along the chain
    // of primary children; null when none has it.
    CGeneric GetAttribute(const CSymbol& name) const;
    // The attribute in this node's own bundle only.
    CGeneric LookupAttribute(const CSymbol& name) const;
    void SetAttribute(const CSymbol& name, const CGeneric& value);

    void SetAttributeAtPath(const CGenericList& path, const CSymbol& name, const CGeneric& value);
    // CAssociationBundle::SetPath(names, name, value) on the bundle of the
    // node the path reaches.
    void SetAttributePathAtPath(const CGenericList& path, const CGenericList& names,
                                const CSymbol& name, const CGeneric& value);
    // Follows number steps only (anything else, or an index out of range,
    // gives null) and looks the name up there without inheritance.
    CGeneric GetAttributeAtPath(const CGenericList& path, const CSymbol& name) const;

    // Moves the bundle members PrimaryChild (a number) and SecondaryChildren
    // (a list of numbers) into the indexes, dropping indexes out of range,
    // and does the same in every child (each made unique; a null child
    // becomes an empty node).
    void ApplyChildIndices();

  private:
    template <class Action>
    void WalkPath(const CGenericList& path, Action& action);
    // Enters child i with `path`, storing the changed child back.
    template <class Action>
    void WalkChild(int32_t i, const CGenericList& path, Action& action);
    int Compare(const CTreeNodeRep& other) const;
    void EraseAttribute(const CSymbol& name);

    CGeneric m_data;
    CAssociationBundle m_attributes;
    std::vector<CGeneric> m_children;
    int32_t m_primary = -1;
    std::vector<uint32_t> m_secondary;
};

}  // namespace MTBase
