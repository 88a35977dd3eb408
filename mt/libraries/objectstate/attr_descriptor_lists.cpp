/*
 * Builds list handles from their key parts and compares a handle's stored key with a wanted one.
 * CreateWithKey packs its arguments into a key struct and passes it to the handle's constructor,
 * which allocates the shared body; if that fails, the handle has no body. MatchesKey then returns
 * false for such a handle, even against a default key.
 */
#include "mt/libraries/objectstate/attr_descriptor_lists.h"

namespace MTBase {

CAttrList CAttrList::CreateWithKey(uint8_t partOfSpeech, int32_t sourceLanguage,
                                   int32_t targetLanguage, int32_t pairValue) {
    return CAttrList(CAttrListKey{partOfSpeech, sourceLanguage, targetLanguage, pairValue});
}

bool CAttrList::MatchesKey(const CAttrListKey& key) const {
    const CAttrListKey* own = GetKey();
    return own != nullptr && own->partOfSpeech == key.partOfSpeech &&
           own->sourceLanguage == key.sourceLanguage && own->targetLanguage == key.targetLanguage &&
           own->pairValue == key.pairValue;
}

// A name of any case is stored as given; MatchesKey compares it exactly, so "Gender" and "gender"
// are different keys.
CAttrValueList CAttrValueList::CreateWithKey(const CStrDyn& name, uint8_t partOfSpeech,
                                             int32_t selector, int32_t sourceLanguage,
                                             int32_t pairValue) {
    return CAttrValueList(
        CAttrValueListKey{name, partOfSpeech, selector, sourceLanguage, pairValue});
}

bool CAttrValueList::MatchesKey(const CAttrValueListKey& key) const {
    const CAttrValueListKey* own = GetKey();
    return own != nullptr && own->partOfSpeech == key.partOfSpeech &&
           own->name.Compare(key.name, kStrDynExact) == kStrDynEqual &&
           own->selector == key.selector && own->sourceLanguage == key.sourceLanguage &&
           own->pairValue == key.pairValue;
}

CAttrValueNameList CAttrValueNameList::CreateWithKey(const CStrDyn& name, uint8_t partOfSpeech,
                                                     uint8_t secondByte,
                                                     const CDictAttrList& attributeSet,
                                                     int32_t number) {
    // Aggregate initialization follows the member order of the key, where number precedes
    // attributeSet, the reverse of the parameter order.
    return CAttrValueNameList(
        CAttrValueNameListKey{name, partOfSpeech, secondByte, number, attributeSet});
}

// The tests short-circuit, so the set comparison, which has to look through both lists, runs only
// when the simpler parts agree.
bool CAttrValueNameList::MatchesKey(const CAttrValueNameListKey& key) const {
    const CAttrValueNameListKey* own = GetKey();
    return own != nullptr && own->partOfSpeech == key.partOfSpeech &&
           own->name.Compare(key.name, kStrDynExact) == kStrDynEqual &&
           own->secondByte == key.secondByte && own->number == key.number &&
           own->attributeSet.Equals(key.attributeSet);
}

}  // namespace MTBase
