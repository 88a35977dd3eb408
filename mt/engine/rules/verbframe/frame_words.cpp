/*
 * Builds the queries, addresses and target-language words that the verb-frame operations work
 * with. A word starts as a lexicon lookup, is narrowed to a part of speech, analysed, swapped to
 * the target side and wrapped in a node, which the group helpers then place in the tree.
 */
#include "mt/engine/rules/verbframe/frame_words.h"

#include "mt/engine/rules/tree/tree_make.h"

using MTBase::CAttrQuery;
using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CTranslationSlot;
using MTBase::CVarDyn;

CNodeAddress SideAddress(int32_t side) {
    CNodeAddress address;
    address.side = side;
    return address;
}

CAttrQuery IntQuery(int32_t code, uint8_t partOfSpeech, int32_t value) {
    CAttrQuery query;
    query.code = code;
    query.partOfSpeech = partOfSpeech;
    query.value = CVarDyn::ConstructInt(value);
    return query;
}

CAttrQuery TextQuery(int32_t code, uint8_t partOfSpeech, const CStrDyn& text) {
    CAttrQuery query;
    query.code = code;
    query.partOfSpeech = partOfSpeech;
    query.value = CVarDyn::ConstructStr(text);
    return query;
}

CTranslationSlot LookupTargetSlot(const CStrDyn& text, uint8_t partOfSpeech,
                                  MTBase::CLexicon* lookup, MTBase::CLexicon* analyse, int passes) {
    CTranslationSlot slot;
    if (lookup != nullptr) slot = lookup->LookupWordNode(text, 0, nullptr);
    const MTBase::CAttrRef own;
    // Narrowed before the analysis passes, so the dictionary data is applied to the chosen part of
    // speech.
    if (partOfSpeech != 0) slot.SetAttr(own, IntQuery(MTBase::kAttrQueryPos, partOfSpeech, 0));
    for (int i = 0; i < passes; ++i) slot.ApplyDictionaryData(own, analyse, false);
    // The lookup fills the source side; without the swap the new word would stand there.
    slot.SwapSides();
    return slot;
}

CTreeNode MakeTargetWord(const CStrDyn& text, uint8_t partOfSpeech, MTBase::CLexicon* lookup,
                         MTBase::CLexicon* analyse) {
    return TreeMakeWordNode(LookupTargetSlot(text, partOfSpeech, lookup, analyse));
}

void PutFirst(CTreeNode group, const CTreeNode& child) {
    group.PrependChild(child);
    group.SetPrimaryRef(child);
}

CTreeNode MakeGroupOver(int32_t groupType, const CTreeNode& child) {
    // The second argument only names the primary reference; AppendChild makes `child` an actual
    // child.
    CTreeNode group = TreeMakeGroupNode(groupType, child);
    group.AppendChild(child);
    return group;
}
