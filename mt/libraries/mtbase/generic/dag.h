// CDag: a directed acyclic graph whose nodes carry generic values, with its
// node handles and its text dump; CGenericDagRep, the DAG value (kind 11).
//
// A representation (CDagRep) holds the root node and a list of the further
// nodes in the order they were added; it lives while a graph handle or a
// node handle holds it, and destroying it destroys every node. A node's
// number is its position among the unflagged nodes of that list, from 0;
// 99999 for a node not in the list (the root).
//
// Dump of a graph with format f (CDagOfGenerics::Dump): with f empty, a
// non-empty list as display layout dumps the columns it names
// (DumpColumns), a string layout becomes f. Each node gives one
// line, "    Root" for the root, else 4 x depth blanks, "    ", the number,
// "    " and the node text, then "\n"; its children follow one level
// deeper. The node text, for f = "@m": the member m of the value taken as a
// bundle, or for a list "(" the members m of its elements ")" where an
// element equal to the one before adds " ..."; for any other f the value's
// indented text ("Null" when empty), with a non-empty f put between its
// first and last unit. A handle without a node dumps "Empty DAG\r\n".
//
// DAG values: a clone shares the graph; two values are equal when they
// share one representation; the ordering tests answer false, so a set holds
// at most one DAG value. Binary form: the kind code alone. Text (both
// forms): the dump with an empty format.
#pragma once

#include <cstdint>
#include <vector>

#include "mt/libraries/mtbase/generic/generic.h"
#include "mt/libraries/mtbase/generic/generic_body_base.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/ref_count.h"
#include "mt/libraries/mtbase/strings/uni_str.h"

namespace MTBase {

constexpr int32_t kDagNodeNotFound = 99999;

struct CDagNodeImpl {
    virtual ~CDagNodeImpl() = default;

    CGeneric value;
    std::vector<CDagNodeImpl*> children;  // in order; owned by the representation
    std::vector<CDagNodeImpl*> second;    // not used by the operations here
    uint8_t skipped = 0;                  // set on nodes the numbering skips
    CDagNodeImpl* next = nullptr;         // the representation's node list
};

class CDagRep : public CBodyBase {
  public:
    CDagRep() = default;
    CDagRep(const CDagRep&) = delete;
    CDagRep& operator=(const CDagRep&) = delete;
    ~CDagRep() override;

    CDagNodeImpl* GetRoot() { return &m_root; }
    // Appends a new node to the list; CMemoryError when it cannot be made.
    CDagNodeImpl* NewNode(const CGeneric& value);
    int32_t GetNumber(const CDagNodeImpl* node) const;

  private:
    CDagNodeImpl m_root;
    CDagNodeImpl* m_first = nullptr;
    CDagNodeImpl* m_last = nullptr;
};

class CDagNode {
  public:
    CDagNode() = default;
    CDagNode(CDagRep* rep, CDagNodeImpl* node) : m_rep(rep), m_node(node) {}
    virtual ~CDagNode() = default;

    bool IsNull() const { return m_node == nullptr; }
    // The i-th child (0-based), a null handle when there is none; 10005
    // "GetChildIdx() called on an uninitialized DAG" without a graph.
    CDagNode GetChildIdx(int32_t i) const;

  protected:
    CBodyHandle<CDagRep> m_rep;
    CDagNodeImpl* m_node = nullptr;
};

class CDagNodeGeneric : public CDagNode {
  public:
    CDagNodeGeneric() = default;
    explicit CDagNodeGeneric(const CDagNode& node) : CDagNode(node) {}

    CGeneric GetValue() const { return m_node != nullptr ? m_node->value : CGeneric(); }
    int32_t GetNumber() const;
    // Adds a new node holding `value` as this node's last child and returns
    // it (a null handle on a handle without a node); the graph must not be
    // read by another thread at the time. CMemoryError when it cannot be
    // made.
    CDagNodeGeneric AddChild(const CGeneric& value);
    CUniStr Dump(const CUniStr& format, int32_t depth) const;
    // `names`: a list of symbols.
    CUniStr DumpColumns(const CGenericList& names, int32_t depth) const;

  private:
    template <class NodeText>
    CUniStr DumpLines(int32_t depth, NodeText nodeText) const;
};

class CDag {
  public:
    // A new representation with its root; 10005 "Could not create
    // representative for a DAG" when it cannot be allocated.
    CDag();
    virtual ~CDag() = default;

    CDagNodeGeneric GetRoot() const;
    const CDagRep* GetRep() const { return m_rep.Get(); }

  private:
    CBodyHandle<CDagRep> m_rep;
};

class CDagOfGenerics : public CDag {
  public:
    void SetDisplayLayout(const CGeneric& layout) { m_displayLayout = layout; }
    CUniStr Dump(const CUniStr& format) const;

  private:
    CGeneric m_displayLayout;
};

class CGenericDagRep : public CGenericBodyBase {
  public:
    CGenericDagRep() : CGenericBodyBase(kGenericDag) {}
    explicit CGenericDagRep(const CDagOfGenerics& dag)
        : CGenericBodyBase(kGenericDag), m_dag(dag) {}

    CGenericBodyBase* Clone() const override;
    bool IsEqual(const CGenericBodyBase& other) const override;
    bool IsLess(const CGenericBodyBase& other) const override;
    bool IsLessOrEqual(const CGenericBodyBase& other) const override;
    bool IsGreater(const CGenericBodyBase& other) const override;
    bool IsGreaterOrEqual(const CGenericBodyBase& other) const override;
    bool IsNotEqual(const CGenericBodyBase& other) const override { return !IsEqual(other); }
    void ReadBinary(CXFile& stream) override;
    void WriteBinary(CXFile& stream) const override;
    CUniStr ToText() const override;
    CUniStr ToIndentedText(uint32_t options) const override;

    CDagOfGenerics& DagRef() { return m_dag; }
    void SetDag(const CDagOfGenerics& dag) { m_dag = dag; }

  private:
    CDagOfGenerics m_dag;
};

}  // namespace MTBase
