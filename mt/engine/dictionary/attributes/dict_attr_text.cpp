/*
 * Converts attribute text to lists and back, and looks up, updates and merges items. List parsing
 * cuts the text at the plus signs and hands each piece to the item parser, which splits it at the
 * first equals sign and gives the value a type. The operations by name rest on one linear search
 * that answers the list's size for a missing name.
 */
#include "mt/engine/dictionary/attributes/dict_attr_text.h"

#include <cstdint>

namespace MTBase {
namespace {

void StripBlanks(CStrDyn& text) {
    text.TrimTrailingChar(' ');
    text.TrimLeadingChar(' ');
}

// Empty text skips the loop and gives the number 0. The unsigned sum lets an overflow wrap:
// 4294967297 ends as 1. One character that is not a digit, a minus sign included, makes the whole
// text a string.
CVarDyn ValueFromText(const CStrDyn& text) {
    const uint32_t length = text.GetLength();
    uint32_t number = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const char c = text.GetCharAt(i);
        if (c < '0' || c > '9') return CVarDyn::ConstructStr(text);
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    return CVarDyn::ConstructInt(static_cast<int32_t>(number));
}

// The index of the first item named `name`; the list's size when none.
uint32_t IndexOfName(const CDictAttrList& list, const CStrDyn& name) {
    uint32_t i = 0;
    while (i < list.GetSize() && list.GetAt(i).name.Compare(name, kStrDynExact) != kStrDynEqual) {
        ++i;
    }
    return i;
}

}  // namespace

CDictAttrItem ParseDictAttrItem(const CStrDyn& text) {
    const uint32_t start = text.GetCharAt(0) == '+' ? 1 : 0;
    CDictAttrItem item;
    uint32_t d = 0;
    // The distance d counts from start, so it is also the length of the name. In "+A=7" start is 1
    // and d is 1, and the value begins at 1 + 1 + 1 = 3.
    if (!text.FindChar('=', d, kStrDynExact, start)) {
        item.name = text.Mid(start, text.GetLength());
        return item;
    }
    item.name = text.Mid(start, d);
    StripBlanks(item.name);
    CStrDyn value = text.Mid(start + d + 1, text.GetLength());
    StripBlanks(value);
    item.value = ValueFromText(value);
    return item;
}

CStrDyn FormatDictAttrItem(const CDictAttrItem& item) {
    CStrDyn text = StrDynConcat('+', item.name);
    CStrDyn value = item.value.ToStrDyn();
    if (value.GetLength() > 0) {
        text.AppendChar('=');
        text.Append(value);
    }
    return text;
}

CDictAttrList ParseDictAttrList(const CStrDyn& text) {
    CDictAttrList list;
    const uint32_t length = text.GetLength();
    uint32_t i = 0;
    uint32_t d = 0;
    while (i < length && text.FindChar('+', d, kStrDynExact, i)) {
        // A distance of 0 means that a plus sign opens the text or follows another one; skipping
        // it avoids an item without a name.
        if (d > 0) list.Add(ParseDictAttrItem(text.Mid(i, d)));
        i += d + 1;
    }
    // The last piece has no plus sign behind it to end it, so the loop leaves it over.
    if (i < length) list.Add(ParseDictAttrItem(text.Mid(i, length - i)));
    return list;
}

CStrDyn FormatDictAttrList(const CDictAttrList& list) {
    CStrDyn text;
    for (uint32_t i = 0; i < list.GetSize(); ++i) text.Append(FormatDictAttrItem(list.GetAt(i)));
    return text;
}

const CVarDyn& FindDictAttrValue(const CDictAttrList& list, const CStrDyn& name) {
    // For a missing name the index is the list's size, and this relies on GetAt answering that
    // with an empty item.
    return list.GetAt(IndexOfName(list, name)).value;
}

CVarDyn GetDictAttrValue(const CDictAttrList& list, const CStrDyn& name) {
    return FindDictAttrValue(list, name);
}

bool DictAttrListContains(const CDictAttrList& list, const CStrDyn& name) {
    return IndexOfName(list, name) < list.GetSize();
}

bool SetDictAttrValue(CDictAttrList& list, const CDictAttrItem& item) {
    // A null element is how a missing name shows here.
    CDictAttrItem* found = list.ElementAt(IndexOfName(list, item.name));
    if (found == nullptr) return false;
    found->value = item.value;
    return list.state == kObjectStateSound;
}

void MergeDictAttrList(CDictAttrList& list, const CDictAttrList& other) {
    if (&list == &other) return;  // every item is already there
    // A refused reservation ends the merge before any item is added.
    if (!list.Reserve(list.GetSize() + other.GetSize())) return;
    for (uint32_t i = 0; i < other.GetSize(); ++i) {
        const CDictAttrItem& item = other.GetAt(i);
        if (!list.ContainsItem(item)) list.Add(item);
    }
}

}  // namespace MTBase
