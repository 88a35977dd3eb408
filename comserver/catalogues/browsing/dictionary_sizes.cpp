/*
 * Keeps size texts by dictionary name and turns them into XML and back. The reader passes each
 * item through AddDictionarySize, so the rules on names and repeats hold for documents as well as
 * for direct calls. The writer walks the map in key order and builds from the inside out: name and
 * size, then the item, then the whole document.
 */
#include "comserver/catalogues/browsing/dictionary_sizes.h"

#include "comserver/catalogues/browsing/browsing_elements.h"
#include "comserver/catalogues/browsing/xml_items.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

constexpr size_t kDocumentReserve = 1000;
constexpr size_t kItemReserve = 100;

}  // namespace

bool AddDictionarySize(DictionarySizeMap& map, std::u16string_view name, std::u16string_view size) {
    if (name.find_first_of(u"<>") != std::u16string_view::npos) return false;
    if (map.find(name) != map.end()) return false;
    // Copies both views into strings the map owns, so the caller's text need not outlive the call.
    map.emplace(name, size);
    return true;
}

std::u16string LookupDictionarySize(const DictionarySizeMap& map, std::u16string_view name) {
    const auto found = map.find(name);
    return found == map.end() ? std::u16string() : found->second;
}

void DictionarySizesFromXml(DictionarySizeMap& map, std::u16string_view text) {
    ForEachXmlItem(text, kDictInfo_DI, [&map](std::u16string_view item) {
        // The result is ignored on purpose of the rules above: a refused item is skipped and
        // reading goes on. An item without a Name is stored under the empty name.
        AddDictionarySize(map, XmlGetElement(item, kDictInfo_Name),
                          XmlGetElement(item, kDictInfo_Size));
    });
}

std::u16string DictionarySizesToXml(const DictionarySizeMap& map) {
    std::u16string items;
    items.reserve(kDocumentReserve);
    for (const auto& [name, size] : map) {
        std::u16string item;
        item.reserve(kItemReserve);
        item += XmlWriteElement(kDictInfo_Name, name);
        item += XmlWriteElement(kDictInfo_Size, size);
        items += XmlWriteElement(kDictInfo_DI, item);
    }
    return XmlWriteElement(kDictInfo_DictionaryInfo, items);
}

}  // namespace comserver
