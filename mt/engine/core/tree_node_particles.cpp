/*
 * Puts a particle in front of a node's word and stores the result. Both methods build the joined
 * text first, pass it to one of the node's dictionary operations and then write it as the Word
 * attribute; the second one also sets a part of speech at the end.
 */
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/tree_node.h"

using MTBase::CLexicon;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;

namespace {

// The particle followed by the node's Word with its first letter
// lower-cased.
CStrDyn ParticleJoined(const CTreeNode& node, const CNodeAddress& address,
                       const CStrDyn& particle) {
    CStrDyn word = node.GetAttrValue(address, MTBase::RuleAttr::Word).ToStrDyn();
    // Particle "ab" and Word "Cd" give "abcd". An empty word has no first character to replace, so
    // the result is then the particle alone.
    if (word.GetLength() != 0) word.SetCharAt(0, word.Mid(0, 1).ToLower().GetText()[0]);
    CStrDyn joined = particle;
    joined.Append(word);
    return joined;
}

}  // namespace

void CTreeNode::CDCombineParticle(const CNodeAddress& address, const CStrDyn& particle,
                                  CLexicon* source, CLexicon* target) const {
    const CStrDyn joined = ParticleJoined(*this, address, particle);
    ChangeDictionaryWord(address, joined, source, target);
    // Comes after the dictionary call, so the joined text is the last value written to Word here.
    SetAttrValue(address, MTBase::RuleAttr::Word, CVarDyn::ConstructStr(joined));
}

void CTreeNode::CDCombineParticleAs(const CNodeAddress& address, const CStrDyn& particle,
                                    CLexicon* source, CLexicon* target,
                                    uint8_t partOfSpeech) const {
    const CStrDyn joined = ParticleJoined(*this, address, particle);
    ReplaceDictionaryWord(address, joined, source, target);
    SetAttrValue(address, MTBase::RuleAttr::Word, CVarDyn::ConstructStr(joined));
    MTBase::CAttrQuery query;
    query.code = MTBase::kAttrQueryPos;
    query.partOfSpeech = partOfSpeech;
    SetAttr(address, query);
}
