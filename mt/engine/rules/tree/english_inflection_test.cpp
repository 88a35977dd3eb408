// The English inflector on the tree's own node kinds (word, number and root
// nodes) over the sample installation's English table: the inflector reaches
// them only through the node handle, as it does the test kit's stand-ins.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/english_inflector.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CStrDyn;
using MTBase::CVarDyn;
using testing::Str;
namespace Attr = MTBase::RuleAttr;
namespace Value = MTBase::RuleValue;

constexpr int32_t kEnglish = 1000;
const MTBase::CNodeAddress& kTarget = MTBase::kTargetWordAddress;

class EnglishInflectionOnTreeNodes : public ::testing::Test {
  protected:
    EnglishInflectionOnTreeNodes()
        : physical_(VANTREL_TEST_DATA_DIR), inflector_(nullptr, &physical_, kEnglish) {}

    // A word node whose target side (the side generated) is `headword` of
    // the part of speech and morphology code, with the word values set on
    // that side through the node.
    static CTreeNode Word(const char* headword, uint8_t pos, uint8_t code,
                          const std::vector<std::pair<int32_t, int32_t>>& values) {
        const CTreeNode node = testing::PairWord(headword, pos, headword, code, kEnglish, kEnglish);
        for (const auto& [attr, value] : values) {
            node.SetAttrValue(kTarget, attr, CVarDyn::ConstructInt(value));
        }
        return node;
    }
    static std::string Read(const CTreeNode& node, int32_t attr) {
        return Str(node.GetAttrValue(kTarget, attr).ToStrDyn());
    }

    MTBase::CPhysical physical_;
    MTBase::CEnglishInflector inflector_;
};

TEST_F(EnglishInflectionOnTreeNodes, VerbGroups) {
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> values;
        bool pluralSubject;
        const char* aux;
        const char* target;
    } cases[] = {
        {"passive", {{Attr::Voice, Value::PassiveVoice}}, false, "is", "walked"},
        {"do-support", {{Attr::Negative, Value::True}}, false, "doesn't", "walk"},
        {"going to, the subject in the root's list",
         {{Attr::Modal, Value::Modal_GoingTo}},
         true,
         "are",
         "going to walk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CTreeNode root = TreeMakeRootNode();
        const CTreeNode verb = Word("walk", testing::kVerbPos, 1, c.values);
        if (c.pluralSubject) {
            const CTreeNode subject =
                Word("they", 14, 0,
                     {{Attr::Person, Value::ThirdPerson}, {Attr::Number, Value::NUM_Plural}});
            const int32_t index = root.AddRootItem(subject);
            verb.SetAttrValue(kTarget, Attr::VerbSubject, CVarDyn::ConstructInt(index));
        }
        inflector_.InflectVerb(verb, root, nullptr, nullptr);
        EXPECT_EQ(Read(verb, Attr::Aux), c.aux);
        EXPECT_EQ(Read(verb, Attr::TargetWord), c.target);
        EXPECT_EQ(verb.GetAttrValue(kTarget, Attr::MorphologyDone).ToInt(), Value::True);
    }
}

TEST_F(EnglishInflectionOnTreeNodes, PluralNounAndOrdinalNumber) {
    const CTreeNode noun = Word("house", testing::kNounPos, 1, {{Attr::Number, Value::NUM_Plural}});
    inflector_.InflectNominal(noun, TreeMakeRootNode(), nullptr, nullptr);
    EXPECT_EQ(Read(noun, Attr::TargetWord), "houses");

    // The number node takes the suffix off "21st" and marks it ordinal; the
    // inflector puts the English suffix back.
    const CTreeNode number = TreeMakeNumberNode(CStrDyn("21st"), kEnglish);
    inflector_.InflectNominal(number, TreeMakeRootNode(), nullptr, nullptr);
    EXPECT_EQ(Read(number, Attr::TargetWord), "21st");

    // A cardinal keeps its text: the inflector leaves the node alone.
    const CTreeNode cardinal = TreeMakeNumberNode(CStrDyn("3"), kEnglish);
    inflector_.InflectNominal(cardinal, TreeMakeRootNode(), nullptr, nullptr);
    EXPECT_EQ(cardinal.GetAttrValue(kTarget, Attr::UnknownWord).ToInt(), 0);
    EXPECT_EQ(cardinal.GetAttrValue(kTarget, Attr::MorphologyDone).ToInt(), 0);
    EXPECT_EQ(Str(cardinal.GetRep()->GetText()), "3");
}

}  // namespace
