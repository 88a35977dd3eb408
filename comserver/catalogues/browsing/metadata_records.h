// The records behind the browsing metadata ("DictionaryMetaData"), and
// their XML form (the text form of browsing_elements.h).
//
//   <DictionaryMetaData>
//     <SearchWhere> one <SW> per SearchWhere choice </SearchWhere>
//     <SearchType>  one <ST> per SearchType choice  </SearchType>
//     <POS>         one <P> per part of speech      </POS>
//     <Fields>      one <F> per field               </Fields>
//   </DictionaryMetaData>
//
//   choice:         <Name/> <UIName/> and one <AllowedFor> per letter
//   part of speech: <Name/> <Abbr/>
//   field:          <Name/> <UIName/> <Binding/> <Type/> <Column/> <Shown/>
//
// UIName and Abbr are held as narrow text in the ANSI code page (UTF-8);
// the writers widen them and the readers narrow them back, so any text
// survives a round trip. Readers find each element by its exact start tag
// and the next end tag of its name: a missing element reads as empty, and a
// content that holds the end tag of its own element does not read back.
// Nothing is escaped. Readers never fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// A choice of where ("S") or how ("Exact") to search.
struct SearchChoice {
    std::u16string Name;
    std::string UIName;
    std::u16string AllowedFor;  // one letter per entry, in order; may be empty

    bool operator==(const SearchChoice&) const = default;

    // One element `tag` ("SW" or "ST").
    std::u16string ToXml(std::u16string_view tag) const;

    // Fills the choice from the content of one such element: Name and UIName
    // are assigned, and each non-empty "AllowedFor" element appends its
    // first unit to AllowedFor.
    void FromXml(std::u16string_view text);
};

struct PosAbbreviation {
    std::u16string Name;
    std::string Abbr;

    bool operator==(const PosAbbreviation&) const = default;

    // One "P" element.
    std::u16string ToXml() const;
    void FromXml(std::u16string_view text);
};

// One field of a dictionary entry. Type is "Boolean", "Number" or
// "String"; Binding is "Source", "Translation" or "Both".
struct FieldDescription {
    std::u16string Name;
    std::string UIName;
    std::u16string Type;
    std::u16string Binding;
    int32_t Column = 0;
    bool Shown = false;

    bool operator==(const FieldDescription&) const = default;

    // One "F" element; Column in decimal, Shown as "1" or "0".
    std::u16string ToXml() const;

    // Column is the leading decimal number of its content (white space and
    // a sign allowed, 0 without digits); Shown is true exactly for "1".
    void FromXml(std::u16string_view text);
};

struct MetaDataRecord {
    std::u16string SourceText;  // the text last read; never written
    std::vector<SearchChoice> SearchWhere;
    std::vector<SearchChoice> SearchType;
    std::vector<PosAbbreviation> PartsOfSpeech;
    std::vector<FieldDescription> Fields;

    // The "DictionaryMetaData" document; an empty list is its element with
    // empty content.
    std::u16string ToXml() const;

    // Keeps `text` as SourceText and appends to each list the items of the
    // first list element of `text` that have non-empty content.
    void FromXml(std::u16string_view text);
};

}  // namespace comserver
