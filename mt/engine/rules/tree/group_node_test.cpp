// The group node: references, the three address parts, debug text, removal
// under groups and groups that reach themselves.
#include "mt/engine/rules/tree/group_node.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CVarDyn;
using testing::kNounPos;
using testing::kVerbPos;
using testing::Str;
using testing::TextWord;
namespace NodeType = MTBase::RuleNodeType;
namespace Attr = MTBase::RuleAttr;

CGroupNode& Group(const CTreeNode& node) {
    return *static_cast<CGroupNode*>(node.GetRep());
}

CNodeAddress Part(int32_t part, int32_t side = 0) {
    CNodeAddress address;
    address.part = part;
    address.side = side;
    return address;
}

CAttrQuery Pos(uint8_t pos) {
    CAttrQuery query;
    query.code = MTBase::kAttrQueryPos;
    query.partOfSpeech = pos;
    return query;
}

// The references in use, by the Word of each ("-" for an empty position).
std::string Refs(const CTreeNode& group) {
    std::string out;
    for (uint32_t i = 0; i < Group(group).refCount; ++i) {
        const CTreeNode& ref = Group(group).refs[i];
        out += ref.IsEmpty() ? "-" : Str(ref.GetAttrValue(CNodeAddress(), Attr::Word).ToStrDyn());
    }
    return out;
}

TEST(GroupNodeTest, ReferencePositions) {
    const CTreeNode p = TextWord("P"), a = TextWord("A"), b = TextWord("B"), c = TextWord("C");
    const CTreeNode empty = TreeMakeGroupNode(NodeType::NounPhrase, CTreeNode());
    EXPECT_TRUE(empty.GetPrimaryRef().IsEmpty());
    EXPECT_EQ(Group(empty).refCount, 1u);
    EXPECT_EQ(empty.GetNodeType(), NodeType::NounPhrase);
    EXPECT_EQ(empty.GetRep()->GetClassId(), 2);
    EXPECT_EQ(Str(empty.GetDebugText(0)), "NounPhrase, ref={NONE}");

    const auto pabc = [&] {
        CTreeNode g = TreeMakeGroupNode(NodeType::VerbPhrase, p);
        g.AddReference(a);
        g.AddReference(b);
        g.AddReference(c);
        g.AddReference(CTreeNode());  // ignored
        return g;
    };
    CTreeNode g = pabc();
    EXPECT_EQ(Refs(g), "PABC");
    g.RemoveReference(a);
    EXPECT_EQ(Refs(g), "PBC");
    g = pabc();
    g.RemoveReference(c);
    EXPECT_EQ(Refs(g), "PAB");
    g = pabc();
    g.RemoveReference(p);
    EXPECT_EQ(Refs(g), "-ABC");
    EXPECT_TRUE(g.GetPrimaryRef().IsEmpty());
    g.SetPrimaryRef(c);
    g.AddReference(c);
    g.RemoveReference(c);  // every position holding it
    EXPECT_EQ(Refs(g), "-AB");

    g = pabc();
    for (int i = 0; i < 5; ++i) g.AddReference(a);
    EXPECT_EQ(Refs(g), "PABCAAAA");  // the ninth is ignored
}

// A group over a noun (primary) and a second word, whose slots the table
// changes and reads through each part.
TEST(GroupNodeTest, PartsSelectOwnValuesPrimaryOrEveryReference) {
    const CVarDyn aux = CVarDyn::ConstructStr("hat");
    const struct {
        int32_t part;
        bool nounNoun, nounVerb;  // IsAttr {Pos Noun} over noun+noun, noun+verb
        const char* setOn;        // where SetAttrValue of Aux lands: g(roup), p(rimary), o(ther)
    } cases[] = {
        {0, false, false, "g"},
        {1, true, true, "p"},
        {2, true, false, "po"},
        {3, false, false, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.part);
        const CNodeAddress at = Part(k.part, 1);
        for (const bool verb : {false, true}) {
            const CTreeNode head = TextWord("house"),
                            other = TextWord("run", verb ? kVerbPos : kNounPos);
            const CTreeNode g = TreeMakeGroupNode(NodeType::NounPhrase, head);
            g.AddReference(other);
            EXPECT_EQ(g.IsAttr(at, Pos(kNounPos)), verb ? k.nounVerb : k.nounNoun);
            EXPECT_EQ(g.HasAttr(at, Pos(kNounPos)), verb ? k.nounVerb : k.nounNoun);
            if (verb) continue;
            g.SetAttrValue(at, Attr::Aux, aux);
            const std::string on = k.setOn;
            const CNodeAddress target = Part(0, 1);
            EXPECT_EQ(Group(g).targetSet.test(Attr::Aux), on.find('g') != std::string::npos);
            EXPECT_EQ(head.GetAttrValue(target, Attr::Aux).Equals(aux),
                      on.find('p') != std::string::npos);
            EXPECT_EQ(other.GetAttrValue(target, Attr::Aux).Equals(aux),
                      on.find('o') != std::string::npos);
            // Every part but 3 reads the value the group or its primary has.
            EXPECT_EQ(g.GetAttrValue(at, Attr::Aux).Equals(aux), k.part != 3 && on != "");
        }
    }

    // Query changes reach the primary (part 1) or every reference (part 2).
    const auto twoWay = [] {
        MTBase::CTranslationSlot slot = testing::TextSlot("run", kNounPos, "Lauf");
        slot.AddAlternative(
            testing::TextSlot("run", kVerbPos, "laufen").GetRep()->alternatives.GetAt(0));
        return TreeMakeWordNode(slot);
    };
    for (const int32_t part : {0, 1, 2}) {
        SCOPED_TRACE(part);
        const CTreeNode head = twoWay(), other = twoWay();
        const CTreeNode g = TreeMakeGroupNode(NodeType::NounPhrase, head);
        g.AddReference(other);
        g.ExcludeAttr(Part(part), Pos(kVerbPos));
        EXPECT_EQ(head.IsAttr(CNodeAddress(), Pos(kNounPos)), part != 0);
        EXPECT_EQ(other.IsAttr(CNodeAddress(), Pos(kNounPos)), part == 2);
    }
}

TEST(GroupNodeTest, OwnValuesFallBackToThePrimaryPerSide) {
    const CTreeNode head = TextWord("house");
    const CTreeNode g = TreeMakeGroupNode(NodeType::NounPhrase, head);
    const CVarDyn own = CVarDyn::ConstructStr("Haus");
    EXPECT_EQ(Str(g.GetAttrValue(Part(0, 1), Attr::Word).ToStrDyn()), "house");
    g.SetAttrValue(Part(0, 1), Attr::Word, own);
    EXPECT_TRUE(g.GetAttrValue(Part(0, 1), Attr::Word).Equals(own));
    EXPECT_EQ(Str(g.GetAttrValue(Part(0, 0), Attr::Word).ToStrDyn()), "house");
    EXPECT_EQ(Str(head.GetAttrValue(Part(0, 1), Attr::Word).ToStrDyn()), "house");
}

TEST(GroupNodeTest, DebugTextNamesReferencesByIndexPath) {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode phrase = TreeMakeGroupNode(NodeType::NounPhrase, CTreeNode());
    CTreeNode head = TextWord("house"), loose = TextWord("dog");
    root.AppendChild(phrase);
    phrase.AppendChild(TextWord("the"));
    phrase.AppendChild(head);
    phrase.SetPrimaryRef(head);
    phrase.AddReference(loose);
    EXPECT_EQ(Str(phrase.GetDebugText(0)), "NounPhrase, ref={1.2, Out}");
    EXPECT_EQ(Str(phrase.GetDebugText(0x100)), "NounPhrase, ref={1.2, Out}");
    EXPECT_EQ(Str(phrase.GetDebugText(1)), "NounPhrase");
}

TEST(GroupNodeTest, RemovingAWordDropsItFromEveryGroupAbove) {
    CTreeNode root = TreeMakeRootNode();
    CTreeNode word = TextWord("house"), other = TextWord("dog");
    CTreeNode outer = TreeMakeGroupNode(NodeType::NounPhrase, word);
    CTreeNode inner = TreeMakeGroupNode(NodeType::NounPhrase, other);
    root.AppendChild(outer);
    outer.AppendChild(inner);
    inner.AppendChild(word);
    inner.AppendChild(other);
    inner.AddReference(word);
    outer.AddReference(other);
    word.Remove();
    EXPECT_EQ(Refs(outer), "-dog");
    EXPECT_EQ(Refs(inner), "dog");
    EXPECT_EQ(inner.GetChildCount(), 1);
}

// A node kind that counts its live bodies in `*live`.
template <class Kind>
class CCounted : public Kind {
  public:
    template <class... Args>
    explicit CCounted(int* live, Args&&... args) : Kind(args...), live_(live) {
        ++*live_;
    }
    ~CCounted() override { --*live_; }

  private:
    int* live_;
};

// References and moves that would leave a loop of counted links are
// refused, so the whole tree goes with the last handle on its root.
TEST(GroupNodeTest, NoReferenceKeepsATreeAlive) {
    int live = 0;
    {
        const auto group = [&] {
            return CTreeNode(new CCounted<CGroupNode>(&live, NodeType::NounPhrase, CTreeNode()));
        };
        const auto leaf = [&] { return CTreeNode(new CCounted<CTreeNodeRep>(&live)); };
        // root ( clause ( subject ( noun ), phrase ( verb ) ) )
        CTreeNode root = leaf(), clause = group(), subject = group(), phrase = group();
        CTreeNode noun = leaf(), verb = leaf();
        root.AppendChild(clause);
        clause.AppendChild(subject);
        clause.AppendChild(phrase);
        subject.AppendChild(noun);
        phrase.AppendChild(verb);
        // A child, an earlier sibling, a node below it, a later sibling.
        phrase.SetPrimaryRef(verb);
        phrase.AddReference(subject);
        phrase.AddReference(noun);
        clause.SetPrimaryRef(phrase);
        EXPECT_EQ(Group(phrase).refCount, 3u);
        // Itself, its parent, the root, and a group that refers to it.
        for (const auto& [from, to] : {std::pair{phrase, phrase}, std::pair{phrase, clause},
                                       std::pair{phrase, root}, std::pair{subject, phrase}}) {
            const CTreeNode primary = from.GetPrimaryRef();
            const uint32_t count = Group(from).refCount;
            from.SetPrimaryRef(to);
            from.AddReference(to);
            EXPECT_TRUE(from.GetPrimaryRef().IsSame(primary));
            EXPECT_EQ(Group(from).refCount, count);
        }
        // Nor may a group go below a node it refers to.
        subject.AppendChild(phrase);
        noun.InsertAfter(phrase);
        EXPECT_TRUE(phrase.GetParent().IsSame(clause));
        EXPECT_EQ(live, 6);
    }
    EXPECT_EQ(live, 0);
}

// A group that reaches itself answers the empty result on re-entry. No rule
// makes such references (SetPrimaryRef refuses them): they are set here by
// hand.
TEST(GroupNodeTest, SelfAndCyclicReferencesEndOnReentry) {
    const CTreeNode word = TextWord("house");
    const CTreeNode self = TreeMakeGroupNode(NodeType::NounPhrase, CTreeNode());
    Group(self).refs[0] = self;
    self.AddReference(word);
    const CTreeNode a = TreeMakeGroupNode(NodeType::NounPhrase, CTreeNode());
    const CTreeNode b = TreeMakeGroupNode(NodeType::VerbPhrase, a);
    Group(a).refs[0] = b;
    a.AddReference(word);
    CTreeNode found;
    EXPECT_FALSE(FollowPrimaryRefs(self, NodeType::WordNode, found));
    EXPECT_FALSE(FollowPrimaryRefs(b, NodeType::WordNode, found));
    EXPECT_TRUE(FollowPrimaryRefs(a, NodeType::VerbPhrase, found));
    EXPECT_TRUE(found.IsSame(b));

    for (const CTreeNode& g : {self, a}) {
        for (const int32_t part : {0, 1, 2}) {
            SCOPED_TRACE(part);
            EXPECT_FALSE(g.IsAttr(Part(part), Pos(kNounPos)));
            EXPECT_TRUE(g.GetAttrValue(Part(part), Attr::Aux).type == MTBase::kVarDynEmpty);
            EXPECT_TRUE(g.GetAttrText(Part(part), 1, "Gender").type == MTBase::kVarDynEmpty);
            g.SetAttrValue(Part(part), Attr::Aux, CVarDyn::ConstructStr("x"));
            g.ExcludeAttr(Part(part), Pos(kNounPos));
        }
        EXPECT_FALSE(g.AgreesWith(word, Attr::Aux, 0));
        EXPECT_FALSE(g.AgreesWithBody(word, 0, Attr::Aux));
        // The word itself was reached once through part 2 (set, not excluded
        // away: the last alternative stays).
        EXPECT_EQ(Str(word.GetAttrValue(Part(0), Attr::Aux).ToStrDyn()), "x");
        word.SetAttrValue(Part(0), Attr::Aux, CVarDyn());
    }
    // Break the cycles so the groups can go.
    self.RemoveReference(self);
    a.RemoveReference(b);
}

}  // namespace
