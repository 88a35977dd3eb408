// The handle's attribute operations and AgreesWith.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/testing/fake_tree_node.h"
#include "mt/engine/core/tree_node.h"

namespace {

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CNodePath;
using MTBase::CVarDyn;

// Records which slot was called with which address, keeps the attribute
// values it is given, and answers true to every test.
class CRecordingNodeRep : public CFakeTreeNodeRep {
  public:
    CRecordingNodeRep() : CFakeTreeNodeRep(nullptr) {}

    // These tests answer true on every call, so a false seen through the handle must come from the
    // handle itself.
    bool IsAttr(const CNodeAddress& a, const CAttrQuery&) override { return Record("IsAttr", a); }
    bool HasAttr(const CNodeAddress& a, const CAttrQuery&) override { return Record("HasAttr", a); }
    // Reading a code that was never set inserts a default CVarDyn into the map and returns it.
    CVarDyn GetAttrValue(const CNodeAddress& a, int32_t attr) override {
        Record("GetAttrValue", a);
        return values[attr];
    }
    // The value is filed under the code alone; the address is recorded but does not choose where
    // it goes.
    void SetAttrValue(const CNodeAddress& a, int32_t attr, const CVarDyn& value) override {
        Record("SetAttrValue", a);
        values[attr] = value;
    }
    // The fixed 5 differs from the empty value the handle gives for an unreached node, so the two
    // outcomes can be told apart.
    CVarDyn GetAttrText(const CNodeAddress& a, int32_t, const MTBase::CStrDyn&) override {
        Record("GetAttrText", a);
        return CVarDyn::ConstructInt(5);
    }
    void GuessAttr(const CNodeAddress& a, const CAttrQuery&, int32_t) override {
        Record("GuessAttr", a);
    }
    void Disambiguate(const CNodeAddress& a, MTBase::CLexicon*, int32_t) override {
        Record("Disambiguate", a);
    }
    void SetAttr(const CNodeAddress& a, const CAttrQuery&) override { Record("SetAttr", a); }
    void ExcludeAttr(const CNodeAddress& a, const CAttrQuery&) override {
        Record("ExcludeAttr", a);
    }
    void SubtractAttr(const CNodeAddress& a, const CAttrQuery&) override {
        Record("SubtractAttr", a);
    }
    // Writes the code and the flag into the entry in that order, so a swap on the way to the body
    // would show.
    bool AgreesWithNode(const CTreeNode&, int32_t attr, int32_t flag) override {
        calls.push_back("AgreesWithNode " + std::to_string(attr) + " " + std::to_string(flag));
        return true;
    }

    // Returns true so that the bool overrides can return its result directly.
    bool Record(const char* slot, const CNodeAddress& a) {
        calls.push_back(slot);
        last = a;
        return true;
    }

    std::vector<std::string> calls;
    // A copy, because the address built by the handle is gone once the call returns.
    CNodeAddress last;
    std::map<int32_t, CVarDyn> values;
};

// Runs each listed operation twice from the root: once with a path to the child, which must be
// called with the path removed, and once with a path to nowhere, which must not touch the child.
TEST(TreeNodeAttrsTest, OperationsReachTheAddressedNodeWithAnEmptyPath) {
    CTreeNode root = MakeFakeNode();
    // The raw pointer serves only to look at the records; the node lives on through the handle
    // appended to the root.
    auto* child = new CRecordingNodeRep;
    root.AppendChild(CTreeNode(child));
    CNodePath toChild;
    // The last argument, 1, leads to the first child; with 2 the path below finds nothing, since
    // the root has just one.
    toChild.AppendStep(MTBase::kNodeStepItem, 0, 1);
    // Side 1, pair index 2 and name index 4 are all different, so a field copied into the wrong
    // place would be noticed.
    const CNodeAddress address(1, toChild, MTBase::kNodeAddressPrimary, 2,
                               MTBase::kNodeAddressByName, 4);
    CNodePath nowhere;
    nowhere.AppendStep(MTBase::kNodeStepItem, 0, 2);
    const CNodeAddress lost(1, nowhere, 0, 0, 0, 0);
    const CAttrQuery query;

    // Each entry pairs the slot name expected in the record with a call that yields true on
    // success. The void operations use the comma operator to supply that true.
    const std::vector<std::pair<const char*, std::function<bool(const CNodeAddress&)>>> operations =
        {
            {"IsAttr", [&](const CNodeAddress& a) { return root.IsAttr(a, query); }},
            {"HasAttr", [&](const CNodeAddress& a) { return root.HasAttr(a, query); }},
            {"GetAttrValue",
             [&](const CNodeAddress& a) { return root.GetAttrValue(a, 3).type == 0; }},
            {"GetAttrText",
             [&](const CNodeAddress& a) { return root.GetAttrText(a, 3, "x").value == 5; }},
            {"GuessAttr", [&](const CNodeAddress& a) { return root.GuessAttr(a, query, 7), true; }},
            {"Disambiguate",
             [&](const CNodeAddress& a) { return root.Disambiguate(a, nullptr, 1), true; }},
            {"SetAttrValue",
             [&](const CNodeAddress& a) { return root.SetAttrValue(a, 3, CVarDyn()), true; }},
            {"SetAttr", [&](const CNodeAddress& a) { return root.SetAttr(a, query), true; }},
            {"ExcludeAttr",
             [&](const CNodeAddress& a) { return root.ExcludeAttr(a, query), true; }},
            {"SubtractAttr",
             [&](const CNodeAddress& a) { return root.SubtractAttr(a, query), true; }},
        };
    for (const auto& [slot, call] : operations) {
        // The operations share one child, so the record is emptied before each call.
        child->calls.clear();
        EXPECT_TRUE(call(address)) << slot;
        // This must stop the test: had the slot not run, `last` would still hold the address of an
        // earlier operation and the checks below would mean nothing.
        ASSERT_EQ(child->calls, std::vector<std::string>{slot});
        EXPECT_EQ(child->last.path.GetStepCount(), 0u) << slot;
        EXPECT_EQ(child->last.side, 1) << slot;
        EXPECT_EQ(child->last.part, MTBase::kNodeAddressPrimary) << slot;
        EXPECT_EQ(child->last.pairIndex, 2) << slot;
        EXPECT_EQ(child->last.translationIndex, MTBase::kNodeAddressByName) << slot;
        EXPECT_EQ(child->last.nameIndex, 4) << slot;
        EXPECT_EQ(address.path.GetStepCount(), 1u) << slot;  // the caller's address is kept

        child->calls.clear();
        call(lost);
        EXPECT_TRUE(child->calls.empty()) << slot;
    }
    // The child would have said true, so this false is the handle's answer for an unreached node.
    EXPECT_FALSE(root.IsAttr(lost, query));
    EXPECT_EQ(root.GetAttrText(lost, 3, "x").type, MTBase::kVarDynEmpty);
    // An empty handle with a pathless address takes the other branch and must also give false.
    EXPECT_FALSE(CTreeNode().HasAttr(CNodeAddress(), query));
}

TEST(TreeNodeAttrsTest, AgreesWithConjugationAndOtherCodes) {
    using MTBase::RuleAttr::CWFirstPlural;
    using MTBase::RuleAttr::CWThirdSingular;
    auto* one = new CRecordingNodeRep;
    auto* two = new CRecordingNodeRep;
    const CTreeNode first(one);
    const CTreeNode second(two);
    const CNodeAddress own;
    const CVarDyn isTrue = CVarDyn::ConstructInt(MTBase::RuleValue::True);
    const int32_t conjugation = MTBase::RuleAttr::IsFromPhrase;

    // Only the first node has a conjugation so far, so there is nothing to share.
    first.SetAttrValue(own, CWThirdSingular, isTrue);
    EXPECT_FALSE(first.AgreesWith(second, conjugation, 0));
    // Both now have one, but under different codes, which is still no agreement.
    second.SetAttrValue(own, CWFirstPlural, isTrue);
    EXPECT_FALSE(first.AgreesWith(second, conjugation, 0));
    // The second node now holds two codes; the one it has in common is enough.
    second.SetAttrValue(own, CWThirdSingular, isTrue);
    EXPECT_TRUE(first.AgreesWith(second, conjugation, 0));
    // The code is still present but holds False, and only True counts.
    second.SetAttrValue(own, CWThirdSingular, CVarDyn::ConstructInt(MTBase::RuleValue::False));
    EXPECT_FALSE(first.AgreesWith(second, conjugation, 0));

    // Drops the reads and writes recorded above, so that the comparison below sees a single entry.
    one->calls.clear();
    // A code other than IsFromPhrase goes to the body with code and flag unchanged.
    EXPECT_TRUE(first.AgreesWith(second, MTBase::RuleAttr::Number, 1));
    EXPECT_EQ(one->calls, std::vector<std::string>{"AgreesWithNode 3 1"});
    EXPECT_FALSE(CTreeNode().AgreesWith(second, MTBase::RuleAttr::Number, 1));
}

}  // namespace
