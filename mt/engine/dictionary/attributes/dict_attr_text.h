// The text form of attribute items and lists, and the list operations that
// work by name, over CDictAttrItem and CDictAttrList.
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

#include "mt/libraries/objectstate/dict_attr_list.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

// CDictAttrItem::ConstructFromText: one item. A leading "+" is skipped.
// With "=", the name and the value text are stripped of blanks (trailing,
// then leading); the value text becomes a number when it is empty or all
// digits (decimal, wrapping modulo 2^32), otherwise a string. Without "=",
// the name is the rest of the text as it stands and the value is empty.
CDictAttrItem ParseDictAttrItem(const CStrDyn& text);

// CDictAttrItem::ToText: "+" and the name, then "=" and the value's text
// when that text is not empty.
CStrDyn FormatDictAttrItem(const CDictAttrItem& item);

// CDictAttrList::ConstructFromText: the items of an attribute text, split at
// every "+"; empty pieces are skipped ("+A=1++B" gives A and B).
CDictAttrList ParseDictAttrList(const CStrDyn& text);

// CDictAttrList::ToText: the items' texts in order; empty for an empty list.
CStrDyn FormatDictAttrList(const CDictAttrList& list);

// CDictAttrList::FindValue: the value of the first item named `name`, or the
// shared empty value. The reference lives until the list is next changed.
const CVarDyn& FindDictAttrValue(const CDictAttrList& list, const CStrDyn& name);
// CDictAttrList::GetValue: a copy of FindDictAttrValue.
CVarDyn GetDictAttrValue(const CDictAttrList& list, const CStrDyn& name);
// CDictAttrList::Contains: an item named `name` exists.
bool DictAttrListContains(const CDictAttrList& list, const CStrDyn& name);

// CDictAttrList::SetValue: gives the first item named like `item` the
// item's value and answers whether the list's state is 0; adds nothing and
// answers false when no item has that name.
bool SetDictAttrValue(CDictAttrList& list, const CDictAttrItem& item);

// CDictAttrList::Merge: appends a copy of every item of `other` that has no
// equal item (name and value) in `list` as it grows. Room for both counts
// is reserved first.
void MergeDictAttrList(CDictAttrList& list, const CDictAttrList& other);

}  // namespace MTBase
