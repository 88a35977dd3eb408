/*
 * Checks tree nodes through their handles: the child list, the primary and secondary indexes, the
 * attributes and the text form. The tests build nodes with MakeNode, edit them through Node, and
 * read the result back by index, by path or as text. An index is a position in the child list, so
 * an edit of that list has to move or drop the indexes with it. Handles can share one node, so
 * some tests also check which node a change lands in.
 */
#include "mt/libraries/mtbase/generic/tree_node_rep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

CSymbol Sym(const char16_t* name) {
    return CSymbol::ConstructFromWide(name);
}

CGeneric Num(double value) {
    return CGenericNumber::ConstructFromDouble(value);
}

// The text must parse to a list, such as "(0 0)" for the first child of the first child.
CGenericList Path(const char16_t* text) {
    return CGenericList::ConstructFromGeneric(MTGenericParse(CUniStr(text)));
}

// A node with `count` new children and the given indexes.
CGeneric MakeNode(int32_t count, int32_t primary = -1, std::vector<int32_t> secondary = {}) {
    CGeneric handle;
    // The raw pointer stays usable because `handle` keeps the node alive until the return.
    CTreeNodeRep* node = CTreeNodeRep::MakeUnique(handle);
    for (int32_t i = 0; i < count; ++i) {
        CGeneric child;
        CTreeNodeRep::MakeUnique(child);
        node->SetChild(i, child);
    }
    // The children must exist first: an index that names no child is not stored, so setting these
    // before the loop would lose them.
    node->SetPrimaryChild(primary);
    for (size_t k = 0; k < secondary.size(); ++k) {
        node->SetSecondaryIndex(static_cast<int32_t>(k), secondary[k]);
    }
    return handle;
}

// The pointer is not checked, so `value` must hold a tree node. The reference is to the node
// itself, not a copy, so a change made through it is seen by each handle that shares the node.
CTreeNodeRep& Node(const CGeneric& value) {
    return *CTreeNodeRep::AsTreeNode(value);
}

// Copies the entries in order, with -1 for an entry that names no child, so that a whole list can
// be compared at once.
std::vector<int32_t> Secondary(const CTreeNodeRep& node) {
    std::vector<int32_t> entries;
    for (int32_t k = 0; k < node.GetSecondaryCount(); ++k)
        entries.push_back(node.GetSecondaryIndex(k));
    return entries;
}

TEST(TreeNodeTest, NewNodeHasNoChildrenOrIndexes) {
    const CGeneric value = MakeNode(0);
    EXPECT_EQ(Node(value).GetChildCount(), 0);
    EXPECT_TRUE(Node(value).GetPrimaryChild().IsNull());
    EXPECT_EQ(Node(value).GetPrimaryIndex(), -1);
    EXPECT_EQ(Node(value).GetSecondaryIndex(0), -1);
    EXPECT_TRUE(Node(value).GetChild(0).IsNull());
}

TEST(TreeNodeTest, InsertAndRemoveKeepTheIndexes) {
    CGeneric value = MakeNode(3, 1, {0, 2});
    // A new child at 0 moves the old ones up by one: primary 1 becomes 2, and secondary {0, 2}
    // becomes {1, 3}.
    Node(value).InsertChild(0, MakeNode(0));
    EXPECT_EQ(Node(value).GetPrimaryIndex(), 2);
    EXPECT_EQ(Secondary(Node(value)), (std::vector<int32_t>{1, 3}));

    // The -1 for "no primary" is not a position, so an insertion must not shift it to 0.
    CGeneric noPrimary = MakeNode(2);
    Node(noPrimary).InsertChild(0, MakeNode(0));
    EXPECT_EQ(Node(noPrimary).GetPrimaryIndex(), -1);

    CGeneric removed = MakeNode(3, 1, {1, 2});
    // Child 1 is both primary and secondary here. Its removal resets the primary to -1 and drops
    // its secondary entry, while the entry 2 moves down to 1.
    Node(removed).RemoveChild(1);
    EXPECT_EQ(Node(removed).GetPrimaryIndex(), -1);
    EXPECT_EQ(Secondary(Node(removed)), (std::vector<int32_t>{1}));
    EXPECT_EQ(Node(removed).GetChildCount(), 2);
    // With two children left, position 5 names nothing and the call changes nothing.
    Node(removed).RemoveChild(5);
    EXPECT_EQ(Node(removed).GetChildCount(), 2);

    CGeneric grown = MakeNode(1);
    // Setting position 3 of a one-child node extends the list to four; the skipped positions 1 and
    // 2 hold null.
    Node(grown).SetChild(3, MakeNode(0));
    EXPECT_EQ(Node(grown).GetChildCount(), 4);
    EXPECT_TRUE(Node(grown).GetChild(1).IsNull());
    EXPECT_TRUE(Node(grown).GetChild(2).IsNull());

    // Four children have the positions 0 to 3, so 4 is the first one out of range.
    Node(grown).SetPrimaryChild(4);
    EXPECT_EQ(Node(grown).GetPrimaryIndex(), -1);
    // The secondary list is empty, so writing entry 2 first fills entries 0 and 1 with 0. These
    // are real references to child 0, not gaps.
    Node(grown).SetSecondaryIndex(2, 3);
    EXPECT_EQ(Secondary(Node(grown)), (std::vector<int32_t>{0, 0, 3}));
    Node(grown).SetSecondaryIndex(0, 7);  // not a child: nothing
    EXPECT_EQ(Node(grown).GetSecondaryIndex(0), 0);

    // By identity: the child's own body, not an equal one.
    const CGeneric child = Node(grown).GetChild(3);
    // The new node looks like an empty child but is not one of this node's children, so the list
    // keeps its three entries.
    Node(grown).SetSecondaryChild(4, MakeNode(0));
    EXPECT_EQ(Node(grown).GetSecondaryCount(), 3);
    // Entry 4 gets the child's position, 3. The skipped entry 3 is filled with -1 here, unlike the
    // 0 that SetSecondaryIndex fills in, and reads back as a null child.
    Node(grown).SetSecondaryChild(4, child);
    EXPECT_EQ(Secondary(Node(grown)), (std::vector<int32_t>{0, 0, 3, -1, 3}));
    EXPECT_TRUE(Node(grown).IsSecondaryIndex(3));
    EXPECT_EQ(Node(grown).GetSecondaryChild(2).GetRep(), child.GetRep());
    EXPECT_TRUE(Node(grown).GetSecondaryChild(3).IsNull());
}

TEST(TreeNodeTest, AttributesInheritAlongPrimaryChildren) {
    // Primary 0 is accepted only if a child exists, so `top` and `middle` start with a placeholder
    // child, which SetChild replaces below without touching the index.
    CGeneric top = MakeNode(1, 0);
    CGeneric middle = MakeNode(1, 0);
    CGeneric bottom = MakeNode(0);
    Node(bottom).SetAttribute(Sym(u"a"), Num(5));
    Node(middle).SetChild(0, bottom);
    Node(top).SetChild(0, middle);
    // GetAttribute goes from `top` through `middle` to `bottom` to find the 5; LookupAttribute
    // looks at the node's own attributes and finds none.
    EXPECT_EQ(Node(top).GetAttribute(Sym(u"a")).AsNumber().GetValue(), 5);
    EXPECT_TRUE(Node(top).LookupAttribute(Sym(u"a")).IsNull());
}

TEST(TreeNodeTest, PathsReachChildrenAndLeaveSharedNodesAlone) {
    CGeneric root = MakeNode(3);
    const CGeneric before = Node(root).GetChild(1);
    const CGeneric copy = root;
    // `copy` still holds the old root, so `root` needs a node of its own before it is edited.
    // Child 1 stays shared with `before` and `copy`, and the write by path has to separate it as
    // well.
    CTreeNodeRep::MakeUnique(root);
    Node(root).SetAttributeAtPath(Path(u"(CurNode 1)"), Sym(u"x"), Num(1));
    EXPECT_EQ(Node(root).GetAttributeAtPath(Path(u"(1)"), Sym(u"x")).AsNumber().GetValue(), 1);
    EXPECT_TRUE(Node(root).GetAttributeAtPath(Path(u"(0)"), Sym(u"x")).IsNull());
    // A path to a missing child reads as null instead of failing.
    EXPECT_TRUE(Node(root).GetAttributeAtPath(Path(u"(7)"), Sym(u"x")).IsNull());
    // The old nodes are unchanged for their other holders.
    EXPECT_TRUE(Node(before).LookupAttribute(Sym(u"x")).IsNull());
    EXPECT_TRUE(Node(copy).GetAttributeAtPath(Path(u"(1)"), Sym(u"x")).IsNull());

    // Primary follows the chain down to a node without a primary child.
    CGeneric chain = MakeNode(1, 0);
    // Builds a chain of three nodes. The grandchild is added before SetPrimaryChild(0), which
    // needs a child at that position.
    Node(Node(chain).GetChild(0)).SetChild(0, MakeNode(0));
    Node(Node(chain).GetChild(0)).SetPrimaryChild(0);
    // The value lands on the last node of the chain, (0 0), and the node passed on the way, (0),
    // does not get it.
    Node(chain).SetAttributeAtPath(Path(u"(Primary)"), Sym(u"x"), Num(2));
    EXPECT_EQ(Node(chain).GetAttributeAtPath(Path(u"(0 0)"), Sym(u"x")).AsNumber().GetValue(), 2);
    EXPECT_TRUE(Node(chain).GetAttributeAtPath(Path(u"(0)"), Sym(u"x")).IsNull());

    // Referents: the primary child and each secondary child.
    CGeneric referents = MakeNode(3, 0, {2});
    Node(referents).SetAttributeAtPath(Path(u"(Referents)"), Sym(u"x"), Num(3));
    for (const char16_t* path : {u"(0)", u"(2)"}) {
        EXPECT_EQ(Node(referents).GetAttributeAtPath(Path(path), Sym(u"x")).AsNumber().GetValue(),
                  3);
    }
    // Child 1 is neither primary nor secondary, so it is left out.
    EXPECT_TRUE(Node(referents).GetAttributeAtPath(Path(u"(1)"), Sym(u"x")).IsNull());

    // SetAttributePathAtPath sets inside a nested bundle of the node.
    CGeneric nested = MakeNode(1);
    Node(Node(nested).GetChild(0)).SetAttribute(Sym(u"outer"), MTGenericParse(CUniStr(u"{}")));
    // The first path picks the node, the second the bundle within its attributes; `inner` is then
    // set in that bundle.
    Node(nested).SetAttributePathAtPath(Path(u"(0)"), Path(u"(outer)"), Sym(u"inner"), Num(4));
    EXPECT_EQ(std::u16string(
                  MTGenericToText(Node(Node(nested).GetChild(0)).LookupAttribute(Sym(u"outer")))
                      .GetText()),
              u"{inner=4}");
}

TEST(TreeNodeTest, EqualityIsByChildIdentity) {
    CGeneric a = MakeNode(1);
    CGeneric b = MakeNode(1);
    // Both nodes have one empty child, but not the same one, so they differ until `b` takes over
    // the child of `a`.
    EXPECT_FALSE(a == b);
    Node(b).SetChild(0, Node(a).GetChild(0));
    EXPECT_TRUE(a == b);
    Node(b).SetPrimaryChild(0);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a < b);  // primary -1 comes first
    // A number sorts before a tree node.
    EXPECT_TRUE(MTGenericParse(CUniStr(u"1")) < a);
}

TEST(TreeNodeTest, NoBinaryForm) {
    CXFile stream = CXFileSpaceRegistry::Global().CreateMemoryFile(0);
    try {
        MakeNode(0).GetRep()->WriteBinary(stream);
        // Reached only if WriteBinary returns without throwing.
        ADD_FAILURE();
    } catch (const CMTSimpleException& e) {
        EXPECT_EQ(e.GetCode(), 10002);
    }
}

TEST(TreeNodeTest, PrintedTreeReadsBackAfterApplyingChildIndices) {
    // A slash opens the child list of the node before it and a backslash closes it. S gets NP and
    // VP, and VP gets V; the first backslash ends the list of VP, the second that of S.
    CGeneric tree = MTGenericParse(CUniStr(u"<S {}>/<NP {n=1}> <VP {}>/<V {}>\\ \\"));
    ASSERT_NE(CTreeNodeRep::AsTreeNode(tree), nullptr);
    Node(tree).ApplyChildIndices();
    EXPECT_EQ(Node(tree).GetChildCount(), 2);
    // Neither index comes from the source text, so the members PrimaryChild and SecondaryChildren
    // in the printed bundle show that the writer adds them.
    Node(tree).SetPrimaryChild(1);
    Node(tree).SetSecondaryIndex(0, 0);

    const CUniStr printed = MTGenericToIndentedText(tree, 0);
    EXPECT_EQ(std::u16string(printed.GetText()),
              u"<S\n        {PrimaryChild=1, SecondaryChildren=(0)}>    /\n"
              u"    <NP\n            {n=1}>\n"
              u"    <VP\n            {}>    /\n        <V\n                {}>\n        \\\n    \n"
              u"    \\\n");
    CGeneric back = MTGenericParse(printed);
    // Turns the printed members back into indexes and takes PrimaryChild out of the attributes;
    // otherwise the second printing could not match the first.
    Node(back).ApplyChildIndices();
    EXPECT_EQ(Node(back).GetPrimaryIndex(), 1);
    EXPECT_EQ(Secondary(Node(back)), (std::vector<int32_t>{0}));
    EXPECT_FALSE(Node(back).GetAttributes().Contains(Sym(u"PrimaryChild")));
    EXPECT_TRUE(MTGenericToIndentedText(back, 0).Equals(printed));

    // Without a bundle and indexes a node is written without braces, which
    // the reader refuses.
    CGeneric bare;
    CTreeNodeRep::MakeUnique(bare)->SetData(Sym(u"S"));
    EXPECT_EQ(std::u16string(MTGenericToText(bare).GetText()), u"<S\n>");
    EXPECT_THROW(MTGenericParse(MTGenericToText(bare)), CMTSimpleException);

    // An index that names no child is dropped, in every node of the tree.
    CGeneric bad = MTGenericParse(CUniStr(u"<S {PrimaryChild=2}>/<A {PrimaryChild=0}> <B {}>\\"));
    Node(bad).ApplyChildIndices();
    EXPECT_EQ(Node(bad).GetPrimaryIndex(), -1);
    EXPECT_FALSE(Node(bad).GetAttributes().Contains(Sym(u"PrimaryChild")));
    EXPECT_FALSE(Node(Node(bad).GetChild(0)).GetAttributes().Contains(Sym(u"PrimaryChild")));
}

TEST(TreeNodeTest, LineFeedsInAttributeStringsStayAsTheyAre) {
    // The node's text indents its attributes and children line by line;
    // a line feed inside a string is part of the string.
    const CGeneric tree = MTGenericParse(CUniStr(u"<S {s=\"a\nb\"}>/<N {t=\"\n\"}>\\"));
    const CUniStr printed = MTGenericToText(tree);
    const CGeneric back = MTGenericParse(printed);
    EXPECT_TRUE(MTGenericToText(back).Equals(printed));
    // Equal printed texts do not show what the strings hold, so each string is also compared
    // directly, at the root and one level down.
    EXPECT_EQ(
        std::u16string(Node(back).GetAttributes().LookupName(u"s").AsString().GetText().GetText()),
        u"a\nb");
    EXPECT_EQ(std::u16string(Node(Node(back).GetChild(0))
                                 .GetAttributes()
                                 .LookupName(u"t")
                                 .AsString()
                                 .GetText()
                                 .GetText()),
              u"\n");
}

}  // namespace
}  // namespace MTBase
