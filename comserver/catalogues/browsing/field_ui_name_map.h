// The display texts of dictionary-field values behind the "FieldUINames"
// document, and its XML form (the text form of browsing_elements.h):
//
//   <FieldUINames>
//     one <Field> per field, in field order:
//       <Name>field</Name>
//       one <Value><V>value</V><U>display text</U></Value> per value
//   </FieldUINames>
//
// Fields and values are ordered by UTF-16 code units ("Z" before "a", a
// prefix before its extensions). Nothing is escaped; readers never fail.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace comserver {

class FieldUINameMap {
  public:
    using ValueMap = std::map<std::u16string, std::u16string, std::less<>>;
    using FieldMap = std::map<std::u16string, ValueMap, std::less<>>;

    // Sets the display text of (field, value); the last insert wins.
    void Insert(std::u16string_view field, std::u16string_view value, std::u16string_view text);

    // The display text of (field, value); empty when either is absent.
    std::u16string Lookup(std::u16string_view field, std::u16string_view value) const;

    std::u16string ToXml() const;

    // Inserts the values of every "Field" element of `text` with non-empty
    // content under the content of its first "Name" element.
    void FromXml(std::u16string_view text);

    // Inserts, under `field`, the "V" and "U" contents of every "Value"
    // element of `text` with non-empty content.
    void ValuesFromXml(std::u16string_view field, std::u16string_view text);

    const FieldMap& Fields() const { return m_fields; }

    bool operator==(const FieldUINameMap&) const = default;

  private:
    FieldMap m_fields;
};

}  // namespace comserver
