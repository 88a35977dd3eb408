// An inflector on a word node over a translation pair: it generates the
// pair's target word, reading the agreement values rules put on the target
// side and leaving its form where output generation reads it.
#include <gtest/gtest.h>

#include <cstdint>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/rules/tree/testing/word_nodes.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace {

using MTBase::CNodeAddress;
using MTBase::CVarDyn;
using testing::Str;
namespace Attr = MTBase::RuleAttr;
namespace Value = MTBase::RuleValue;

TEST(PairInflection, SpanishNounTakesItsPluralOnTheTargetSide) {
    MTBase::CPhysical physical(VANTREL_TEST_DATA_DIR);
    MTBase::CSpanishInflector inflector(nullptr, &physical, 1001);

    const CTreeNode node = testing::PairWord("house", testing::kNounPos, "casa", 1, 1000, 1001);
    const CNodeAddress source;
    const CNodeAddress& target = MTBase::kTargetWordAddress;
    node.SetAttrValue(target, Attr::Number, CVarDyn::ConstructInt(Value::NUM_Plural));

    inflector.InflectNominal(node, TreeMakeRootNode(), nullptr, nullptr);

    EXPECT_EQ(Str(node.GetAttrValue(target, Attr::TargetWord).ToStrDyn()), "casas");
    EXPECT_EQ(node.GetAttrValue(target, Attr::MorphologyDone).ToInt(), Value::True);
    EXPECT_EQ(Str(node.GetRep()->GetText()), "casas");
    // The English word is neither inflected nor written to.
    EXPECT_EQ(node.GetAttrValue(source, Attr::TargetWord).ToInt(), 0);
    EXPECT_EQ(node.GetAttrValue(source, Attr::MorphologyDone).ToInt(), 0);
    MTBase::CWordInfo english;
    node.GetWordInfo(source, english);
    EXPECT_EQ(Str(english.GetHeadword()), "house");
}

}  // namespace
