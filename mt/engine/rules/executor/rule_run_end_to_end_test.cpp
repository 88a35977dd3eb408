// A whole rule run over the sample installation's English-Spanish
// lexicons: a main procedure runs the lexical stage, a depth-first rule
// set that builds the Spanish noun phrase and a verb-frame rule set that
// gives the verb's object a preposition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/rules/ruledb/create_rules_database.h"
#include "mt/engine/rules/testing/recording_inflector.h"
#include "mt/engine/rules/testing/rule_assembler.h"
#include "mt/engine/rules/testing/rule_test_tree.h"
#include "mt/engine/rules/tree/tree_make.h"
#include "mt/engine/rules/verbframe/frame_words.h"

namespace {

using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
using testing::Str;
namespace NT = MTBase::RuleNodeType;
namespace RA = MTBase::RuleAttr;
namespace RV = MTBase::RuleValue;

constexpr int32_t kEnglish = 1000;
constexpr int32_t kSpanish = 1001;

CLexicon SampleLexicon(MTBase::CPhysical& physical, int32_t from, int32_t to, const char* name) {
    return CLexicon(
        &physical, from, to,
        new MTBase::T_DICT_ISAM(
            from, to, CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + name).c_str())));
}

// The tree with words as source/target text, ObjectType and ObjectPrep
// on objects, and the types of groups and markers.
std::string Shape(const CTreeNode& node) {
    std::string text;
    for (CTreeNode child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
        if (!text.empty()) text += ",";
        if (child.GetNodeType() == NT::WordNode) {
            text += Str(child.GetAttrValue(CNodeAddress(), RA::Word).ToStrDyn()) + "/" +
                    Str(child.GetAttrValue(CNodeAddress(1, {}, 0, 0, 0, 0), RA::Word).ToStrDyn());
            continue;
        }
        text += std::to_string(child.GetNodeType());
        if (child.GetNodeType() == NT::Object) {
            const CVarDyn prep = child.GetAttrValue(CNodeAddress(), RA::ObjectPrep);
            text += "[" +
                    std::to_string(child.GetAttrValue(CNodeAddress(), RA::ObjectType).ToInt()) +
                    " " + (prep.type == MTBase::kVarDynStr ? Str(prep.ToStrDyn()) : "") + "]";
        }
        if (child.GetChildCount() > 0) text += "(" + Shape(child) + ")";
    }
    return text;
}

// "main" runs the lexical stage, then the two rule sets.
const char* const kMain = R"(
procedure 10 main
  CallKeyedRules 6
  Call "np"
  Call "vf"
  Return
)";

// On a noun phrase: the determiner group gives way to one with "el", the
// noun bar (set aside, put back and deleted) to one with "casa", which is
// inflected.
const char* const kNounPhrase = R"(
procedure 12 np
rule 1
  GroupNode . - 100
produce
  DescendInto
  Delete
  AddGroup 101
  DescendInto
  PushConstant "el"
  AddTargetWord 9
  AscendToParent
  SetNodeRack 2 0
  MoveNode 0
  Delete
  AddGroup 102
  DescendInto
  PushConstant "casa"
  AddTargetWord 1
  CallIntrinsic 300
end
  Return
)";

// On a clause of "look": the direct object takes the preposition "a".
const char* const kVerbFrame = R"(
procedure 15 vf
  GroupNode . - 107
  JumpIfTrue clause
  Return
clause:
  InitFrame
rule 1
  MatchVerb "look"
produce
  PushConstant 1051
  Make "a"
  FinishFrameRule
end
  Return
)";

class RuleRunEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(english.IsUnusable());
        ASSERT_FALSE(spanish.IsUnusable());
    }

    // "look the house" run through procedure `entry` of `rules`: the tree,
    // the Spanish inflector's calls, the word links and their keyed lists.
    void ExpectToySentence(MTBase::CRuleDB& rules, const char* entry, const char* inflections) {
        // The Spanish inflector is recorded (over the Spanish tables, so that
        // the Spanish words analyse): InflectWord must reach it.
        auto calls = std::make_shared<std::string>();
        spanish.GetBody()->SetInflector(
            MTBase::CInflector(new RecordingInflectorRep(kSpanish, calls, "", &physical)));

        // "look the house", as the parser would leave it, with one word link
        // per source word.
        MTBase::CTokenCursorList phrases;
        std::vector<CTreeNode> words;
        for (const char* text : {"look", "the", "house"}) {
            CTreeNode word = TreeMakeWordNode(english.LookupWordNode(CStrDyn(text), 0, &phrases));
            const int32_t index = static_cast<int32_t>(words.size());
            word.SetAttrValue(CNodeAddress(), RA::SupplementId, CVarDyn::ConstructInt(index + 1));
            MTBase::CWordLink link;
            link.SetText1(CStrDyn(text));
            link.SetSourceIndex(index);
            record.SetWordLink(index, link);
            words.push_back(word);
        }
        CTreeNode root = TreeMakeRootNode();
        root.AppendChild(TreeMakeTerminalNode(1));
        root.AppendChild(MakeTestGroup(
            NT::Statement,
            {MakeTestGroup(NT::VerbPhrase,
                           {MakeTestGroup(NT::VerbBar, {words[0]}),
                            MakeTestGroup(NT::Object,
                                          {MakeTestGroup(NT::NounPhrase,
                                                         {MakeTestGroup(NT::Determiner, {words[1]}),
                                                          MakeTestGroup(NT::NounBar, {words[2]})})},
                                          RV::SX_Direct)})}));
        root.AppendChild(TreeMakeTerminalNode(0));
        ASSERT_EQ(Shape(root),
                  "53,107(109(108(look/look),110[1051 ](100(101(the/the),102(house/house))))),54");

        handle.Create(0, english, spanish, &record, &cache, nullptr);
        ASSERT_TRUE(handle->RunWithProfiler(phrases, &rules, entry, root, 0, "look the house"));
        EXPECT_EQ(handle->GetStatus(), 0);

        // New words show the looked-up Spanish word as their target side and
        // its English word as their source side; the object is
        // prepositional now, its ObjectType the role the string constant
        // gives (0).
        EXPECT_EQ(Shape(root),
                  "53,107(109(108(look/look),110[0 a](114(150(to/a),"
                  "100(101(the/el),102(house/casa)))))),54");
        EXPECT_EQ(*calls, inflections);
        // The noun phrase's rule linked its two new words to the two it used
        // up.
        ASSERT_EQ(record.GetWordLinkCount(), 5u);
        EXPECT_EQ(Str(record.GetWordLink(3).GetText1()), "the");
        EXPECT_EQ(Str(record.GetWordLink(4).GetText1()), "house");
        for (const int32_t key : {3, 4}) {
            MTBase::CArrayDyn<int32_t> keyed;
            ASSERT_TRUE(record.GetAlignmentInfo().GetKeyedList(key, keyed)) << key;
            ASSERT_EQ(keyed.GetSize(), 2u) << key;
            EXPECT_EQ(keyed.GetAt(0), 1) << key;
            EXPECT_EQ(keyed.GetAt(1), 2) << key;
        }
        // The clause is finished.
        ASSERT_EQ(handle->GetFinishedVerbs().GetSize(), 1u);
        EXPECT_EQ(handle->GetFinishedVerbs().GetAt(0).node.GetNodeType(), NT::Statement);
    }

    MTBase::CPhysical physical{VANTREL_TEST_DATA_DIR};
    CLexicon english = SampleLexicon(physical, kEnglish, kSpanish, "ESGEN");
    CLexicon spanish = SampleLexicon(physical, kSpanish, kEnglish, "SEGEN");
    MTBase::CMemoryRuleDB db{kEnglish, kSpanish};
    MTBase::CProcedureImageCache cache;
    MTBase::CAlignmentRecord record;
    CRuleExecutorHandle handle;
};

TEST_F(RuleRunEndToEnd, SourceWordsAddedAndChanged) {
    CTreeNode root = TreeMakeRootNode();
    root.AppendChild(TreeMakeTerminalNode(1));
    root.AppendChild(TreeMakeTerminalNode(0));
    ASSERT_EQ(MTBase::AssembleInto(db,
                                   "procedure 10 main\n  PushConstant \"house\"\n"
                                   "  AddSourceWord 1\n  PushConstant \"car\"\n"
                                   "  CD_ChangeWord -\n  Disambiguate -\n  Return\n"),
              "");
    handle.Create(0, english, spanish, &record, &cache, nullptr);
    ASSERT_TRUE(handle->RunWithProfiler(MTBase::CTokenCursorList(), &db, "main", root, 0, "x"));
    EXPECT_EQ(handle->GetStatus(), 0);
    const CTreeNode word = root.GetLastChild();
    ASSERT_EQ(word.GetNodeType(), NT::WordNode);
    // The dictionary word changed; the node's values (its Word) stay.
    EXPECT_TRUE(word.HasAttr(CNodeAddress(), TextQuery(MTBase::kAttrQueryHeadword, 1, "car")));
    EXPECT_FALSE(word.HasAttr(CNodeAddress(), TextQuery(MTBase::kAttrQueryHeadword, 1, "house")));
    EXPECT_EQ(Str(word.GetAttrValue(CNodeAddress(), RA::Word).ToStrDyn()), "house");
    ASSERT_EQ(handle->GetCurrentFrame()->createdNodes.GetSize(), 1u);
    EXPECT_TRUE(handle->GetCurrentFrame()->createdNodes.GetAt(0).IsSame(word));
}

TEST_F(RuleRunEndToEnd, ToyEnglishSentenceToSpanish) {
    for (const char* text : {kMain, kNounPhrase, kVerbFrame}) {
        ASSERT_EQ(MTBase::AssembleInto(db, text), "");
    }
    ExpectToySentence(db, "main", "nominal house; ");
}

}  // namespace
