// Test support for the rule executor: a node kind that answers attribute
// questions from a small table and notes every HasAttr asked of it, and a
// tree builder over the engine's root node.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "mt/engine/core/tree_node.h"

// A node with a type, a name (its attribute 0) and integer attributes.
// HasAttr and IsAttr answer whether the attribute holds the query's value;
// SetAttr stores it, ExcludeAttr and SubtractAttr drop the attribute, and
// GuessAttr stores the query's value plus `extra`.
class CTestNodeRep : public CTreeNodeRep {
  public:
    CTestNodeRep(int32_t type, const std::string& name);

    int32_t GetNodeType() const override { return type_; }
    int32_t GetPunctKind() const override { return punct; }
    bool IsAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    bool HasAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    MTBase::CVarDyn GetAttrValue(const MTBase::CNodeAddress& address, int32_t attr) override;
    void SetAttrValue(const MTBase::CNodeAddress& address, int32_t attr,
                      const MTBase::CVarDyn& value) override;
    MTBase::CVarDyn GetAttrText(const MTBase::CNodeAddress& address, int32_t attr,
                                const MTBase::CStrDyn& text) override;
    void SetAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    void ExcludeAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query) override;
    void SubtractAttr(const MTBase::CNodeAddress& address,
                      const MTBase::CAttrQuery& query) override;
    void GuessAttr(const MTBase::CNodeAddress& address, const MTBase::CAttrQuery& query,
                   int32_t extra) override;
    void CollectHeadwords(MTBase::CStrList& list, int32_t side) override;

    std::map<int32_t, MTBase::CVarDyn> attrs;
    std::vector<std::string> headwords;  // what CollectHeadwords adds
    int32_t punct = 0;

  private:
    int32_t type_;
    std::string name_;
};

// The names of the nodes HasAttr was asked of, in order.
std::vector<std::string>& TestNodeVisits();

CTreeNode MakeTestNode(int32_t type, const std::string& name);
CTestNodeRep& TestRep(const CTreeNode& node);

// A root over nodes given as "A(A1,A2),B(B1)": each name a test node of
// type 100.
CTreeNode MakeTestTree(const std::string& shape);
// A group node (CGroupNode) of the type over the children, the first one
// its primary reference; a non-zero role becomes its ObjectType.
CTreeNode MakeTestGroup(int32_t type, std::initializer_list<CTreeNode> children, int32_t role = 0);

// The first node named `name` below `root` (pre-order); empty when none.
CTreeNode FindTestNode(const CTreeNode& root, const std::string& name);

// The tree below `root` as "A(A1,A2),B": each node by its label
// (RuleNodeLabel), children in brackets.
std::string TestTreeShape(const CTreeNode& root);
