// The display names of the values of three dictionary fields (gender, part
// of speech, inflection pattern) in the eight user-interface columns, the
// rows of the FieldUINames document.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "comserver/common/names/language_display_names.h"

namespace comserver {

// One set of display names and the values of one field that show it.
struct FieldUINameRow {
    std::u16string_view field;
    std::array<std::u16string_view, 3> values;  // unused places empty
    const char* texts[kNameColumnCount];        // UTF-8, indexed by NameColumn
};

// The four gender rows first, then the ten parts of speech, then the
// inflection patterns (45 values in 31 rows). Every (field, value) pair
// occurs once; the table lives as long as the program.
std::span<const FieldUINameRow> FieldUINameRows();

}  // namespace comserver
