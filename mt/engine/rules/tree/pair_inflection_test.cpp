// An inflector on a word node over a translation pair: it generates the
// pair's target word, reading the agreement values rules put on the target
// side and leaving its form where output generation reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Aux and TargetWord ("aux|target") of each alternative of a node's slot.
std::vector<std::string> EachVerbGroup(const CTreeNode& node) {
    MTBase::CTranslationSlot slot;
    node.GetRep()->GetTranslationUnit(slot);
    const MTBase::CAttrRef target = MTBase::ToAttrRef(MTBase::kTargetWordAddress);
    std::vector<std::string> groups;
    for (uint32_t i = 0; i < slot.GetRep()->GetCount(); ++i) {
        const MTBase::CTranslationUnit& unit = slot.GetRep()->alternatives.GetAt(i);
        groups.push_back(Str(unit.GetAttrValue(target, Attr::Aux).ToStrDyn()) + "|" +
                         Str(unit.GetAttrValue(target, Attr::TargetWord).ToStrDyn()));
    }
    return groups;
}

// A verb group reads and writes the verb node as the node's own operations
// do: its one word directly, or every open alternative (reads from the
// first) when there are several; a slot shared before keeps its values.
TEST(PairInflection, SpanishVerbGroupWritesWhereTheNodeWrites) {
    MTBase::CPhysical physical(VANTREL_TEST_DATA_DIR);
    MTBase::CSpanishInflector inflector(nullptr, &physical, 1001);
    const CNodeAddress& target = MTBase::kTargetWordAddress;

    for (const uint32_t alternatives : {1u, 2u}) {
        MTBase::CTranslationUnit unit;
        unit.InitFromText("speaks", testing::kVerbPos, 0, "hablar", 1000, 1001);
        dynamic_cast<MTBase::CTranslationPair*>(unit.GetBody())->target.RefMorphCode() = 1;
        MTBase::CTranslationSlot slot;
        for (uint32_t i = 0; i < alternatives; ++i) slot.AddAlternative(unit);
        const CTreeNode node = TreeMakeWordNode(slot);
        const CTreeNode pronoun = testing::TextWord("it", 14, "lo");
        pronoun.SetAttrValue(target, Attr::Person, CVarDyn::ConstructInt(Value::ThirdPerson));
        pronoun.SetAttrValue(target, Attr::Case, CVarDyn::ConstructInt(Value::CASE_Accusative));
        const CTreeNode root = TreeMakeRootNode();
        const int32_t item = root.AddRootItem(pronoun);
        node.SetAttrValue(target, Attr::Tense, CVarDyn::ConstructInt(Value::TNS_Present));
        node.SetAttrValue(target, Attr::DOPron, CVarDyn::ConstructInt(item));
        MTBase::CTranslationSlot shared;
        node.GetRep()->GetTranslationUnit(shared);

        inflector.InflectVerb(node, root, nullptr, nullptr);

        EXPECT_EQ(EachVerbGroup(node), std::vector<std::string>(alternatives, "lo|habla"))
            << alternatives;
        EXPECT_EQ(node.GetAttrValue(target, Attr::MorphologyDone).ToInt(), Value::True);
        EXPECT_EQ(shared.GetAttrValue(MTBase::ToAttrRef(target), Attr::TargetWord).ToInt(), 0);
    }
}

}  // namespace
