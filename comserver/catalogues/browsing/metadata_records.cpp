/*
 * Converts the metadata records to XML and back. Each writer joins the elements of its members and
 * wraps them in its own tag; the record's writer does the same with its four lists through
 * ListToXml. Reading runs the other way: ListFromXml finds a list, adds a new item for each
 * element in it and lets that item read its own content. Narrow texts are widened on the way out
 * and narrowed on the way in.
 */
#include "comserver/catalogues/browsing/metadata_records.h"

#include "comserver/catalogues/browsing/browsing_elements.h"
#include "comserver/catalogues/browsing/xml_items.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

// Starting capacity, in UTF-16 units, for the content of an element. It saves reallocations and is
// no limit, since the string grows beyond it when needed.
constexpr size_t kReserve = 1000;

// The `tag` element holding the ToXml(args...) of every item.
template <typename Item, typename... Args>
std::u16string ListToXml(std::u16string_view tag, const std::vector<Item>& items,
                         const Args&... args) {
    std::u16string content;
    content.reserve(kReserve);
    // `args` carries the tag for search choices, which serve as both SW and ST. It is empty for
    // the other items, whose ToXml fixes the tag itself.
    for (const Item& item : items) content += item.ToXml(args...);
    return XmlWriteElement(tag, content);
}

// Appends an item read from each non-empty `itemTag` element of the first
// `listTag` element of `text`.
template <typename Item>
void ListFromXml(std::u16string_view text, std::u16string_view listTag, std::u16string_view itemTag,
                 std::vector<Item>& items) {
    // A view into `text`, so `text` must stay alive during the call; the items store strings of
    // their own.
    const std::u16string_view list = XmlGetElementView(text, listTag);
    ForEachXmlItem(list, itemTag, [&items](std::u16string_view content) {
        // The item is created first and then filled, so its AllowedFor starts empty and existing
        // items are untouched.
        items.emplace_back().FromXml(content);
    });
}

}  // namespace

std::u16string SearchChoice::ToXml(std::u16string_view tag) const {
    std::u16string content;
    content.reserve(kReserve);
    content += XmlWriteElement(kMeta_Name, Name);
    content += XmlWriteElement(kMeta_UIName, NarrowToWideAcp(UIName));
    // Each letter gets its own element: "UX" writes two, and an empty AllowedFor writes none.
    for (const char16_t letter : AllowedFor) {
        content += XmlWriteElement(kMeta_AllowedFor, std::u16string_view(&letter, 1));
    }
    return XmlWriteElement(tag, content);
}

void SearchChoice::FromXml(std::u16string_view text) {
    Name = XmlGetElement(text, kMeta_Name);
    UIName = WideToNarrowAcp(XmlGetElement(text, kMeta_UIName));
    // Taking letters[0] relies on ForEachXmlItem passing on non-empty contents only.
    ForEachXmlItem(text, kMeta_AllowedFor,
                   [this](std::u16string_view letters) { AllowedFor.push_back(letters[0]); });
}

std::u16string PosAbbreviation::ToXml() const {
    std::u16string content;
    content.reserve(kReserve);
    content += XmlWriteElement(kMeta_Name, Name);
    content += XmlWriteElement(kMeta_Abbr, NarrowToWideAcp(Abbr));
    return XmlWriteElement(kMeta_P, content);
}

void PosAbbreviation::FromXml(std::u16string_view text) {
    Name = XmlGetElement(text, kMeta_Name);
    Abbr = WideToNarrowAcp(XmlGetElement(text, kMeta_Abbr));
}

std::u16string FieldDescription::ToXml() const {
    std::u16string content;
    content.reserve(kReserve);
    content += XmlWriteElement(kMeta_Name, Name);
    content += XmlWriteElement(kMeta_UIName, NarrowToWideAcp(UIName));
    content += XmlWriteElement(kMeta_Binding, Binding);
    content += XmlWriteElement(kMeta_Type, Type);
    content += XmlWriteElement(kMeta_Column, IntToWide(Column));
    content += XmlWriteElement(kMeta_Shown, Shown ? u"1" : u"0");
    return XmlWriteElement(kMeta_F, content);
}

void FieldDescription::FromXml(std::u16string_view text) {
    Name = XmlGetElement(text, kMeta_Name);
    UIName = WideToNarrowAcp(XmlGetElement(text, kMeta_UIName));
    Type = XmlGetElement(text, kMeta_Type);
    Binding = XmlGetElement(text, kMeta_Binding);
    Column = WideToInt(XmlGetElement(text, kMeta_Column));
    // Compared exactly, so "true", "01" and " 1" all read as false.
    Shown = XmlGetElement(text, kMeta_Shown) == u"1";
}

std::u16string MetaDataRecord::ToXml() const {
    std::u16string content;
    content.reserve(kReserve);
    content += ListToXml(kMeta_SearchWhere, SearchWhere, kMeta_SW);
    content += ListToXml(kMeta_SearchType, SearchType, kMeta_ST);
    content += ListToXml(kMeta_POS, PartsOfSpeech);
    content += ListToXml(kMeta_Fields, Fields);
    return XmlWriteElement(kMeta_DictionaryMetaData, content);
}

void MetaDataRecord::FromXml(std::u16string_view text) {
    // Replaced on each read, whereas the lists below grow: after two reads SourceText holds the
    // second text and the lists hold items from both.
    SourceText = text;
    ListFromXml(text, kMeta_SearchWhere, kMeta_SW, SearchWhere);
    ListFromXml(text, kMeta_SearchType, kMeta_ST, SearchType);
    ListFromXml(text, kMeta_POS, kMeta_P, PartsOfSpeech);
    ListFromXml(text, kMeta_Fields, kMeta_F, Fields);
}

}  // namespace comserver
