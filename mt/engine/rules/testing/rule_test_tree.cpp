/*
 * Builds small trees from a text shape, finds nodes in them and writes them back as text, so a
 * test can compare a tree before and after a run. The nodes keep their attributes in a map and
 * ignore the address they are given. HasAttr also adds the node's name to one process-wide list,
 * which shows the order in which nodes were asked; a test has to clear it before it starts.
 */
#include "mt/engine/rules/testing/rule_test_tree.h"

#include "mt/engine/rules/executor/rule_frame.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/objectstate/str_list.h"

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

namespace {

constexpr int32_t kTestNodeType = 100;

// Parses "A(A1,A2),B" from `at` under `parent`.
void AddNodes(CTreeNode& parent, const std::string& shape, size_t& at) {
    // Stops at ")" without passing it; the caller that skipped "(" skips it too. In "A(A1,A2),B"
    // the inner call starts at 2 and returns at 7, the caller moves to 8, and the comma takes it
    // to 9, where B starts.
    while (at < shape.size() && shape[at] != ')') {
        size_t end = at;
        while (end < shape.size() && shape[end] != '(' && shape[end] != ',' && shape[end] != ')') {
            ++end;
        }
        CTreeNode node = MakeTestNode(kTestNodeType, shape.substr(at, end - at));
        parent.AppendChild(node);
        at = end;
        if (at < shape.size() && shape[at] == '(') {
            ++at;
            AddNodes(node, shape, at);
            ++at;  // ')'
        }
        if (at < shape.size() && shape[at] == ',') ++at;
    }
}

}  // namespace

std::vector<std::string>& TestNodeVisits() {
    static std::vector<std::string> visits;
    return visits;
}

// The name is kept twice: changing attribute 0 later changes what FindTestNode matches, while the
// visit list goes on using name_.
CTestNodeRep::CTestNodeRep(int32_t type, const std::string& name) : type_(type), name_(name) {
    attrs[0] = CVarDyn::ConstructStr(CStrDyn(name.c_str()));
}

// An attribute missing from the map answers false whatever value the query holds.
bool CTestNodeRep::IsAttr(const CNodeAddress& address, const CAttrQuery& query) {
    const auto found = attrs.find(query.code);
    (void)address;
    return found != attrs.end() && found->second.Equals(query.value);
}

bool CTestNodeRep::HasAttr(const CNodeAddress& address, const CAttrQuery& query) {
    // Noted before the answer is known, so failed tests are listed as well; a direct IsAttr call
    // leaves no trace.
    TestNodeVisits().push_back(name_);
    return IsAttr(address, query);
}

CVarDyn CTestNodeRep::GetAttrValue(const CNodeAddress& /*address*/, int32_t attr) {
    // Uses find, as indexing the map would add an empty attribute just by asking.
    const auto found = attrs.find(attr);
    return found != attrs.end() ? found->second : CVarDyn();
}

void CTestNodeRep::SetAttrValue(const CNodeAddress& /*address*/, int32_t attr,
                                const CVarDyn& value) {
    attrs[attr] = value;
}

CVarDyn CTestNodeRep::GetAttrText(const CNodeAddress& /*address*/, int32_t attr,
                                  const CStrDyn& text) {
    // The given text comes first: "n:" with attribute 0 of node A gives "n:A".
    CStrDyn joined(text);
    joined.Append(GetAttrValue(CNodeAddress(), attr).ToStrDyn());
    return CVarDyn::ConstructStr(joined);
}

void CTestNodeRep::SetAttr(const CNodeAddress& /*address*/, const CAttrQuery& query) {
    attrs[query.code] = query.value;
}

// The query's value is not compared: the attribute goes even if it holds something else.
void CTestNodeRep::ExcludeAttr(const CNodeAddress& /*address*/, const CAttrQuery& query) {
    attrs.erase(query.code);
}

void CTestNodeRep::SubtractAttr(const CNodeAddress& /*address*/, const CAttrQuery& query) {
    attrs.erase(query.code);
}

void CTestNodeRep::GuessAttr(const CNodeAddress& /*address*/, const CAttrQuery& query,
                             int32_t extra) {
    // Replaces any earlier value: a query value of 2 with extra 3 stores 5.
    attrs[query.code] = CVarDyn::ConstructInt(query.value.ToInt() + extra);
}

void CTestNodeRep::CollectHeadwords(MTBase::CStrList& list, int32_t side) {
    for (const std::string& word : headwords) list.Add(CStrDyn(word.c_str()));
    CTreeNodeRep::CollectHeadwords(list, side);
}

CTreeNode MakeTestNode(int32_t type, const std::string& name) {
    return CTreeNode(new CTestNodeRep(type, name));
}

// The cast is unchecked, so the node must come from MakeTestNode or MakeTestTree; the root of a
// tree and a group node are of other kinds.
CTestNodeRep& TestRep(const CTreeNode& node) {
    return *static_cast<CTestNodeRep*>(node.GetRep());
}

CTreeNode MakeTestGroup(int32_t type, std::initializer_list<CTreeNode> children, int32_t role) {
    // The size is tested first because an empty list has no first element to read; such a group
    // gets an empty node as its primary reference.
    CTreeNode group =
        TreeMakeGroupNode(type, children.size() > 0 ? *children.begin() : CTreeNode());
    for (const CTreeNode& child : children) group.AppendChild(child);
    if (role != 0) group.SetAttrValue(CNodeAddress(), 32, CVarDyn::ConstructInt(role));
    return group;
}

CTreeNode MakeTestTree(const std::string& shape) {
    CTreeNode root = TreeMakeRootNode();
    size_t at = 0;
    AddNodes(root, shape, at);
    return root;
}

CTreeNode FindTestNode(const CTreeNode& root, const std::string& name) {
    for (CTreeNode child = root.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        // The root itself is not compared. A child is tested before its own subtree and that
        // before its next sibling, so in "A(B),B" the B under A is found.
        if (child.GetAttrValue(CNodeAddress(), 0).ToStrDyn().Equals(CStrDyn(name.c_str()))) {
            return child;
        }
        const CTreeNode found = FindTestNode(child, name);
        if (!found.IsEmpty()) return found;
    }
    return CTreeNode();
}

std::string TestTreeShape(const CTreeNode& root) {
    std::string shape;
    for (CTreeNode child = root.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        if (!shape.empty()) shape += ",";
        const MTBase::CStrDyn label = RuleNodeLabel(child);
        shape.append(label.GetText(), label.GetLength());
        if (child.GetChildCount() > 0) shape += "(" + TestTreeShape(child) + ")";
    }
    return shape;
}
