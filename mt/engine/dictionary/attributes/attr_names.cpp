/*
 * Translates between attribute masks and names by scanning the shared table from kAttrNameFirst to
 * kAttrNameLast, both included. Either direction stops at the first hit, so table order decides
 * between records that match equally well.
 */
#include "mt/engine/dictionary/attributes/attr_names.h"

#include "mt/engine/dictionary/attributes/name_tables.h"

namespace MTBase {

CStrDyn DescribeAttrMask(uint8_t pos, uint32_t mask, bool withPlus) {
    if (mask == 0) return CStrDyn();
    const CAttrNameEntry* table = AttrNameTable();
    for (uint32_t i = kAttrNameFirst; i <= kAttrNameLast; ++i) {
        const CAttrNameEntry& entry = table[i];
        // A record whose mask is 0 would pass this test for any input, so the loop bounds have to
        // keep such records out.
        if (entry.partOfSpeech == pos && (mask & entry.mask) == entry.mask) {
            return withPlus ? StrDynConcat('+', entry.name) : entry.name;
        }
    }
    return CStrDyn();
}

uint32_t FindAttrMaskByName(const CStrDyn& name, uint8_t pos) {
    const CAttrNameEntry* table = AttrNameTable();
    for (uint32_t i = kAttrNameFirst; i <= kAttrNameLast; ++i) {
        const CAttrNameEntry& entry = table[i];
        if ((pos == kPosUnknown || entry.partOfSpeech == pos) &&
            entry.name.Compare(name, kStrDynExact) == kStrDynEqual) {
            return entry.mask;
        }
    }
    return 0;
}

}  // namespace MTBase
