/*
 * Builds the tombstone string once, on first use, and routes both the test and the removal through
 * that single object.
 */
#include "mt/engine/dictionary/entries/tombstone.h"

namespace MTBase {

const CStrDyn& GetTombstone() {
    static const CStrDyn tombstone(kTombstoneText);
    return tombstone;
}

bool IsTombstone(const CStrDyn& translation) {
    return translation.Compare(GetTombstone(), kStrDynExact) == kStrDynEqual;
}

bool RemoveTombstoneLine(CDictionaryDataVirtual& data) {
    return data.RemoveFirstLineTranslated(GetTombstone());
}

}  // namespace MTBase
