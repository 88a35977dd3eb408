// Test support: a verb node in a small tree (root items for the subject
// and the pronoun objects) handed to an inflector, and the texts it wrote.
// Beside the table rows of inflection_kit.h, it sets the verb's node
// attributes (numbers and texts), its attribute bits, any node attribute
// of the linked nodes, and passes a source lexicon.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/morphology/inflection/inflector.h"
#include "mt/engine/morphology/testing/fake_word_node.h"
#include "mt/engine/morphology/testing/inflection_kit.h"

namespace MTBase::testing {

using AttrValues = std::vector<std::pair<int32_t, int32_t>>;

// A Modal value, its verb and that verb's morphology code.
struct ModalRow {
    int32_t modal;
    const char* lemma;
    uint8_t code;
};

// Each row's verb and code through the inflector class's GetModalLemma and
// GetModalMorphCode.
template <typename Inflector>
void ExpectModalVerbs(const std::vector<ModalRow>& rows) {
    for (const ModalRow& m : rows) {
        EXPECT_EQ(Text(Inflector::GetModalLemma(m.modal)), m.lemma) << m.modal;
        EXPECT_EQ(Inflector::GetModalMorphCode(m.modal), m.code) << m.modal;
    }
}

// A headword, whether the reflexive marker is found and the headword after.
struct MarkerCase {
    const char* headword;
    bool stripped;
    const char* after;
};

inline void ExpectReflexiveMarkers(CInflectorRep& inflector, const std::vector<MarkerCase>& cases) {
    for (const MarkerCase& c : cases) {
        CStrDyn headword(c.headword);
        EXPECT_EQ(inflector.StripReflexiveMarker(&headword), c.stripped) << c.headword;
        EXPECT_EQ(Text(headword), c.after);
    }
    EXPECT_FALSE(inflector.StripReflexiveMarker(nullptr));
}

class VerbGroupKit {
  public:
    VerbGroupKit(const char* headword, uint8_t code)
        : verb(new CFakeWordNodeRep), node(verb), rootRep(new CFakeRootNodeRep), root(rootRep) {
        verb->info = MakeWordInfo(headword, 3, code);
    }

    // Word attributes of the verb.
    VerbGroupKit& Values(const AttrValues& values) {
        for (const auto& [attr, value] : values) {
            verb->info.RefAttrValues().SetValue(attr, CVarDyn::ConstructInt(value));
        }
        return *this;
    }
    // Node attributes of the verb.
    VerbGroupKit& Attrs(const AttrValues& values) {
        for (const auto& [attr, value] : values) {
            verb->attrs[attr] = CVarDyn::ConstructInt(value);
        }
        return *this;
    }
    VerbGroupKit& AttrText(int32_t attr, const char* text) {
        verb->attrs[attr] = CVarDyn::ConstructStr(CStrDyn(text));
        return *this;
    }
    // A dictionary attribute bit of the verb.
    VerbGroupKit& Bit(uint32_t bit) {
        verb->info.RefAttrSet().SetBit(bit, true);
        return *this;
    }
    // A node of the root referred to by the verb's word attribute `link`
    // (VerbSubject, DOPron, IDOPron), with its node attributes.
    CFakeWordNodeRep* Link(int32_t link, const AttrValues& values) {
        auto* other = new CFakeWordNodeRep;
        for (const auto& [attr, value] : values) {
            other->attrs[attr] = CVarDyn::ConstructInt(value);
        }
        rootRep->items.push_back(::CTreeNode(other));
        Values({{link, static_cast<int32_t>(rootRep->items.size())}});
        return other;
    }

    struct Result {
        std::string aux;
        std::string target;
    };
    Result Run(CInflectorRep& inflector, CLexicon* source = nullptr) {
        inflector.InflectVerb(node, root, nullptr, source);
        return {Get(RuleAttr::Aux), Get(RuleAttr::TargetWord)};
    }
    std::string Get(int32_t attr) const { return testing::AttrText(*verb, attr); }

    CFakeWordNodeRep* verb;
    ::CTreeNode node;
    CFakeRootNodeRep* rootRep;
    ::CTreeNode root;
};

}  // namespace MTBase::testing
