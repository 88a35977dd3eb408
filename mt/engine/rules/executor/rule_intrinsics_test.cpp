/*
 * Drives the rule executor directly through its handle, without a compiled procedure, and checks
 * what it leaves in the tree and the alignment record. One fixture calls intrinsics 300 to 304 by
 * number on a single node and reads the attributes they write. The other fills a frame with
 * created nodes, consumed leaves and copied values, calls CommitRuleChanges and reads the word
 * links, keyed lists and link groups that result. In both, a node's SupplementId ties it to a word
 * link and is one more than the link's index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/testing/recording_inflector.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CNodeAddress;
using MTBase::CVarDyn;
using MTBase::CWordLink;
using testing::TextWord;
namespace RA = MTBase::RuleAttr;
namespace RV = MTBase::RuleValue;

// Input attributes go in mostly at the default address; what the intrinsics produce is read back
// here, at side 1.
CNodeAddress Target() {
    CNodeAddress address;
    address.side = 1;
    return address;
}

int32_t Get(const CTreeNode& node, const CNodeAddress& address, int32_t attr) {
    return node.GetAttrValue(address, attr).ToInt();
}

// The node can be const because a CTreeNode is only a handle: the write reaches the shared node,
// so other copies of the handle see it.
void Set(const CTreeNode& node, const CNodeAddress& address, int32_t attr, int32_t value) {
    node.SetAttrValue(address, attr, CVarDyn::ConstructInt(value));
}

class RuleIntrinsicsTest : public ::testing::Test {
  protected:
    RuleIntrinsicsTest() {
        handle.Create(0, MTBase::CLexicon(), recording.lexicon, &record, nullptr, nullptr);
        root.AppendChild(word);
    }
    // Each call gets a fresh walker, so whatever one intrinsic hands to a later one, as 302 does
    // to 303, is kept by the executor and not by the walker.
    void Call(const CTreeNode& node, int32_t id) {
        CTreeWalker walker(root, CTreeNode());
        walker.SetCurrent(node);
        handle->CallIntrinsic(walker, id);
    }

    RecordingLexicon recording;
    MTBase::CAlignmentRecord record;
    // Declared after the record whose address it is given, so it is destroyed first.
    CRuleExecutorHandle handle;
    CTreeNode root = TreeMakeRootNode();
    CTreeNode word = TextWord("house");
};

TEST_F(RuleIntrinsicsTest, InflectionTakesTheLinksFixedAttributes) {
    CWordLink link;
    link.SetAttr(5, RV::NUM_Plural, true);  // fixed Number
    // The tense is on the link but not fixed, so it must not reach the node: the check below
    // expects 0.
    link.SetAttr(4, RV::TNS_PastTense, false);
    record.SetWordLink(0, link);
    // Id 1 names link 0; without it the node would have no link to take attributes from.
    Set(word, CNodeAddress(), RA::SupplementId, 1);
    Call(word, 300);
    EXPECT_EQ(Get(word, Target(), RA::Number), RV::NUM_Plural);
    EXPECT_EQ(Get(word, Target(), RA::Tense), 0);
    EXPECT_EQ(recording.Calls(), "nominal house; ");

    // A node without a link gets nothing fixed; 301 inflects a verb.
    CTreeNode other = TextWord("look", testing::kVerbPos);
    root.AppendChild(other);
    Call(other, 301);
    EXPECT_EQ(Get(other, Target(), RA::Number), 0);
    EXPECT_EQ(recording.Calls(), "nominal house; verb look; ");
}

TEST_F(RuleIntrinsicsTest, AntecedentsAgreeWithTheLatestNoun) {
    Set(word, CNodeAddress(), RA::Person, RV::ThirdPerson);
    Set(word, CNodeAddress(), RA::Number, RV::NUM_Plural);
    // Plural at the default address and singular here: the singular expected after 303 shows that
    // the target side's number is the one passed on.
    Set(word, Target(), RA::Number, RV::NUM_Singular);  // the target noun differs
    CTreeNode pronoun = TextWord("they", 2);
    Set(pronoun, CNodeAddress(), RA::Person, RV::ThirdPerson);
    root.AppendChild(pronoun);
    Call(word, 302);
    // Were the pronoun stored too, it would be the latest entry, and 303 would no longer find the
    // noun's number.
    Call(pronoun, 302);  // not a noun: not stored
    Call(pronoun, 303);
    EXPECT_EQ(Get(pronoun, Target(), RA::AntecedentPerson), RV::ThirdPerson);
    EXPECT_EQ(Get(pronoun, Target(), RA::AntecedentNumber), RV::NUM_Singular);

    // No conjugation flag: CheckVerbAntecedent leaves the values alone.
    Set(pronoun, Target(), RA::AntecedentNumber, 7);
    // The 7 is a marker no noun here has, so an unchanged 7 proves that nothing was written.
    Call(pronoun, 304);
    EXPECT_EQ(Get(pronoun, Target(), RA::AntecedentNumber), 7);
    // With the third-person-plural flag the latest such noun is taken.
    Set(pronoun, CNodeAddress(), RA::CWFirstSingular + 5, RV::True);
    Call(pronoun, 304);
    EXPECT_EQ(Get(pronoun, Target(), RA::AntecedentNumber), RV::NUM_Singular);
    // The unwritten record keeps its own table until the run ends cleanly.
    EXPECT_TRUE(record.GetAntecedentTable1().FindLatest({}).IsEmpty());
}

class CommitRuleChangesTest : public ::testing::Test {
  protected:
    CommitRuleChangesTest() : frame(nullptr, "main", nullptr, root, nullptr, nullptr) {
        handle.Create(0, MTBase::CLexicon(), MTBase::CLexicon(), &record, nullptr, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            CWordLink link;
            link.SetText1(std::to_string(i).c_str());
            record.SetWordLink(i, link);
            CTreeNode leaf = TextWord("w");
            Set(leaf, CNodeAddress(), RA::SupplementId, i + 1);
            leaves.push_back(leaf);
        }
    }
    // A key without a list gives {-1}, which a test can tell from a list that exists but is empty.
    std::vector<int32_t> Keyed(int32_t key) {
        MTBase::CArrayDyn<int32_t> list;
        if (!record.GetAlignmentInfo().GetKeyedList(key, list)) return {-1};
        std::vector<int32_t> out;
        for (uint32_t i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
        return out;
    }

    MTBase::CAlignmentRecord record;
    CRuleExecutorHandle handle;
    CTreeNode root = TreeMakeRootNode();
    // Must stay below root: the constructor passes root to it, and members are built in
    // declaration order.
    CRuleFrame frame;
    std::vector<CTreeNode> leaves;
};

// One created node has no SupplementId and the other names an existing link, so a single commit
// covers both adding a link and replacing one.
TEST_F(CommitRuleChangesTest, TwoCreatedFromThreeLeaves) {
    CTreeNode made = TextWord("la casa"), replaced = TextWord("b");
    Set(replaced, CNodeAddress(), RA::SupplementId, 2);  // link 1 is replaced
    frame.AddCreatedNode(made);
    frame.AddCreatedNode(replaced);
    for (const CTreeNode& leaf : leaves) frame.AddConsumedLeaves(leaf);
    handle->CommitRuleChanges(frame, &record);
    // Three links to start with, one rewritten in place and one added, make four.
    ASSERT_EQ(record.GetWordLinkCount(), 4u);
    // The added link has index 3, and the id written back to the node is 3 + 1 = 4.
    EXPECT_EQ(Get(made, CNodeAddress(), RA::SupplementId), 4);
    EXPECT_EQ(record.GetWordLink(3).GetSourceIndex(), -1);
    EXPECT_STREQ(record.GetWordLink(3).GetText1().GetText(), "la casa");
    // A replaced link keeps its index as its source, while the added one has no earlier link and
    // shows -1.
    EXPECT_EQ(record.GetWordLink(1).GetSourceIndex(), 1);
    EXPECT_STREQ(record.GetWordLink(1).GetText1().GetText(), "b");
    // Both created nodes are keyed to the full set of consumed leaves, whose ids 1, 2 and 3 become
    // indices 0, 1 and 2.
    EXPECT_EQ(Keyed(3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Keyed(1), (std::vector<int32_t>{0, 1, 2}));
    // The commit empties both lists, so the next one on this frame starts from nothing.
    EXPECT_EQ(frame.createdNodes.GetSize(), 0u);
    EXPECT_EQ(frame.consumedLeaves.GetSize(), 0u);
}

// Without consumed leaves there is nothing to align the new node to: it gets no link and no keyed
// list, yet the created list is still emptied.
TEST_F(CommitRuleChangesTest, NothingConsumedRecordsNothing) {
    frame.AddCreatedNode(TextWord("x"));
    handle->CommitRuleChanges(frame, &record);
    EXPECT_EQ(record.GetWordLinkCount(), 3u);
    EXPECT_EQ(frame.createdNodes.GetSize(), 0u);
    EXPECT_EQ(Keyed(3), (std::vector<int32_t>{-1}));
}

TEST_F(CommitRuleChangesTest, ASupplementIdPastTheLinksMakesANewLink) {
    CTreeNode made = TextWord("x");
    Set(made, CNodeAddress(), RA::SupplementId, 40);
    frame.AddCreatedNode(made);
    frame.AddConsumedLeaves(leaves[2]);
    handle->CommitRuleChanges(frame, &record);
    EXPECT_EQ(record.GetWordLinkCount(), 4u);
    // Id 40 lies past the three links, so the node is treated as having none: link 3 is added and
    // the id overwritten with 4.
    EXPECT_EQ(Get(made, CNodeAddress(), RA::SupplementId), 4);
    EXPECT_EQ(Keyed(3), (std::vector<int32_t>{2}));
}

// A rule that copies a value from one node onto another and removes the
// first ("Dr." taking "Smith" as its trailing word) joins the removed
// node's source words to the taker's link; a value from a node that stays,
// or a value pushed over the copied one, joins nothing.
TEST_F(CommitRuleChangesTest, ANodeTakenFromAndRemovedJoinsTheNodeThatTookIt) {
    for (const CTreeNode& leaf : leaves) root.AppendChild(leaf);
    const auto groups = [&] { return record.GetAlignmentInfo().linkGroups.GetSize(); };
    // Imitates a rule that pushes a value and pops it to write it. The pops leave the depth where
    // it began in both variants, so the extra push in the covered one is all that may stop the
    // join.
    const auto copy = [&](const CTreeNode& from, const CTreeNode& onto, bool covered) {
        ASSERT_TRUE(frame.PushFrom(from, CVarDyn::ConstructInt(1)));
        if (covered) {
            ASSERT_TRUE(frame.Push(CVarDyn::ConstructInt(2)));
            --frame.depth;
        }
        --frame.depth;
        frame.NoteWrite(onto);
    };

    copy(leaves[2], leaves[0], false);  // the node stays in the tree
    handle->CommitRuleChanges(frame, &record);
    EXPECT_EQ(groups(), 0u);

    copy(leaves[1], leaves[0], true);  // the copied value was not the one written
    leaves[1].Remove();
    handle->CommitRuleChanges(frame, &record);
    EXPECT_EQ(groups(), 0u);

    copy(leaves[2], leaves[0], false);
    copy(leaves[2], leaves[0], false);  // twice: one join
    leaves[2].Remove();
    handle->CommitRuleChanges(frame, &record);
    EXPECT_EQ(groups(), 1u);
    // The taker has id 1, hence key 0; the removed leaf has id 3, hence index 2.
    EXPECT_EQ(Keyed(0), (std::vector<int32_t>{2}));
    EXPECT_EQ(frame.takenValues.GetSize(), 0u);
}

}  // namespace
