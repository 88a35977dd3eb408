// Test support for the Romance inflectors: a verb group built from a
// table row (the verb's word values, a subject and the pronoun objects as
// root items 1 to 3) and the texts the inflector leaves on the node.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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
    return {AttrText(*verb, RuleAttr::Aux), AttrText(*verb, RuleAttr::TargetWord),
            items[0]->GetAttrValue(CNodeAddress(), RuleAttr::Case).ToInt(),
            verb->attrs[RuleAttr::MorphologyDone].ToInt() == RuleValue::True};
}

}  // namespace MTBase::testing
