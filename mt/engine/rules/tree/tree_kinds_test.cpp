// The root, terminal, punctuation and string nodes and their factories.
#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/engine/rules/tree/punct_node.h"
#include "mt/engine/rules/tree/root_node.h"
#include "mt/engine/rules/tree/string_node.h"
#include "mt/engine/rules/tree/terminal_node.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/libraries/mtbase/small_block_pool.h"
#include "mt/libraries/mtbase/testing/pool_heap.h"

namespace {

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
namespace NodeType = MTBase::RuleNodeType;
namespace Attr = MTBase::RuleAttr;

std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// An address with just the side set. In these tests 0 is the source side and 1 the target side; a
// default CNodeAddress acts as the source side.
CNodeAddress Side(int32_t side) {
    CNodeAddress address;
    address.side = side;
    return address;
}

// Both terminals share class id 8, so the node type tells start from end. The root's debug text is
// a whole dump, which is why an empty root already prints an opening and a closing line.
TEST(TreeKindsTest, TypesClassIdsAndDebugTexts) {
    const struct {
        CTreeNode node;
        int32_t type;
        int32_t classId;
        const char* debug;
    } cases[] = {
        {TreeMakeRootNode(), NodeType::Root, 7, "Tree\n    /\n    \\"},
        {TreeMakeTerminalNode(1), NodeType::Start, 8, "START"},
        {TreeMakeTerminalNode(0), NodeType::End, 8, "END"},
        {TreeMakePunctNode(","), NodeType::PunctNode, 3, "Punct \",\""},
        {TreeMakeStringNode("la"), NodeType::StringNode, 4, "String(\"la\")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node.GetNodeType(), c.type);
        EXPECT_EQ(c.node.GetRep()->GetClassId(), c.classId);
        EXPECT_EQ(Text(c.node.GetDebugText(0)), c.debug);
        // The table's handle is the sole owner; a factory that left a second reference on the body
        // would show 2 here.
        EXPECT_EQ(c.node.GetRep()->refcount, 1u);
    }
    // The archive reader's default bodies.
    EXPECT_EQ(CTerminalNode().GetNodeType(), NodeType::End);
    EXPECT_EQ(Text(CPunctNode().text), "");
    EXPECT_FALSE(CPunctNode().sourceAttrs.HasTable());
    EXPECT_EQ(CRootNode().nodeList.GetSize(), 0u);
}

// Root items count from 1, and AddRootItem answers the index of the new item. An empty handle and
// a repeated node take places of their own. An answer of 0 therefore means that nothing was added.
TEST(TreeKindsTest, RootItemsAndValues) {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode comma = TreeMakePunctNode(",");
    EXPECT_EQ(root.AddRootItem(comma), 1);
    EXPECT_EQ(root.AddRootItem(CTreeNode()), 2);
    EXPECT_EQ(root.AddRootItem(comma), 3);
    EXPECT_TRUE(root.GetRootItem(1).IsSame(comma));
    EXPECT_TRUE(root.GetRootItem(3).IsSame(comma));
    // 0 and -1 lie below the range, 4 lies past the end, and 2 holds the stored empty handle. All
    // four read alike, so an empty answer does not tell a missing item from an empty one.
    for (int32_t index : {0, -1, 2, 4}) EXPECT_TRUE(root.GetRootItem(index).IsEmpty()) << index;

    root.SetRootValue(MTBase::RuleGlobal::Var5, CVarDyn::ConstructInt(9));
    EXPECT_EQ(root.GetRootValue(15).value, 9);
    for (int32_t index : {32, 40, -1}) {
        root.SetRootValue(index, CVarDyn::ConstructInt(1));
        EXPECT_EQ(root.GetRootValue(index).type, MTBase::kVarDynEmpty) << index;
    }
    EXPECT_EQ(root.GetRootValue(31).type, MTBase::kVarDynEmpty);
    // Other kinds have no list and no values.
    EXPECT_EQ(comma.AddRootItem(root), 0);
    EXPECT_EQ(comma.GetRootValue(0).type, MTBase::kVarDynEmpty);
}

// The index AddRootItem answers is not proof that the item was stored. With six items listed and
// the heap failing, the answer is still 6 + 1 = 7, but reading item 7 gives an empty handle.
TEST(TreeKindsTest, AFailedGrowthStillAnswersTheNextIndex) {
    CTreeNode root = TreeMakeRootNode();
    EXPECT_EQ(root.AddRootItem(root), 1);  // the list gets its first block
    // Fill the block, then let the heap fail for the next growth.
    for (int32_t i = 2; i <= 6; ++i) EXPECT_EQ(root.AddRootItem(CTreeNode()), i);
    // Purging first leaves the pool no spare blocks, so the next growth has to ask the failing
    // heap set below.
    MTBase::CMTAllocator::Purge();
    // Allocation fails but the default free stays, so blocks taken before the switch can still be
    // given back.
    const MTBase::CPoolHeap previous = MTBase::MTSetPoolHeap(
        {[](size_t) -> void* { return nullptr; }, MTBase::MTDefaultPoolHeap().free});
    const int32_t index = root.AddRootItem(TreeMakeStringNode("x"));
    MTBase::MTSetPoolHeap(previous);
    EXPECT_EQ(index, 7);
    EXPECT_TRUE(root.GetRootItem(7).IsEmpty());
    EXPECT_TRUE(root.GetRootItem(1).IsSame(root));
    root.GetRep()->SetRootValue(0, CVarDyn());  // still usable
    // The root holds itself through its list: drop that before the end.
    static_cast<CRootNode*>(root.GetRep())->nodeList.RemoveAll();
}

TEST(TreeKindsTest, FactoriesOverAFailingPoolGiveEmptyHandles) {
    MTBase::CMTAllocator::Purge();
    const MTBase::CPoolHeap previous = MTBase::MTSetPoolHeap(
        {[](size_t) -> void* { return nullptr; }, MTBase::MTDefaultPoolHeap().free});
    // Gathered in one flag and asserted after the heap is back, so no check runs on a failing
    // pool.
    const bool allEmpty = TreeMakeRootNode().IsEmpty() && TreeMakeTerminalNode(1).IsEmpty() &&
                          TreeMakePunctNode(",").IsEmpty() && TreeMakeStringNode("x").IsEmpty();
    MTBase::MTSetPoolHeap(previous);
    EXPECT_TRUE(allEmpty);
}

// GetText prints the target side's TargetWord when that holds a string, and the node's own text
// otherwise, as when the integer 5 is stored there. Word reads as the own text on both sides.
TEST(TreeKindsTest, PunctuationAttributesAndText) {
    CTreeNode comma = TreeMakePunctNode(",");
    EXPECT_EQ(comma.GetRep()->GetPunctKind(), MTBase::RulePunct::Comma);
    EXPECT_EQ(Text(comma.GetAttrValue(Side(0), Attr::Word).text), ",");
    EXPECT_EQ(Text(comma.GetAttrValue(Side(1), Attr::Word).text), ",");
    EXPECT_EQ(Text(comma.GetRep()->GetText()), ",");

    comma.SetAttrValue(Side(1), Attr::TargetWord, CVarDyn::ConstructInt(5));
    EXPECT_EQ(Text(comma.GetRep()->GetText()), ",");
    comma.SetAttrValue(Side(1), Attr::TargetWord, CVarDyn::ConstructStr("\xAB"));
    EXPECT_EQ(Text(comma.GetRep()->GetText()), "\xAB");
    comma.SetAttrValue(Side(0), Attr::TargetWord, CVarDyn::ConstructStr(";"));
    EXPECT_EQ(Text(comma.GetRep()->GetText()), "\xAB");  // the source side does not print
    EXPECT_EQ(Text(comma.GetAttrValue(Side(0), Attr::TargetWord).text), ";");

    // Out-of-table attribute numbers read empty and store nothing.
    comma.SetAttrValue(Side(0), 81, CVarDyn::ConstructInt(1));
    comma.SetAttrValue(Side(0), -1, CVarDyn::ConstructInt(1));
    EXPECT_EQ(comma.GetAttrValue(Side(0), 81).type, MTBase::kVarDynEmpty);
    EXPECT_EQ(comma.GetAttrValue(Side(0), -1).type, MTBase::kVarDynEmpty);

    // Query-based operations keep the base behaviour.
    MTBase::CAttrQuery query;
    query.code = Attr::Word;
    EXPECT_FALSE(comma.IsAttr(CNodeAddress(), query));
    MTBase::CWordInfo word;
    comma.GetWordInfo(CNodeAddress(), word);
    EXPECT_EQ(word.GetPartOfSpeech(), 0);
}

// Agreement needs the same conjugation flag on the source side of both nodes: one flag alone, or a
// match on the target side, is not enough.
TEST(TreeKindsTest, StringNodesAgreeInConjugation) {
    CTreeNode one = TreeMakeStringNode("er");
    CTreeNode two = TreeMakeStringNode("geht");
    EXPECT_EQ(Text(one.GetRep()->GetText()), "er");
    EXPECT_EQ(one.GetAttrValue(CNodeAddress(), Attr::Word).type, MTBase::kVarDynEmpty);
    const CVarDyn isTrue = CVarDyn::ConstructInt(MTBase::RuleValue::True);
    one.SetAttrValue(CNodeAddress(), Attr::CWThirdSingular, isTrue);
    EXPECT_FALSE(one.AgreesWith(two, Attr::IsFromPhrase, 0));
    two.SetAttrValue(Side(1), Attr::CWThirdSingular, isTrue);  // the target side does not count
    EXPECT_FALSE(one.AgreesWith(two, Attr::IsFromPhrase, 0));
    two.SetAttrValue(CNodeAddress(), Attr::CWThirdSingular, isTrue);
    EXPECT_TRUE(one.AgreesWith(two, Attr::IsFromPhrase, 0));
    // The attribute code chooses which test is made. Both nodes hold this flag by now, yet asking
    // with the flag's own code still answers false.
    EXPECT_FALSE(one.AgreesWith(two, Attr::CWThirdSingular, 0));  // the base slot says no
}

// A chunk is written as ~length#bytes. The text is chosen to look like a chunk itself: its 4 bytes
// must come back whole, so reading has to go by the length and not search for the marks.
TEST(TreeKindsTest, StringTextRoundTrip) {
    CTreeNode node = TreeMakeStringNode("~1#x");
    node.SetAttrValue(CNodeAddress(), Attr::Number, CVarDyn::ConstructInt(1016));
    node.SetAttrValue(Side(1), Attr::TargetWord, CVarDyn::ConstructStr("la casa"));
    CStrDyn chunks = node.GetRep()->WriteText();
    // The type number comes first and is taken off here, because ReadText expects the chunks that
    // follow it.
    EXPECT_EQ(Text(chunks.TakeTagged()), "56");

    auto* copy = new CStringNode;
    CTreeNode copied(copy);
    CStrDyn rest = chunks;
    copy->ReadText(rest);
    EXPECT_EQ(Text(rest), "");
    EXPECT_EQ(Text(copy->text), "~1#x");
    EXPECT_EQ(copied.GetAttrValue(CNodeAddress(), Attr::Number).value, 1016);
    EXPECT_EQ(Text(copied.GetAttrValue(Side(1), Attr::TargetWord).text), "la casa");
    EXPECT_FALSE(copy->targetAttrs.GetValue(Attr::Number).type == MTBase::kVarDynInt &&
                 copy->targetAttrs.GetValue(Attr::Number).value != 0);

    // Cut after the text: the tables stay empty; nothing at all: all empty.
    CStrDyn cut;
    cut.AppendTagged("abc");
    // Starts with old text and gets an old attribute, so the checks show that ReadText replaces
    // the content instead of adding to it.
    auto* partial = new CStringNode(CStrDyn("old"));
    CTreeNode partialNode(partial);
    partial->sourceAttrs.SetValue(Attr::Number, CVarDyn::ConstructInt(3));
    partial->ReadText(cut);
    EXPECT_EQ(Text(partial->text), "abc");
    EXPECT_FALSE(partial->sourceAttrs.HasTable());
    EXPECT_FALSE(partial->targetAttrs.HasTable());
    CStrDyn nothing("garbage");
    partial->ReadText(nothing);
    EXPECT_EQ(Text(partial->text), "");
    // A chunk cut in its middle: no field keeps a piece of it.
    for (const char* damaged : {"~4#Ha", "~1#x~5#Ha"}) {
        // The first promises 4 bytes and holds 2. The second has a whole text chunk, then promises
        // 5 and holds 2; even the good text is dropped. A missing chunk, as in the cut above,
        // keeps the text read before it.
        CStrDyn chunks(damaged);
        partial->text = CStrDyn("old");
        partial->ReadText(chunks);
        EXPECT_EQ(Text(partial->text), "") << damaged;
        EXPECT_FALSE(partial->sourceAttrs.HasTable()) << damaged;
    }

    // Other kinds write their type alone and read nothing.
    EXPECT_EQ(Text(TreeMakePunctNode(",").GetRep()->WriteText()), "~2#52");
}

TEST(TreeKindsTest, TreeDump) {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode a = TreeMakeStringNode("A");
    root.AppendChild(a);
    a.AppendChild(TreeMakeStringNode("B"));
    EXPECT_EQ(
        Text(root.GetDebugText(0)),
        "Tree\n    /\n    String(\"A\")\n        /\n        String(\"B\")\n        \\\n    \\");

    // Deeper and wider: levels close as the walk climbs back.
    CTreeNode c = TreeMakeTerminalNode(0);
    root.PrependChild(TreeMakeTerminalNode(1));
    root.AppendChild(c);
    // This adds a third level below B, so after the full stop the walk closes two levels in a row,
    // at 12 and 8 spaces, before END returns to 4.
    a.GetFirstChild().AppendChild(TreeMakePunctNode("."));
    EXPECT_EQ(
        Text(root.GetDebugText(0)),
        "Tree\n    /\n    START\n    String(\"A\")\n        /\n        String(\"B\")\n"
        "            /\n            Punct \".\"\n            \\\n        \\\n    END\n    \\");
}

}  // namespace
