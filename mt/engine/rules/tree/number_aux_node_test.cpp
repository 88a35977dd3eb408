// The number node (tests as a cardinal, features from its digits,
// agreement) and the auxiliary node (auxiliaries and subject pronouns of the
// node it refers to).
#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/tree/aux_node.h"
#include "mt/engine/rules/tree/number_node.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
using testing::Str;
using testing::TextWord;
namespace Attr = MTBase::RuleAttr;

constexpr int32_t kEnglish = 1000;

// The second argument lands in partOfSpeech, whose meaning depends on the code: for most codes it
// is a part of speech, such as 20 for a cardinal, but for a feature query the value 1 selects the
// language features.
CAttrQuery Query(int32_t code, uint8_t valueCode, const CVarDyn& value = CVarDyn()) {
    CAttrQuery query;
    query.code = code;
    query.partOfSpeech = valueCode;
    query.value = value;
    return query;
}

CNodeAddress Side(int32_t side) {
    CNodeAddress address;
    address.side = side;
    return address;
}

std::string Value(const CTreeNode& node, int32_t side, int32_t attr) {
    return Str(node.GetAttrValue(Side(side), attr).ToStrDyn());
}

TEST(NumberNodeTest, AnswersAsACardinal) {
    const CTreeNode one = TreeMakeNumberNode("1", kEnglish);
    EXPECT_EQ(one.GetNodeType(), MTBase::RuleNodeType::WordNode);
    EXPECT_EQ(one.GetRep()->GetClassId(), 6);
    EXPECT_EQ(Str(one.GetDebugText(0)), "Number(\"1\")");
    EXPECT_EQ(Str(one.GetRep()->GetText()), "1");
    // The rows pair a matching query with near misses. Only attribute bit 0 is answered, the name
    // is compared exactly, so "cardinal" fails, and the right name under part of speech 1 fails
    // too. The last two codes are ones the node does not handle, which answer false even for a
    // cardinal.
    const struct {
        CAttrQuery query;
        bool answer;
    } cases[] = {
        {Query(MTBase::kAttrQueryPos, 20), true},
        {Query(MTBase::kAttrQueryPos, 3), false},
        {Query(MTBase::kAttrQueryAttrBit, 20, CVarDyn::ConstructInt(0)), true},
        {Query(MTBase::kAttrQueryAttrBit, 20, CVarDyn::ConstructInt(2)), false},
        {Query(MTBase::kAttrQueryAttrName, 20, CVarDyn::ConstructStr("Cardinal")), true},
        {Query(MTBase::kAttrQueryAttrName, 20, CVarDyn::ConstructStr("cardinal")), false},
        {Query(MTBase::kAttrQueryAttrName, 1, CVarDyn::ConstructStr("Cardinal")), false},
        {Query(MTBase::kAttrQueryHeadword, 20, CVarDyn::ConstructStr("1")), true},
        {Query(MTBase::kAttrQueryHeadword, 20, CVarDyn::ConstructStr("2")), false},
        {Query(MTBase::kAttrQueryValue, 20, CVarDyn::ConstructInt(0)), false},
        {Query(Attr::Word, 20), false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.query.code);
        // Both calls end in the same test of the node and ignore the address, so one expected
        // answer serves for both.
        EXPECT_EQ(one.IsAttr(CNodeAddress(), k.query), k.answer);
        EXPECT_EQ(one.HasAttr(CNodeAddress(), k.query), k.answer);
    }
}

// The feature setter shortens or rewrites the text: "21st" becomes "21" with the ordinal flag,
// "10h30" becomes "10:30" with the hour flag, and "7" stays as it is with neither. In the second
// row the hex escape ends before the r, which is not a hex digit.
TEST(NumberNodeTest, TextValuesAfterTheFeatureSetter) {
    const struct {
        const char* text;
        int32_t language;
        const char* word;
        int ordinal, hour;
    } cases[] = {
        {"21st", kEnglish, "21", 1, 0},
        {"1\xE8re", 1003, "1", 1, 0},
        {"10h30", 1005, "10:30", 0, 1},
        {"7", 1001, "7", 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const CTreeNode node = TreeMakeNumberNode(k.text, k.language);
        EXPECT_EQ(Value(node, 0, Attr::LiteralWord), k.text);
        // The text as given is kept on the source side only.
        EXPECT_NE(Value(node, 1, Attr::LiteralWord), k.text);
        for (const int32_t side : {0, 1}) {
            // The rewritten word and the two flags must be the same in both tables, as the
            // constructor fills them alike.
            EXPECT_EQ(Value(node, side, Attr::Word), k.word);
            EXPECT_EQ(node.GetAttrValue(Side(side), Attr::SynthOrdinal).ToInt(), k.ordinal);
            EXPECT_EQ(node.GetAttrValue(Side(side), Attr::SynthHour).ToInt(), k.hour);
        }
        // The target word exists on side 1 only, and it is what GetText returns.
        EXPECT_EQ(Value(node, 1, Attr::TargetWord), k.word);
        EXPECT_NE(Value(node, 0, Attr::TargetWord), k.word);
        EXPECT_EQ(Str(node.GetRep()->GetText()), k.word);
    }
    // Only side 1 is the target table.
    const CTreeNode node = TreeMakeNumberNode("3", kEnglish);
    // Every side other than 1 selects the source table, so a value written through side 2 is read
    // back through side 0 as well.
    node.SetAttrValue(Side(2), Attr::Aux, CVarDyn::ConstructStr("src"));
    EXPECT_EQ(Value(node, 0, Attr::Aux), "src");
    EXPECT_EQ(Value(node, 2, Attr::Aux), "src");
    EXPECT_NE(Value(node, 1, Attr::Aux), "src");
}

TEST(NumberNodeTest, FeaturesAndSubtracting) {
    // Language features 2 and 1: singular and plural.
    const CAttrQuery singular = Query(MTBase::kAttrQueryFeature, 1, CVarDyn::ConstructInt(2));
    const CAttrQuery plural = Query(MTBase::kAttrQueryFeature, 1, CVarDyn::ConstructInt(1));
    const CTreeNode one = TreeMakeNumberNode("1", kEnglish);
    const CTreeNode three = TreeMakeNumberNode("3", kEnglish);
    EXPECT_TRUE(one.IsAttr(CNodeAddress(), singular));
    EXPECT_FALSE(one.IsAttr(CNodeAddress(), plural));
    EXPECT_TRUE(three.IsAttr(CNodeAddress(), plural));
    EXPECT_FALSE(three.IsAttr(CNodeAddress(), singular));
    // A part of speech query is turned away before any map is touched, so the singular feature
    // must survive it.
    one.SubtractAttr(CNodeAddress(), Query(MTBase::kAttrQueryPos, 20));  // not a feature code
    EXPECT_TRUE(one.IsAttr(CNodeAddress(), singular));
    // The constant object is only a handle; the change is made in the node behind it, and the next
    // query sees it.
    one.SubtractAttr(CNodeAddress(), singular);
    EXPECT_FALSE(one.IsAttr(CNodeAddress(), singular));
}

// A noun whose agreement map (the word's second feature map) holds the
// English number bits `bits` (1 singular, 2 plural).
CTreeNode NounOfNumber(const char* text, uint8_t bits) {
    MTBase::CTranslationSlot slot = testing::TextSlot(text, testing::kNounPos, "Haus");
    MTBase::CInflectionMap agreement;
    agreement.SetAt(1, bits);
    // The agreement map is the second of the three; the other two stay empty, so a match can come
    // only from the bits set here.
    slot.SetFeatureMaps(MTBase::CAttrRef(), MTBase::CInflectionMap(), agreement,
                        MTBase::CInflectionMap());
    return TreeMakeWordNode(slot);
}

// "1" agrees with the singular "house", "3" with the plural "houses".
TEST(NumberNodeTest, AgreementWithWords) {
    const CTreeNode house = NounOfNumber("house", 1);
    const CTreeNode houses = NounOfNumber("houses", 2);
    const CTreeNode one = TreeMakeNumberNode("1", kEnglish);
    const CTreeNode three = TreeMakeNumberNode("3", kEnglish);
    // Each number is checked against both nouns, so an answer that is the same for every pair
    // would fail. Flag 64 leaves the part of speech open, while 1 asks for the noun reading, which
    // both words have.
    for (const int32_t flag : {64, 1}) {  // any part of speech; nouns
        SCOPED_TRACE(flag);
        EXPECT_TRUE(one.AgreesWith(house, 0, flag));
        EXPECT_FALSE(one.AgreesWith(houses, 0, flag));
        EXPECT_TRUE(three.AgreesWith(houses, 0, flag));
        EXPECT_FALSE(three.AgreesWith(house, 0, flag));
        // The number decides also when the word asks.
        EXPECT_TRUE(one.AgreesWithBody(house, flag, 0));
        EXPECT_FALSE(one.AgreesWithBody(houses, flag, 0));
    }
    // Even with the part of speech left open, a comma has no number feature to share.
    EXPECT_FALSE(one.AgreesWith(TreeMakePunctNode(","), 0, 64));
    // A group over the word agrees through its primary.
    const CTreeNode phrase = TreeMakeGroupNode(MTBase::RuleNodeType::NounPhrase, houses);
    EXPECT_TRUE(three.AgreesWith(phrase, 0, 64));
    EXPECT_FALSE(one.AgreesWith(phrase, 0, 64));
}

class AuxNodeTest : public ::testing::Test {
  protected:
    // The members are initialized before this body runs, although they are declared further down,
    // so root and verb exist here and the verb becomes the first child.
    AuxNodeTest() { root.AppendChild(verb); }

    // An auxiliary node of the type over the verb, under the root.
    CTreeNode Aux(int32_t type) {
        // The node is made from the root and the verb but finds its reference only once it hangs
        // under that root, hence the append before it is returned.
        CTreeNode aux = TreeMakeAuxNode(root, verb, type);
        root.AppendChild(aux);
        return aux;
    }
    // Changes the verb itself. Auxiliary nodes made earlier see the new value, because they take
    // their text from the verb when asked.
    void Set(int32_t side, int32_t attr, const CVarDyn& value) {
        verb.SetAttrValue(Side(side), attr, value);
    }

    CTreeNode root = TreeMakeRootNode();
    CTreeNode verb = TextWord("go", testing::kVerbPos, "gehen");
};

// Types 1 to 3 each read their own attribute from the target side of the verb, so "source" on side
// 0 must never show up. Type 9 has no attribute of its own: it gives the text of type 1, and its
// debug text has no name in front.
TEST_F(AuxNodeTest, AuxiliariesOfTheReferencedNode) {
    Set(1, Attr::Aux, CVarDyn::ConstructStr("has"));
    Set(1, Attr::Aux2, CVarDyn::ConstructStr("been"));
    Set(1, Attr::Aux3, CVarDyn::ConstructInt(7));  // not a string: no text
    Set(0, Attr::Aux, CVarDyn::ConstructStr("source"));
    const struct {
        int32_t type;
        const char* text;
        const char* debug;
    } cases[] = {
        {1, "has", "Auxiliary(\"has\")"},
        {2, "been", "Auxiliary2(\"been\")"},
        {3, "", "Auxiliary3(\"\")"},
        {9, "has", "has\")"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        const CTreeNode aux = Aux(k.type);
        EXPECT_EQ(aux.GetNodeType(), MTBase::RuleNodeType::AuxNode);
        EXPECT_EQ(aux.GetRep()->GetClassId(), 5);
        EXPECT_TRUE(aux.GetRep()->GetAuxReference().IsSame(verb));
        EXPECT_EQ(Str(aux.GetRep()->GetText()), k.text);
        EXPECT_EQ(Str(aux.GetDebugText(0)), k.debug);
        // The auxiliary node passes on the text but not the attributes: asked directly for Aux it
        // answers empty, even where the verb has one.
        EXPECT_EQ(aux.GetAttrValue(Side(1), Attr::Aux).type, MTBase::kVarDynEmpty);
    }
}

// One pronoun node is used throughout while the verb changes, which shows that the text is worked
// out anew at each call. The steps build on each other, so their order matters.
TEST_F(AuxNodeTest, SubjectPronouns) {
    const CVarDyn yes = CVarDyn::ConstructInt(MTBase::RuleValue::True);
    const CTreeNode pronoun = Aux(kAuxSubjectPronoun);
    Set(0, Attr::CWThirdPlural, yes);
    EXPECT_EQ(Str(pronoun.GetRep()->GetText()), "you/they");
    // An empty value takes the plural flag away again; otherwise it would still count in the next
    // expectation.
    Set(0, Attr::CWThirdPlural, CVarDyn());
    Set(0, Attr::CWFirstSingular, yes);
    EXPECT_EQ(Str(pronoun.GetRep()->GetText()), "I");
    EXPECT_EQ(Str(pronoun.GetDebugText(0)), "SubjectPPro(\"I\")");
    // The first person flag is still set, so the readings of both flags are joined in one text.
    Set(0, Attr::CWThirdSingular, yes);
    EXPECT_EQ(Str(pronoun.GetRep()->GetText()), "I/you/he/she");
    // Antecedent features come first.
    Set(1, Attr::AntecedentPerson, CVarDyn::ConstructInt(1049));
    Set(1, Attr::AntecedentNumber, CVarDyn::ConstructInt(1015));
    Set(1, Attr::AntecedentGender, CVarDyn::ConstructInt(1042));
    Set(1, Attr::AntecedentHuman, CVarDyn::ConstructInt(1070));
    EXPECT_EQ(Str(pronoun.GetRep()->GetText()), "she");
}

// The verb has both an auxiliary and a person flag, so an empty text can only come from the
// missing reference and not from a missing attribute.
TEST_F(AuxNodeTest, WithoutAReferencedNodeTheTextIsEmpty) {
    Set(1, Attr::Aux, CVarDyn::ConstructStr("has"));
    Set(0, Attr::CWFirstSingular, CVarDyn::ConstructInt(MTBase::RuleValue::True));
    // Not under a root; made without a root (index 0); past the list.
    const CTreeNode loose = TreeMakeAuxNode(root, verb, 1);
    const CTreeNode noRoot = TreeMakeAuxNode(CTreeNode(), verb, 1);
    // The reverse case: the node hangs under the root, but its index was fixed when it was made
    // and is not filled in by the append.
    root.AppendChild(noRoot);
    // The handle returned by Aux is temporary; the pointer stays usable because the root holds the
    // node as well.
    auto* past = static_cast<CAuxNode*>(Aux(kAuxSubjectPronoun).GetRep());
    // The root has three children by now, the verb, noRoot and this node, so index 5 lies beyond
    // them.
    past->itemIndex = 5;
    CTreeNode group = TreeMakeGroupNode(MTBase::RuleNodeType::NounPhrase, CTreeNode());
    // The index is made from the root as usual, but the parent is a group, so there is no root
    // list directly above to look it up in.
    const CTreeNode underGroup = TreeMakeAuxNode(root, verb, 1);
    group.AppendChild(underGroup);
    for (CTreeNodeRep* aux :
         {loose.GetRep(), noRoot.GetRep(), static_cast<CTreeNodeRep*>(past), underGroup.GetRep()}) {
        EXPECT_EQ(Str(aux->GetText()), "");
        EXPECT_TRUE(aux->GetAuxReference().IsEmpty());
    }
}

}  // namespace
