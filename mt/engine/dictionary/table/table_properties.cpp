/*
 * Searches the property list by linear scan; a missing id and an empty value read alike.
 */
#include "mt/engine/dictionary/table/table_properties.h"

namespace MTBase {

MTBase::CStrDyn CTableProperties::FindById(int32_t id) const {
    for (uint32_t i = 0; i < GetSize(); ++i) {
        if (GetAt(i).id == id) return GetAt(i).value;
    }
    return MTBase::CStrDyn();
}

}  // namespace MTBase
