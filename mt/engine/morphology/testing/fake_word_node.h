// Test support: a word node and a root standing in for the parse tree's
// kinds, which live in a layer above the inflectors.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/tree_node.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"

namespace MTBase::testing {

// A word node with two sides, as a translation pair's: `info` and `attrs`
// are its target side (the side the inflectors generate, side 1),
// `sourceInfo` and `sourceAttrs` its source side (side 0); an attribute
// reads 0 when unset. Word text and debug text (a number node's begins
// "Number") are the node's. IsAttr answers the side's word information's
// attribute test.
class CFakeWordNodeRep : public ::CTreeNodeRep {
  public:
    int32_t GetNodeType() const override { return RuleNodeType::WordNode; }
    void GetWordInfo(const CNodeAddress& address, CWordInfo& out) override {
        out = InfoOf(address);
    }
    CVarDyn GetAttrValue(const CNodeAddress& address, int32_t attr) override {
        const std::map<int32_t, CVarDyn>& side = AttrsOf(address);
        const auto it = side.find(attr);
        return it != side.end() ? it->second : CVarDyn::ConstructInt(0);
    }
    void SetAttrValue(const CNodeAddress& address, int32_t attr, const CVarDyn& value) override {
        AttrsOf(address)[attr] = value;
    }
    CStrDyn GetWordTextRef() override { return wordText; }
    CStrDyn GetDebugText(int32_t) override { return debugText; }
    bool IsAttr(const CNodeAddress& address, const CAttrQuery& query) override {
        const CWordInfo& side = InfoOf(address);
        return !side.IsNull() && side.TestAttr(query);
    }

    CWordInfo info;
    std::map<int32_t, CVarDyn> attrs;
    CWordInfo sourceInfo;
    std::map<int32_t, CVarDyn> sourceAttrs;
    CStrDyn wordText;
    CStrDyn debugText;

  private:
    CWordInfo& InfoOf(const CNodeAddress& address) { return address.side != 0 ? info : sourceInfo; }
    std::map<int32_t, CVarDyn>& AttrsOf(const CNodeAddress& address) {
        return address.side != 0 ? attrs : sourceAttrs;
    }
};

// A root whose items are numbered from 1; an index outside them gives an
// empty handle. Its value list answers `values` (0 when unset).
class CFakeRootNodeRep : public ::CTreeNodeRep {
  public:
    int32_t GetNodeType() const override { return RuleNodeType::Root; }
    ::CTreeNode GetRootItem(int32_t index) override {
        if (index < 1 || static_cast<size_t>(index) > items.size()) return ::CTreeNode();
        return items[static_cast<size_t>(index) - 1];
    }
    CVarDyn GetRootValue(int32_t index) override {
        const auto it = values.find(index);
        return it != values.end() ? it->second : CVarDyn::ConstructInt(0);
    }

    std::vector<::CTreeNode> items;
    std::map<int32_t, CVarDyn> values;
};

// Word information of a headword, part of speech and morphology code.
inline CWordInfo MakeWordInfo(const char* headword, uint8_t pos, uint8_t code) {
    CWordInfo info;
    info.RefHeadword() = CStrDyn(headword);
    info.RefWord() = CStrDyn(headword);
    info.RefPartOfSpeech() = pos;
    info.RefMorphCode() = code;
    return info;
}

}  // namespace MTBase::testing
