// The labels of the Features document's groups, options, values and
// technical dictionaries, each in the eight user-interface columns. The
// tables live as long as the program; their order is the document's.
#pragma once

#include <span>
#include <string_view>

#include "comserver/common/names/language_display_names.h"

namespace comserver {

struct FeatureLabelRow {
    std::u16string_view name;             // group, option or value name
    const char* texts[kNameColumnCount];  // UTF-8, indexed by NameColumn
};

// A choice option: its labels, default value and values in order.
struct FeatureOptionTable {
    FeatureLabelRow option;
    std::u16string_view defaultValue;
    std::span<const FeatureLabelRow> values;
};

struct TechnicalDomainRow {
    const char* key;           // "business", "computer", "legal", "medical"
    const char* abbreviation;  // of the file name: "bus", "com", "leg", "med"
    const char* texts[kNameColumnCount];
};

const FeatureLabelRow& InputGroupLabels();
const FeatureLabelRow& OutputGroupLabels();
// The check box "HandleInputEMailPrefixes" of the group "Input".
const FeatureLabelRow& EMailPrefixesOptionLabels();

// "Gender": "Male" (default), "Female".
const FeatureOptionTable& AuthorGenderOptionTable();
// "Formality" in four values, default "Formal".
const FeatureOptionTable& FormalityOptionTable();
// "Formality" in six values that tell the addressee's gender, default
// "Informal".
const FeatureOptionTable& GenderedFormalityOptionTable();
// "Audience": "Direct", "Indirect" (default).
const FeatureOptionTable& AudienceOptionTable();

// The four domains in key order.
std::span<const TechnicalDomainRow> TechnicalDomainRows();

}  // namespace comserver
