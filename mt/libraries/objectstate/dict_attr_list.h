// CDictAttrItem and CDictAttrList: named attributes as a dictionary entry
// carries them, in the order they were added.
//
// Attribute text: items of "+", a name, and optionally "=" and a value, with
// nothing between the items, for example "+Plural+Gender=Masculine+Count=2".
// It is the text of a dictionary entry's "attribute" field. A value whose
// text is all digits is a number; an empty value text gives the number 0;
// any other value is a string. A value cannot hold "+", which separates the
// items.
//
// Names are compared with CStrDyn::Compare mode 0 (byte-equal). A list that
// has failed to grow (state 3000) takes no further items.
#pragma once

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

struct CDictAttrItem {
    CStrDyn name;   // without the leading "+"
    CVarDyn value;  // empty, a number, or a string

    // One item. A leading "+" is skipped. With "=", the name and the value
    // text are stripped of blanks (trailing, then leading); the value text
    // becomes a number when it is empty or all digits (decimal, wrapping
    // modulo 2^32), otherwise a string. Without "=", the name is the rest of
    // the text as it stands and the value is empty.
    static CDictAttrItem ConstructFromText(const CStrDyn& text);

    // "+" and the name, then "=" and the value's text when that text is not
    // empty; a number is written unsigned (its value modulo 2^32), the
    // digits that read back to it.
    CStrDyn ToText() const;

    // Names equal by the counted-string comparison (mode 0) and values equal.
    bool Equals(const CDictAttrItem& other) const;
};

// Copying a list copies every item and the state.
class CDictAttrList : public CArrayDyn<CDictAttrItem> {
  public:
    // The items of an attribute text, split at every "+"; empty pieces are
    // skipped ("+A=1++B" gives A and B).
    static CDictAttrList ConstructFromText(const CStrDyn& text);

    // The items' texts in order; empty for an empty list.
    CStrDyn ToText() const;

    // The value of the first item named `name`, or the shared empty value,
    // which is never written. The reference lives until the list is next
    // changed.
    const CVarDyn& FindValue(const CStrDyn& name) const;
    // A copy of FindValue.
    CVarDyn GetValue(const CStrDyn& name) const;
    // An item named `name` exists.
    bool Contains(const CStrDyn& name) const;

    // Gives the first item named like `item` the item's value and answers
    // whether the list's state is 0; adds nothing and answers false when no
    // item has that name.
    bool SetValue(const CDictAttrItem& item);

    // Appends a copy of every item of `other` that has no equal item (name
    // and value) in this list as it grows. Room for both counts is reserved
    // first.
    void Merge(const CDictAttrList& other);

    // An item equal in name and value exists.
    bool ContainsItem(const CDictAttrItem& item) const;
    // Equal as sets: the same count, and every item of this list has an
    // equal item in the other. Only this list's items are looked up, so a
    // list that repeats an item can equal one that does not ({A, A} equals
    // {A, B}, not the other way round); attribute lists hold no repeats.
    bool Equals(const CDictAttrList& other) const;

  private:
    // The index of the first item named `name`; the size when none.
    uint32_t IndexOfName(const CStrDyn& name) const;
};

}  // namespace MTBase
