// CDictAttrItem and CDictAttrList: named attributes as the dictionary entry
// carries them (+Name or +Name=value), in the order they were added.
//
// Only the value layout and the comparisons the entry-edit records need are
// here; the text form and the other list operations belong with the
// attribute tables of the dictionaries.
#pragma once

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

struct CDictAttrItem {
    CStrDyn name;   // without the leading "+"
    CVarDyn value;  // empty, a number, or a string

    // Names equal by the counted-string comparison (mode 0) and values equal.
    bool Equals(const CDictAttrItem& other) const;
};

// Copying a list copies every item and the state.
class CDictAttrList : public CArrayDyn<CDictAttrItem> {
  public:
    // An item equal in name and value exists.
    bool ContainsItem(const CDictAttrItem& item) const;
    // Equal as sets: the same count, and every item of this list has an
    // equal item in the other. Only this list's items are looked up, so a
    // list that repeats an item can equal one that does not ({A, A} equals
    // {A, B}, not the other way round); attribute lists hold no repeats.
    bool Equals(const CDictAttrList& other) const;
};

}  // namespace MTBase
