#include "mt/libraries/objectstate/dict_attr_list.h"

namespace MTBase {

bool CDictAttrItem::Equals(const CDictAttrItem& other) const {
    return name.Compare(other.name, kStrDynExact) == kStrDynEqual && value.Equals(other.value);
}

bool CDictAttrList::ContainsItem(const CDictAttrItem& item) const {
    for (uint32_t i = 0; i < GetSize(); ++i) {
        if (GetAt(i).Equals(item)) return true;
    }
    return false;
}

bool CDictAttrList::Equals(const CDictAttrList& other) const {
    if (GetSize() != other.GetSize()) return false;
    for (uint32_t i = 0; i < GetSize(); ++i) {
        if (!other.ContainsItem(GetAt(i))) return false;
    }
    return true;
}

}  // namespace MTBase
