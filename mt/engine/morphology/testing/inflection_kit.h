// Test support for the Romance inflectors: a verb group built from a
// table row (the verb's word values, a subject and the pronoun objects as
// root items 1 to 3) and the texts the inflector leaves on the node.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/inflection/inflector.h"
#include "mt/engine/morphology/testing/fake_word_node.h"

namespace MTBase::testing {

using Values = std::map<int32_t, int32_t>;

inline std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// A node carrying the attribute values.
inline CFakeWordNodeRep* NodeWith(const Values& values) {
    auto* node = new CFakeWordNodeRep;
    for (const auto& [attr, value] : values) node->attrs[attr] = CVarDyn::ConstructInt(value);
    return node;
}

// The node's attribute as text; "<unset>" when never written.
inline std::string AttrText(const CFakeWordNodeRep& node, int32_t attr) {
    const auto it = node.attrs.find(attr);
    return it == node.attrs.end() ? std::string("<unset>") : Text(it->second.ToStrDyn());
}

// A nominal word node: its headword, part of speech, morphology code and
// own values; PrecedingWords and TrailingWords; the agreement node's values
// (root item 1, named by AgreeWith) when not empty; the target lexicon;
// and whatever `adjust` changes on the node before it is inflected.
struct NominalCase {
    NominalCase(const char* headword_, uint8_t pos_, uint8_t code_, Values own_ = {},
                const char* preceding_ = "0", const char* trailing_ = "0", Values agreement_ = {},
                CLexicon* lexicon_ = nullptr,
                std::function<void(CFakeWordNodeRep&)> adjust_ = nullptr)
        : headword(headword_),
          pos(pos_),
          code(code_),
          own(std::move(own_)),
          preceding(preceding_),
          trailing(trailing_),
          agreement(std::move(agreement_)),
          lexicon(lexicon_),
          adjust(std::move(adjust_)) {}

    const char* headword;
    uint8_t pos;
    uint8_t code;
    Values own;
    const char* preceding;
    const char* trailing;
    Values agreement;
    CLexicon* lexicon;
    std::function<void(CFakeWordNodeRep&)> adjust;
};

// TargetWord of the case's node after InflectNominal, followed by
// "|unknown" when UnknownWord was set; checks MorphologyDone, that the
// preceding and trailing words were cleared and that the source side was
// not written.
inline std::string InflectNominalWord(CInflectorRep& inflector, const NominalCase& c) {
    auto* word = NodeWith(c.own);
    word->info = MakeWordInfo(c.headword, c.pos, c.code);
    auto* rootRep = new CFakeRootNodeRep;
    const ::CTreeNode root(rootRep);
    if (!c.agreement.empty()) {
        rootRep->items.push_back(::CTreeNode(NodeWith(c.agreement)));
        word->info.RefAttrValues().SetValue(RuleAttr::AgreeWith, CVarDyn::ConstructInt(1));
    }
    word->attrs[RuleAttr::PrecedingWords] = CVarDyn::ConstructStr(CStrDyn(c.preceding));
    word->attrs[RuleAttr::TrailingWords] = CVarDyn::ConstructStr(CStrDyn(c.trailing));
    if (c.adjust) c.adjust(*word);
    const ::CTreeNode node(word);
    inflector.InflectNominal(node, root, c.lexicon, nullptr);
    EXPECT_EQ(word->attrs[RuleAttr::MorphologyDone].ToInt(), RuleValue::True) << c.headword;
    EXPECT_EQ(AttrText(*word, RuleAttr::TrailingWords), "") << c.headword;
    EXPECT_EQ(AttrText(*word, RuleAttr::PrecedingWords), "") << c.headword;
    EXPECT_TRUE(word->sourceAttrs.empty()) << c.headword;
    const bool unknown = word->attrs.count(RuleAttr::UnknownWord) != 0;
    return AttrText(*word, RuleAttr::TargetWord) + (unknown ? "|unknown" : "");
}

// TargetWord of a number node (Word `number`, SynthOrdinal `synth`)
// agreeing with a node of the values (root item 1) after InflectNominal.
inline std::string InflectNumberNode(CInflectorRep& inflector, const char* number, int32_t synth,
                                     const Values& agreement) {
    auto* node = NodeWith({{RuleAttr::SynthOrdinal, synth}});
    node->debugText = CStrDyn("Number 1");
    node->attrs[RuleAttr::Word] = CVarDyn::ConstructStr(CStrDyn(number));
    auto* rootRep = new CFakeRootNodeRep;
    const ::CTreeNode root(rootRep);
    rootRep->items.push_back(::CTreeNode(NodeWith(agreement)));
    node->attrs[RuleAttr::AgreeWith] = CVarDyn::ConstructInt(1);
    const ::CTreeNode handle(node);
    inflector.InflectNominal(handle, root, nullptr, nullptr);
    return AttrText(*node, RuleAttr::TargetWord);
}

struct VerbCase {
    const char* name;
    const char* headword;
    uint8_t code;
    Values word;      // the verb's word values
    Values subject;   // root item 1 (VerbSubject) when not empty
    Values direct;    // root item 2 (DOPron) when not empty
    Values indirect;  // root item 3 (IDOPron) when not empty
    const char* aux;
    const char* target;
};

struct VerbResult {
    std::string aux;
    std::string target;
    int32_t subjectCase = 0;
    bool done = false;
};

// Inflects the case's verb node; the root holds `rootValues`. The verb's
// attribute set carries `attrBits`, the verb node `nodeValues`.
inline VerbResult InflectVerbCase(CInflectorRep& inflector, const VerbCase& c,
                                  const Values& rootValues = {}, const char* preceding = "0",
                                  uint32_t attrBits = 0, const Values& nodeValues = {}) {
    auto* rootRep = new CFakeRootNodeRep;
    const ::CTreeNode root(rootRep);
    for (const auto& [index, value] : rootValues) {
        rootRep->values[index] = CVarDyn::ConstructInt(value);
    }
    CFakeWordNodeRep* items[3] = {};
    const Values* specs[3] = {&c.subject, &c.direct, &c.indirect};
    const int32_t links[3] = {RuleAttr::VerbSubject, RuleAttr::DOPron, RuleAttr::IDOPron};
    auto* verb = NodeWith(nodeValues);
    verb->info = MakeWordInfo(c.headword, 3, c.code);
    for (const auto& [attr, value] : c.word) {
        verb->info.RefAttrValues().SetValue(attr, CVarDyn::ConstructInt(value));
    }
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if ((attrBits >> bit) & 1) verb->info.RefAttrSet().SetBit(bit, true);
    }
    for (int i = 0; i < 3; ++i) {
        items[i] = NodeWith(*specs[i]);
        rootRep->items.push_back(::CTreeNode(items[i]));
        if (!specs[i]->empty()) {
            verb->info.RefAttrValues().SetValue(links[i], CVarDyn::ConstructInt(i + 1));
        }
    }
    verb->attrs[RuleAttr::PrecedingWords] = CVarDyn::ConstructStr(CStrDyn(preceding));
    const ::CTreeNode node(verb);
    inflector.InflectVerb(node, root, nullptr, nullptr);
    EXPECT_TRUE(verb->sourceAttrs.empty()) << c.name;
    EXPECT_TRUE(items[0]->sourceAttrs.empty()) << c.name;
    return {AttrText(*verb, RuleAttr::Aux), AttrText(*verb, RuleAttr::TargetWord),
            items[0]->GetAttrValue(kTargetWordAddress, RuleAttr::Case).ToInt(),
            verb->attrs[RuleAttr::MorphologyDone].ToInt() == RuleValue::True};
}

}  // namespace MTBase::testing
