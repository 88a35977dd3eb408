#include "mt/libraries/objectstate/dict_attr_list.h"

namespace MTBase {
namespace {

void StripBlanks(CStrDyn& text) {
    text.TrimTrailingChar(' ');
    text.TrimLeadingChar(' ');
}

// Unsigned arithmetic, so that a long run of digits wraps instead of
// overflowing.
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

}  // namespace

CDictAttrItem CDictAttrItem::ConstructFromText(const CStrDyn& text) {
    const uint32_t start = text.GetCharAt(0) == '+' ? 1 : 0;
    CDictAttrItem item;
    uint32_t d = 0;
    const bool hasValue = text.FindChar('=', d, kStrDynExact, start);
    item.name = text.Mid(start, hasValue ? d : text.GetLength());
    StripBlanks(item.name);
    if (!hasValue) return item;
    CStrDyn valueText = text.Mid(start + d + 1, text.GetLength());
    StripBlanks(valueText);
    item.value = ValueFromText(valueText);
    return item;
}

CStrDyn CDictAttrItem::ToText() const {
    CStrDyn text = StrDynConcat('+', name);
    // A number is written as the digits that read back to it: reading wraps
    // modulo 2^32, and a signed text ("-5") would read back as a string.
    CStrDyn valueText = value.type == kVarDynInt
                            ? CStrDyn::ConstructFromULong(static_cast<uint32_t>(value.value))
                            : value.ToStrDyn();
    if (valueText.GetLength() > 0) {
        text.AppendChar('=');
        text.Append(valueText);
    }
    return text;
}

bool CDictAttrItem::Equals(const CDictAttrItem& other) const {
    return name.Compare(other.name, kStrDynExact) == kStrDynEqual && value.Equals(other.value);
}

CDictAttrList CDictAttrList::ConstructFromText(const CStrDyn& text) {
    CDictAttrList list;
    // An item of blanks alone names nothing: it is left out, as an empty
    // one is, so a written list reads back as itself.
    auto add = [&list](const CStrDyn& itemText) {
        const CDictAttrItem item = CDictAttrItem::ConstructFromText(itemText);
        if (item.name.GetLength() > 0 || item.value.type != kVarDynEmpty) list.Add(item);
    };
    const uint32_t length = text.GetLength();
    uint32_t i = 0;
    uint32_t d = 0;
    while (i < length && text.FindChar('+', d, kStrDynExact, i)) {
        if (d > 0) add(text.Mid(i, d));
        i += d + 1;
    }
    if (i < length) add(text.Mid(i, length - i));
    return list;
}

CStrDyn CDictAttrList::ToText() const {
    CStrDyn text;
    for (uint32_t i = 0; i < GetSize(); ++i) text.Append(GetAt(i).ToText());
    return text;
}

uint32_t CDictAttrList::IndexOfName(const CStrDyn& name) const {
    uint32_t i = 0;
    while (i < GetSize() && GetAt(i).name.Compare(name, kStrDynExact) != kStrDynEqual) ++i;
    return i;
}

const CVarDyn& CDictAttrList::FindValue(const CStrDyn& name) const {
    return GetAt(IndexOfName(name)).value;
}

CVarDyn CDictAttrList::GetValue(const CStrDyn& name) const {
    return FindValue(name);
}

bool CDictAttrList::Contains(const CStrDyn& name) const {
    return IndexOfName(name) < GetSize();
}

bool CDictAttrList::SetValue(const CDictAttrItem& item) {
    CDictAttrItem* found = ElementAt(IndexOfName(item.name));
    if (found == nullptr) return false;
    found->value = item.value;
    return state == kObjectStateSound;
}

void CDictAttrList::Merge(const CDictAttrList& other) {
    if (&other == this) return;  // every item is already there
    // A failed list keeps its items but takes no more, even where they fit.
    if (state != kObjectStateSound || !Reserve(GetSize() + other.GetSize())) return;
    for (uint32_t i = 0; i < other.GetSize(); ++i) {
        const CDictAttrItem& item = other.GetAt(i);
        if (!ContainsItem(item)) Add(item);
    }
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
