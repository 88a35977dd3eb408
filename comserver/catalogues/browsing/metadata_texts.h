// The fixed content of the browsing metadata: the search choices a client
// may offer, the abbreviations of the parts of speech and the fields of an
// entry, each with its display texts in the eight user-interface columns.
// The tables live as long as the program; their order is the document's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "comserver/common/names/language_display_names.h"

namespace comserver {

struct MetaDataChoiceRow {
    std::u16string_view name;
    std::u16string_view allowedFor;       // one letter per entry
    const char* texts[kNameColumnCount];  // UTF-8, indexed by NameColumn
};

struct MetaDataPosRow {
    std::u16string_view name;
    const char* abbreviations[kNameColumnCount];
};

struct MetaDataFieldRow {
    std::u16string_view name;
    std::u16string_view type;
    std::u16string_view binding;
    int32_t column;
    bool shown;
    const char* texts[kNameColumnCount];
};

// "S", "T", "B".
std::span<const MetaDataChoiceRow> SearchWhereChoiceRows();
// "Exact", "Start", "All": the other search types are not offered.
std::span<const MetaDataChoiceRow> SearchTypeChoiceRows();
// The ten parts of speech of the documents, "Special" not among them.
std::span<const MetaDataPosRow> PosAbbreviationRows();
std::span<const MetaDataFieldRow> MetaDataFieldRows();

}  // namespace comserver
