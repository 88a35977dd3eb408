#include "mt/engine/rules/tree/tree_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/units/translation_archive.h"
#include "mt/engine/rules/tree/aux_node.h"
#include "mt/engine/rules/tree/group_node.h"
#include "mt/engine/rules/tree/node_records.h"
#include "mt/engine/rules/tree/number_node.h"
#include "mt/engine/rules/tree/root_node.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_dump.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/mtbase/small_block_pool.h"
#include "mt/libraries/mtbase/testing/pool_heap.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace {

using MTBase::CArchiveMemoryStream;
using MTBase::CArchiveReader;
using MTBase::CArchiveWriter;
using MTBase::CNodeAddress;
using MTBase::CVarDyn;
using testing::Str;
using testing::TextWord;
using Bytes = std::vector<uint8_t>;

Bytes Written(const CTreeNode& node) {
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    MTBase::ArchiveWriteNodeRef(writer, node);
    return stream.GetBytes();
}

// Reads `bytes` as one node reference; the reader must use them all.
bool Read(const Bytes& bytes, CTreeNode& node) {
    CArchiveMemoryStream stream(bytes);
    CArchiveReader reader(stream);
    return MTBase::ArchiveReadNodeRef(reader, node) && stream.GetRemaining() == 0;
}

std::string Dump(const CTreeNode& root) {
    return Str(TreeDump(*root.GetRep(), 0));
}

// Archive bytes spelled out.
struct Builder {
    Builder& I32(int32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(v >> shift));
        return *this;
    }
    Builder& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    // A reference to a node written before (or none, id 0).
    Builder& Ref(int32_t id, int32_t status = 0) { return I32(status).I32(id); }
    // A reference that brings a new node of the class.
    Builder& New(int32_t id, uint8_t classId) { return Ref(id).Byte(classId); }
    Builder& Base(int32_t childCount, int32_t state = 0) { return I32(state).I32(childCount); }
    // The sentence values of a root, all empty.
    Builder& EmptyGlobals() {
        I32(0);
        for (int i = 0; i < kRootValueCount; ++i) Byte(MTBase::kVarDynEmpty).I32(0).I32(0).I32(0);
        return *this;
    }
    Bytes bytes;
};

TEST(TreeArchiveTest, EmptyHandleIsEightBytes) {
    CTreeNode empty;
    empty.status = 5;
    EXPECT_EQ(Written(empty), Builder().Ref(0, 5).bytes);
    CTreeNode read = TreeMakeStringNode("old");
    ASSERT_TRUE(Read(Written(empty), read));
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_EQ(read.status, 5);
}

TEST(TreeArchiveTest, RootWithTwoChildrenWritesEachNodeOnceByteExact) {
    CTreeNode root = TreeMakeRootNode();
    root.AppendChild(TreeMakeTerminalNode(1));
    root.AppendChild(TreeMakeTerminalNode(0));
    root.GetRep()->state = 7;

    // Ids count from 1 in writing order; the second child's record sits in
    // the first child's next-sibling reference, and every later mention of
    // a node is its id alone.
    Builder expected;
    expected.New(1, 7).Base(2, 7).Ref(0).Ref(0).Ref(0);              // root: no parent, siblings
    expected.New(2, 8).Base(0).Ref(1);                               // first child, parent named
    expected.New(3, 8).Base(0).Ref(1).Ref(0).Ref(2).Ref(0).Byte(0);  // END
    expected.Ref(0).Ref(0).Byte(1);                                  // rest of START
    expected.I32(0).I32(0).EmptyGlobals();  // root: empty node list, values
    const Bytes bytes = Written(root);
    EXPECT_EQ(bytes, expected.bytes);

    CTreeNode read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(Dump(read), Dump(root));
    EXPECT_EQ(read.GetRep()->state, 7);
    const CTreeNode first = read.GetFirstChild();
    EXPECT_TRUE(first.GetParent().IsSame(read));
    EXPECT_TRUE(first.GetNextSibling().GetPrevSibling().IsSame(first));
    EXPECT_EQ(read.GetRep()->refcount, 3u);  // the handle and two parent links
    EXPECT_EQ(Written(read), bytes);
}

TEST(TreeArchiveTest, RootValuesAreAlways32) {
    CRootNode::CValues values;
    values.items[0] = CVarDyn::ConstructStr("first");
    values.items[31] = CVarDyn::ConstructInt(-31);
    values.state = 4;
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    MTBase::ArchiveWriteGlobals(writer, values);
    // Header, 32 empty values of 13 bytes, plus the text "first".
    EXPECT_EQ(stream.GetBytes().size(), 4u + 32u * 13u + 5u);

    CArchiveReader reader(stream);
    CRootNode::CValues read;
    ASSERT_TRUE(MTBase::ArchiveReadGlobals(reader, read));
    EXPECT_EQ(read.state, 4);
    EXPECT_EQ(Str(read.items[0].ToStrDyn()), "first");
    EXPECT_EQ(read.items[31].value, -31);

    CArchiveMemoryStream cut(Bytes(stream.GetBytes().begin(), stream.GetBytes().end() - 1));
    CArchiveReader cutReader(cut);
    EXPECT_FALSE(MTBase::ArchiveReadGlobals(cutReader, read));
    EXPECT_EQ(read.state, 0);
    EXPECT_EQ(read.items[0].type, MTBase::kVarDynEmpty);
}

TEST(TreeArchiveTest, UnitSharedByTwoWordsIsWrittenTwice) {
    CTreeNode root = TreeMakeRootNode();
    const MTBase::CTranslationSlot slot = testing::TextSlot("house", testing::kNounPos, "Haus");
    root.AppendChild(TreeMakeWordNode(slot));
    root.AppendChild(TreeMakeWordNode(slot));
    CArchiveMemoryStream slotStream;
    CArchiveWriter slotWriter(slotStream);
    MTBase::ArchiveWriteTranslationSlot(slotWriter, slot);
    const Bytes slotBytes = slotStream.GetBytes();

    const Bytes bytes = Written(root);
    int copies = 0;
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), slotBytes.begin(), slotBytes.end())) != bytes.end();
         ++at) {
        ++copies;
    }
    EXPECT_EQ(copies, 2);

    CTreeNode read;
    ASSERT_TRUE(Read(bytes, read));
    MTBase::CTranslationSlot first;
    MTBase::CTranslationSlot second;
    read.GetChild(1).GetTranslationUnit(first);
    read.GetChild(2).GetTranslationUnit(second);
    ASSERT_NE(first.GetRep(), nullptr);
    EXPECT_NE(first.GetRep(), second.GetRep());
    EXPECT_EQ(Dump(read), Dump(root));
}

// A sentence with every kind of node: a group over two words (its
// references and tables set), a number, an auxiliary naming a word through
// the root's node list, punctuation, a string, a plain node and the two
// terminals; the root's list and values set.
CTreeNode EveryKind() {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode house = TextWord("house", testing::kNounPos, "Haus");
    CTreeNode go = TextWord("go", testing::kVerbPos, "gehen");
    CTreeNode group = TreeMakeGroupNode(MTBase::RuleNodeType::NounPhrase, house);
    group.AppendChild(house);
    group.AppendChild(go);
    group.AddReference(go);
    group.GetRep()->SetAttrValue(CNodeAddress(), MTBase::RuleAttr::Word,
                                 CVarDyn::ConstructStr("np"));
    CNodeAddress target;
    target.side = 1;
    group.GetRep()->SetAttrValue(target, 40, CVarDyn::ConstructInt(3));
    static_cast<CGroupNode*>(group.GetRep())->reserved = -2;

    CTreeNode punct = TreeMakePunctNode(",");
    CNodeAddress source;
    punct.GetRep()->SetAttrValue(source, 80, CVarDyn::ConstructStr("last"));
    root.AppendChild(TreeMakeTerminalNode(1));
    root.AppendChild(group);
    root.AppendChild(TreeMakeNumberNode("21st", 1000));
    root.AppendChild(TreeMakeAuxNode(root, go, kAuxThird));
    root.AppendChild(punct);
    root.AppendChild(TreeMakeStringNode("la"));
    root.AppendChild(CTreeNode(new CTreeNodeRep));
    root.AppendChild(TreeMakeTerminalNode(0));
    root.AddRootItem(house);
    root.AddRootItem(CTreeNode());
    root.SetRootValue(3, CVarDyn::ConstructStr("option"));
    root.SetRootValue(kRootValueCount - 1, CVarDyn::ConstructInt(12));
    return root;
}

// A small tree of most kinds, with few enough texts that the strings' own
// reserve carries them when the heap fails (a string that finds no memory
// at all ends the process by design).
CTreeNode SmallTree() {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode word = TextWord("go", testing::kVerbPos, "gehen");
    CTreeNode group = TreeMakeGroupNode(MTBase::RuleNodeType::VerbPhrase, word);
    group.AppendChild(word);
    root.AppendChild(group);
    root.AppendChild(TreeMakeAuxNode(root, word, kAuxFirst));
    root.AppendChild(TreeMakeStringNode("la"));
    root.AppendChild(TreeMakeTerminalNode(0));
    root.SetRootValue(1, CVarDyn::ConstructStr("option"));
    return root;
}

TEST(TreeArchiveTest, EveryKindReadsBackEqualWithIdentityKept) {
    const CTreeNode root = EveryKind();
    const Bytes bytes = Written(root);
    CTreeNode read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(Dump(read), Dump(root));
    EXPECT_EQ(Written(read), bytes);

    // Identity: the list item, the group's references and its children are
    // the same nodes; the auxiliary finds its word through the list.
    const CTreeNode group = read.GetChild(2);
    const auto& groupBody = *static_cast<CGroupNode*>(group.GetRep());
    EXPECT_TRUE(read.GetRootItem(1).IsSame(group.GetChild(2)));
    EXPECT_TRUE(read.GetRootItem(2).IsSame(group.GetChild(1)));
    EXPECT_TRUE(read.GetRootItem(3).IsEmpty());
    EXPECT_TRUE(groupBody.refs[0].IsSame(group.GetChild(1)));
    EXPECT_TRUE(groupBody.refs[1].IsSame(group.GetChild(2)));
    EXPECT_EQ(groupBody.refCount, 2u);
    EXPECT_EQ(groupBody.reserved, -2);
    EXPECT_EQ(group.GetNodeType(), MTBase::RuleNodeType::NounPhrase);
    EXPECT_TRUE(read.GetChild(4).GetRep()->GetAuxReference().IsSame(group.GetChild(2)));

    // What the records carry: values of both sides, texts, features.
    CNodeAddress target;
    target.side = 1;
    EXPECT_EQ(group.GetAttrValue(target, 40).value, 3);
    EXPECT_TRUE(groupBody.targetSet.test(40));
    EXPECT_EQ(Str(read.GetChild(5).GetAttrValue(CNodeAddress(), 80).ToStrDyn()), "last");
    const auto& number = *static_cast<CNumberNode*>(read.GetChild(3).GetRep());
    const auto& numberBefore = *static_cast<CNumberNode*>(root.GetChild(3).GetRep());
    EXPECT_TRUE(number.languageFeatures.Equals(numberBefore.languageFeatures));
    EXPECT_TRUE(number.commonFeatures.Equals(numberBefore.commonFeatures));
    EXPECT_TRUE(number.posFeatures.Equals(numberBefore.posFeatures));
    EXPECT_EQ(number.language, 1000);
    EXPECT_EQ(Str(read.GetRootValue(3).ToStrDyn()), "option");
    EXPECT_EQ(read.GetRootValue(kRootValueCount - 1).value, 12);
    EXPECT_EQ(read.GetChild(7).GetRep()->GetClassId(), 0);
}

TEST(TreeArchiveTest, RootWithAHundredThousandChildrenRoundTrips) {
    constexpr int32_t kChildren = 100000;
    CTreeNode root = TreeMakeRootNode();
    for (int32_t i = 0; i < kChildren; ++i) {
        root.PrependChild(TreeMakeStringNode(MTBase::CStrDyn::ConstructFromLong(i)));
    }
    const Bytes bytes = Written(root);
    CTreeNode read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read.GetChildCount(), kChildren);
    EXPECT_EQ(Str(read.GetLastChild().GetRep()->GetText()), "0");
    EXPECT_EQ(Written(read), bytes);
}

// The start of a root with child count n: its record up to its first
// child.
Builder RootStart(int32_t childCount) {
    Builder b;
    b.New(1, 7).Base(childCount).Ref(0).Ref(0).Ref(0);
    return b;
}

// The root's own record with an empty list.
Builder& RootEnd(Builder& b) {
    return b.I32(0).I32(0).EmptyGlobals();
}

// A group's record after its references: no tables, empty sets, type 0.
Builder& GroupEnd(Builder& b) {
    for (int side = 0; side < 2; ++side) b.Byte(0).I32(0).I32(0).I32(81).Byte(0);
    return b.I32(0);
}

TEST(TreeArchiveTest, DamagedArchivesFailAndLeaveNothing) {
    // Cut at every byte of a small tree, and at every 13th byte of the one
    // with every kind (its 81-value tables make it long).
    // (name, bytes, whether the bytes are all read before the shape fails)
    std::vector<std::tuple<std::string, Bytes, bool>> cases;
    for (const auto& [tree, stride] : {std::pair{SmallTree(), 1}, std::pair{EveryKind(), 13}}) {
        const Bytes good = Written(tree);
        for (size_t n = 0; n < good.size(); n += stride) {
            cases.emplace_back("cut at " + std::to_string(n),
                               Bytes(good.begin(), good.begin() + static_cast<long>(n)), false);
        }
    }
    auto add = [&](const char* name, const Builder& b, bool whole = true) {
        cases.emplace_back(name, b.bytes, whole);
    };
    Builder b;
    add("class id 9", Builder().New(1, 9).Base(0), false);
    b = Builder();
    b.New(1, 2).Base(0).Ref(0).Ref(0).Ref(0).Ref(0).I32(0).I32(9);
    for (int i = 0; i < 9; ++i) b.Ref(0);
    add("nine group references", GroupEnd(b), false);
    b = RootStart(0);
    b.Ref(0).I32(0x7fffffff).I32(0).Ref(0);
    add("huge node list count", b, false);
    b = Builder();
    b.New(1, 4).Base(0).Ref(0).Ref(0).Ref(0).Ref(0).I32(0x7ffffff0).Byte('x');
    add("huge string length", b, false);
    b = RootStart(0x7fffffff);
    b.New(2, 0).Base(0).Ref(1).Ref(0).Ref(0).Ref(0);
    add("child count above the chain", RootEnd(b));
    b = RootStart(2);
    b.New(2, 0).Base(0).Ref(1).New(3, 0).Base(0).Ref(1).Ref(2).Ref(2).Ref(0);
    b.Ref(0).Ref(0);
    add("sibling cycle", RootEnd(b));
    b = RootStart(1);
    b.New(2, 0).Base(0).Ref(2).Ref(0).Ref(0).Ref(0);
    add("child naming itself as parent", RootEnd(b));
    b = RootStart(1);
    b.New(2, 0).Base(0).Ref(77).Ref(0).Ref(0).Ref(0);
    add("parent named by an unknown id", RootEnd(b), false);
    b = RootStart(1);
    b.New(2, 0).Base(0).Ref(0).Ref(0).Ref(0).Ref(0);
    add("child without parent link", RootEnd(b));
    b = RootStart(1);
    b.New(2, 0).Base(0).Ref(1).Ref(0).Ref(1).Ref(0);
    add("parent as previous sibling", RootEnd(b));
    b = Builder();
    b.New(1, 7).Base(1).New(2, 0).Base(1).Ref(1).Ref(0).Ref(0).Ref(1);
    b.Ref(0).Ref(0).Ref(2);
    add("two nodes each the other's parent", RootEnd(b));
    b = Builder();
    b.New(1, 0).Base(0).New(2, 0).Base(1).Ref(0).Ref(0).Ref(0).Ref(1);
    b.Ref(0).Ref(0).Ref(0);
    add("node read under a parent nothing holds", b);
    b = Builder();
    b.New(1, 2).Base(0).Ref(0).Ref(0).Ref(0).Ref(0).I32(0).I32(1).Ref(1);
    add("group holding itself", GroupEnd(b));
    b = RootStart(0);
    b.Ref(0).I32(1).I32(0).Ref(1);
    add("root listing itself", b.EmptyGlobals());

    // The builders make sound archives where nothing is damaged.
    b = RootStart(1);
    b.New(2, 0).Base(0).Ref(1).Ref(0).Ref(0).Ref(0);
    CTreeNode control;
    EXPECT_TRUE(Read(RootEnd(b).bytes, control));
    b = Builder();
    b.New(1, 2).Base(0).Ref(0).Ref(0).Ref(0).Ref(0).I32(0).I32(8);
    for (int i = 0; i < 8; ++i) b.Ref(0);
    EXPECT_TRUE(Read(GroupEnd(b).bytes, control));

    for (const auto& [name, bytes, whole] : cases) {
        SCOPED_TRACE(name);
        CTreeNode read = TreeMakeStringNode("old");
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        EXPECT_FALSE(MTBase::ArchiveReadNodeRef(reader, read));
        EXPECT_TRUE(reader.IsFailed());
        EXPECT_TRUE(read.IsEmpty());
        if (whole) {
            EXPECT_EQ(stream.GetRemaining(), 0u);
        }
    }
}

// A group may refer to any node that does not keep it alive: an earlier
// sibling, an earlier sibling of an ancestor, a node below one. References
// to itself, an ancestor or a group that refers back are refused.
TEST(TreeArchiveTest, GroupsReferringToEarlierNodesReadBack) {
    namespace NT = MTBase::RuleNodeType;
    // root ( subject ( noun ), clause ( adverb, phrase ( verb ) ) )
    CTreeNode noun = TextWord("noun"), verb = TextWord("verb");
    CTreeNode subject = TreeMakeGroupNode(NT::NounPhrase, noun);
    CTreeNode adverb = TreeMakeGroupNode(NT::AdverbPhrase, CTreeNode());
    CTreeNode phrase = TreeMakeGroupNode(NT::VerbPhrase, verb);
    CTreeNode clause = TreeMakeGroupNode(NT::Statement, phrase);
    CTreeNode root = TreeMakeRootNode();
    root.AppendChild(subject);
    root.AppendChild(clause);
    subject.AppendChild(noun);
    clause.AppendChild(adverb);
    clause.AppendChild(phrase);
    phrase.AppendChild(verb);
    for (const CTreeNode& earlier : {adverb, subject, noun}) phrase.AddReference(earlier);

    const Bytes bytes = Written(root);
    CTreeNode read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(Written(read), bytes);
    const CTreeNode readPhrase = read.GetChild(2).GetChild(2);
    const auto& refs = static_cast<CGroupNode*>(readPhrase.GetRep())->refs;
    EXPECT_TRUE(refs[0].IsSame(readPhrase.GetFirstChild()));
    EXPECT_TRUE(refs[1].IsSame(read.GetChild(2).GetFirstChild()));
    EXPECT_TRUE(refs[2].IsSame(read.GetFirstChild()));
    EXPECT_TRUE(refs[3].IsSame(read.GetFirstChild().GetFirstChild()));

    // Loops no rule can make (the group refuses them), set by hand.
    CTreeNode& last = static_cast<CGroupNode*>(phrase.GetRep())->refs[3];
    CTreeNode& adverbPrimary = static_cast<CGroupNode*>(adverb.GetRep())->refs[0];
    for (const auto& [name, from, to] :
         {std::tuple{"itself", &last, phrase}, std::tuple{"its parent", &last, clause},
          std::tuple{"the root", &last, root}, std::tuple{"each other", &adverbPrimary, phrase}}) {
        SCOPED_TRACE(name);
        const CTreeNode kept = *from;
        *from = to;
        CTreeNode looped = TreeMakeStringNode("old");
        EXPECT_FALSE(Read(Written(root), looped));
        EXPECT_TRUE(looped.IsEmpty());
        *from = kept;
    }
}

TEST(TreeArchiveTest, NodesOfAnEarlierReadAreNamedByTheirIds) {
    CTreeNode word = TextWord("house");
    CTreeNode root = TreeMakeRootNode();
    root.AddRootItem(word);
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    MTBase::ArchiveWriteNodeRef(writer, word);
    MTBase::ArchiveWriteNodeRef(writer, root);

    CArchiveReader reader(stream);
    CTreeNode readWord;
    CTreeNode readRoot;
    ASSERT_TRUE(MTBase::ArchiveReadNodeRef(reader, readWord));
    ASSERT_TRUE(MTBase::ArchiveReadNodeRef(reader, readRoot));
    EXPECT_TRUE(readRoot.GetRootItem(1).IsSame(readWord));
    EXPECT_EQ(stream.GetRemaining(), 0u);
}

TEST(TreeArchiveTest, AllocationFailureAnywhereFailsTheReadCleanly) {
    const Bytes bytes = Written(SmallTree());
    int failingRuns = 0;
    for (int pass = 0;; ++pass) {
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CTreeNode read = TreeMakeStringNode("old");
        bool sound = false;
        int failures = 0;
        {
            MTBase::ScopedDynHeapFault fault(pass);
            sound = MTBase::ArchiveReadNodeRef(reader, read);
            failures = fault.Failures();
        }
        // A read that comes through (texts fall back on their reserve)
        // is whole; one that fails leaves nothing.
        if (sound) {
            EXPECT_EQ(Written(read), bytes) << pass;
        } else {
            ++failingRuns;
            EXPECT_TRUE(reader.IsOutOfMemory()) << pass;
            EXPECT_TRUE(read.IsEmpty()) << pass;
        }
        if (failures == 0) {
            EXPECT_TRUE(sound);
            break;
        }
    }
    EXPECT_GT(failingRuns, 10);
}

TEST(TreeArchiveTest, NodesThePoolCannotHoldFailTheRead) {
    CTreeNode root = TreeMakeRootNode();
    for (int i = 0; i < 5000; ++i) root.PrependChild(TreeMakeStringNode("x"));
    const Bytes bytes = Written(root);
    root.Release();

    MTBase::CMTAllocator::Purge();
    const MTBase::CPoolHeap previous = MTBase::MTSetPoolHeap(
        {[](size_t) -> void* { return nullptr; }, MTBase::MTDefaultPoolHeap().free});
    CArchiveMemoryStream stream(bytes);
    CArchiveReader reader(stream);
    CTreeNode read;
    const bool ok = MTBase::ArchiveReadNodeRef(reader, read);
    MTBase::MTSetPoolHeap(previous);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reader.IsOutOfMemory());
    EXPECT_TRUE(read.IsEmpty());
}

}  // namespace
