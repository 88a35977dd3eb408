/*
 * Holds display texts in a map of maps, field first and then value, and converts them to and from
 * XML. Reading goes from FromXml to ValuesFromXml to Insert, the one place that changes the map,
 * so a document adds to or overwrites what is already held. Writing nests the same two levels in
 * key order, which lets Insert place the keys of such a document cheaply when it is read back.
 */
#include "comserver/catalogues/browsing/field_ui_name_map.h"

#include <iterator>

#include "comserver/catalogues/browsing/browsing_elements.h"
#include "comserver/catalogues/browsing/xml_items.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

constexpr size_t kDocumentReserve = 1000;
constexpr size_t kValueReserve = 100;

// Where `key` is or belongs in `map`: at the end, found with one compare,
// for keys that come in order, as in a document that ToXml wrote.
template <typename Map>
typename Map::iterator PlaceOf(Map& map, std::u16string_view key) {
    // With A and C held, D gives the end and C the last entry without a search, while B falls
    // through to lower_bound, which gives C. The empty check is needed because std::prev has no
    // entry to step back to.
    if (!map.empty()) {
        const auto last = std::prev(map.end());
        if (last->first < key) return map.end();
        if (last->first == key) return last;
    }
    return map.lower_bound(key);
}

}  // namespace

void FieldUINameMap::Insert(std::u16string_view field, std::u16string_view value,
                            std::u16string_view text) {
    auto fieldAt = PlaceOf(m_fields, field);
    // PlaceOf may return the next greater key instead of a match, so the key is compared before
    // the entry is used; otherwise the position serves as the insertion hint.
    if (fieldAt == m_fields.end() || fieldAt->first != field) {
        // The new field gets its first value below. A Field element without a Value that has
        // content never gets here and so leaves no entry.
        fieldAt = m_fields.emplace_hint(fieldAt, field, ValueMap());
    }
    ValueMap& values = fieldAt->second;
    const auto valueAt = PlaceOf(values, value);
    if (valueAt != values.end() && valueAt->first == value) {
        valueAt->second = text;
    } else {
        values.emplace_hint(valueAt, value, text);
    }
}

std::u16string FieldUINameMap::Lookup(std::u16string_view field, std::u16string_view value) const {
    const auto fieldAt = m_fields.find(field);
    if (fieldAt == m_fields.end()) return {};
    const auto valueAt = fieldAt->second.find(value);
    // A stored empty text and a missing value look the same to the caller.
    return valueAt == fieldAt->second.end() ? std::u16string() : valueAt->second;
}

std::u16string FieldUINameMap::ToXml() const {
    std::u16string fields;
    fields.reserve(kDocumentReserve);
    for (const auto& [field, values] : m_fields) {
        std::u16string content = XmlWriteElement(kFieldUI_Name, field);
        for (const auto& [value, text] : values) {
            std::u16string item;
            item.reserve(kValueReserve);
            item += XmlWriteElement(kFieldUI_V, value);
            item += XmlWriteElement(kFieldUI_U, text);
            content += XmlWriteElement(kFieldUI_Value, item);
        }
        fields += XmlWriteElement(kFieldUI_Field, content);
    }
    return XmlWriteElement(kFieldUI_FieldUINames, fields);
}

void FieldUINameMap::FromXml(std::u16string_view text) {
    ForEachXmlItem(text, kFieldUI_Field, [this](std::u16string_view content) {
        // The whole content is passed on, so the Name may stand before or after the values.
        ValuesFromXml(XmlGetElement(content, kFieldUI_Name), content);
    });
}

void FieldUINameMap::ValuesFromXml(std::u16string_view field, std::u16string_view text) {
    ForEachXmlItem(text, kFieldUI_Value, [this, field](std::u16string_view content) {
        Insert(field, XmlGetElement(content, kFieldUI_V), XmlGetElement(content, kFieldUI_U));
    });
}

}  // namespace comserver
